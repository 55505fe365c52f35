// A control that runs its onClick calls when pressed.
#pragma once
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  SceneEvent onClick;

  static void Reflect(TypeBuilder<Button>& t) {
    ReflectSelectable(t);
    t.Field("onClick", &Button::onClick).Handler("Press", &Button::Press);
  }

  // Runs onClick when the button is interactable and active and enabled; returns whether it did.
  bool Press();
  void OnPointerClick(Vec2) override { Press(); }
};

}  // namespace engine
