#include "engine/ui/Button.h"

namespace engine {

bool Button::Press() {
  if (!IsInteractable()) return false;
  // A call may destroy this button; the copy keeps the calls and listeners alive while they run.
  SceneEvent event = onClick;
  event.Invoke();
  return true;
}

}  // namespace engine
