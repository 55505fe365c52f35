#include "game/shared/BackKey.h"

#include "engine/input/Input.h"
#include "game/shared/UIConnectionError.h"

bool BackKey::Pressed() {
  return engine::Input::GetKeyUp(engine::KeyCode::Escape) && !UIConnectionError::Showing();
}
