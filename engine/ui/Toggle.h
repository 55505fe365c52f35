// An on/off control; pressing it flips isOn, and every change through SetIsOn runs onValueChanged
// with the new state as the argument of calls that have none of their own.
#pragma once
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
 public:
  bool isOn = true;
  SceneEvent onValueChanged;

  static void Reflect(TypeBuilder<Toggle>& t) {
    ReflectSelectable(t);
    t.Field("isOn", &Toggle::isOn).Field("onValueChanged", &Toggle::onValueChanged).Handler("SetIsOn", &Toggle::SetIsOn);
  }

  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value) { isOn = value; }
  // Flips the toggle when it is interactable; returns whether it did.
  bool Press();
  void OnPointerClick(Vec2) override { Press(); }
};

}  // namespace engine
