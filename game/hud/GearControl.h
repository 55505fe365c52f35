// The HUD's gear label: "D" or "R". Its button flips it; the player's car going into or out of reverse
// sets it to the car's gear, so the label never reads "D" while the car reverses.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class Text;
}

class GearControl : public engine::Component {
 public:
  inline static bool GearDirection = false;  // false: drive
  engine::Ref<engine::Text> gearText;  // unset: the first label on or under this object

  static void Reflect(engine::TypeBuilder<GearControl>& t);
  void Start() override;
  void Update() override;
  void myGear();

 private:
  int carDirection_ = 1;  // the player car's gear at the last frame: 1 forward, -1 reverse
};
