#include "game/hud/GearControl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"

void GearControl::Reflect(engine::TypeBuilder<GearControl>& t) {
  t.Field("gearText", &GearControl::gearText).Handler("myGear", &GearControl::myGear);
}

void GearControl::Start() {
  GearDirection = false;
  carDirection_ = 1;
  if (!gearText) gearText = GetComponentInChildren<engine::Text>(true);
}

void GearControl::Update() {
  if (const engine::CarController* car = engine::PlayerVehicle::Get()) {
    int direction = car->isReversing() ? -1 : 1;
    if (direction != carDirection_) GearDirection = direction < 0;
    carDirection_ = direction;
  }
  if (engine::Text* label = gearText.get()) label->SetText(GearDirection ? "R" : "D");
}

void GearControl::myGear() { GearDirection = !GearDirection; }
