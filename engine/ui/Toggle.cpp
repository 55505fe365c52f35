#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
  if (isOn == value) return;
  isOn = value;
  SceneEvent event = onValueChanged;  // a call may destroy the toggle
  event.Invoke(Arg(value));
}

bool Toggle::Press() {
  if (!IsInteractable()) return false;
  SetIsOn(!isOn);
  return true;
}

}  // namespace engine
