// A screen button that is held rather than clicked: pressed from the pointer going down on it while
// any pointer stays on it. Hold() presses and releases it from scripts and tests.
#pragma once
#include "engine/core/Reflect.h"
#include "engine/ui/Selectable.h"

namespace engine {

class TouchButton : public Selectable {
 public:
  static void Reflect(TypeBuilder<TouchButton>& t) {
    ReflectSelectable(t);
    t.Handler("Hold", &TouchButton::Hold);
  }

  bool isPressed() const { return (pointerHeld_ || scriptHeld_) && IsInteractable(); }
  // Held from a script until Hold(false); independent of pointers.
  void Hold(bool held) { scriptHeld_ = held; }

  void OnPointerDown(Vec2 screenPoint) override;
  void OnDisable() override { pointerHeld_ = false; }
  // Releases the pointer hold once no pointer is down on the button.
  void Update() override;

 private:
  bool pointerHeld_ = false;
  bool scriptHeld_ = false;
};

}  // namespace engine
