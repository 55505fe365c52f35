#include "game/traffic/BrakingSectorScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "game/traffic/AICarScript.h"

namespace {
AICarScript* DriverOf(engine::Collider& other) {
  if (!other.CompareTag("AI") && !other.CompareTag("Car Collider")) return nullptr;
  AICarScript* car = AICarScript::Of(other);
  return car && !car->reversing ? car : nullptr;
}

void RearBrakes(AICarScript& car, float torque) {
  for (auto* w : {car.wheelRL.get(), car.wheelRR.get()})
    if (w) w->brakeTorque = torque;
}
}  // namespace

void BrakingSectorScript::Reflect(engine::TypeBuilder<BrakingSectorScript>& t) {
  t.Field("maxBreakTorque", &BrakingSectorScript::maxBreakTorque)
      .Field("minCarSpeed", &BrakingSectorScript::minCarSpeed);
}

void BrakingSectorScript::OnTriggerEnter(engine::Collider& other) {
  AICarScript* car = DriverOf(other);
  if (!car) return;
  car->inSector = car->isBreakFront && car->currentSpeed >= minCarSpeed;
  RearBrakes(*car, car->inSector ? maxBreakTorque : 0);
  car->isBreaking = true;
}

void BrakingSectorScript::OnTriggerExit(engine::Collider& other) {
  AICarScript* car = DriverOf(other);
  if (!car) return;
  car->inSector = false;
  RearBrakes(*car, 0);
  car->isBreaking = false;
}
