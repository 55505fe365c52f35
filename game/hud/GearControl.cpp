#include "game/hud/GearControl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void GearControl::Reflect(engine::TypeBuilder<GearControl>& t) {
  t.Field("gearText", &GearControl::gearText).Handler("myGear", &GearControl::myGear);
}

void GearControl::Start() {
  GearDirection = false;
  if (!gearText) gearText = GetComponentInChildren<engine::Text>(true);
}

void GearControl::Update() {
  if (engine::Text* label = gearText.get()) label->SetText(GearDirection ? "R" : "D");
}

void GearControl::myGear() { GearDirection = !GearDirection; }
