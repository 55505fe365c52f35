// Base of the controls the player presses or drags (Button, Toggle, Slider): the interactable flag
// and the pointer calls the event system and UI::TapAt make. A control that is not interactable
// still catches the pointer, so nothing under it is pressed.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  void SetInteractable(bool value) { interactable = value; }

  // Screen points in pixels. Called only while IsInteractable().
  virtual void OnPointerDown(Vec2 /*screenPoint*/) {}
  virtual void OnDrag(Vec2 /*screenPoint*/) {}
  // The pointer went up over the control it went down on.
  virtual void OnPointerClick(Vec2 /*screenPoint*/) {}

 protected:
  template <typename T>
  static void ReflectSelectable(TypeBuilder<T>& t) {
    t.Field("interactable", &Selectable::interactable).Handler("SetInteractable", &Selectable::SetInteractable);
  }
};

}  // namespace engine
