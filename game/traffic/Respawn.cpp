#include "game/traffic/Respawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/traffic/AICarScript.h"
#include "game/traffic/PathScripts.h"

namespace {
constexpr float kPutBackLock = 5;
}

void Respawn::Reflect(engine::TypeBuilder<Respawn>& t) {
  t.Field("AICarObj", &Respawn::AICarObj).Handler("spawnCar", &Respawn::spawnCar);
}

void Respawn::Start() { AICarObj = AICarScript::Of(*this); }

void Respawn::OnTriggerEnter(engine::Collider& other) {
  if (!CompareTag("top")) return;
  if (!(other.CompareTag("AI") || other.CompareTag("Car Collider") || other.CompareTag("wheel") ||
        other.CompareTag("playercollider") || other.CompareTag("Player")))
    return;
  AICarScript* car = AICarObj.get();
  if (!car || car->path.empty() || AICarScript::Of(other) == car) return;
  const int count = static_cast<int>(car->path.size());
  car->currentPathObj = car->currentPathObj >= count - 1 ? 0 : car->currentPathObj + 1;
  car->PutBackOn(car->currentPathObj == 0 ? count - 1 : car->currentPathObj - 1);
  Invoke([this] { spawnCar(); }, kPutBackLock, "spawnCar");
}

void Respawn::spawnCar() { PathScripts::isreadytospawn = false; }
