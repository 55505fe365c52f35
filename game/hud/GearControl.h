// The HUD's gear label: "D" or "R", flipped by its button.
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
};
