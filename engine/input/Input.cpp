/*
 * Answers the game's input queries by reading the InputState that CurrentInput() returns, which
 * the input step brings up to date at frame start. Button and key queries check their argument
 * first, so a bad one reads as false without a log. Axis queries turn the name into an enum and
 * then read either the eased value or the raw key state.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {

bool ValidButton(int button) { return button >= 0 && button < InputState::kMouseButtons; }
// Rejects None (0) as well as Count and beyond, and runs before the key is used as an array index.
bool ValidKey(KeyCode key) { return static_cast<int>(key) > 0 && key < KeyCode::Count; }

enum class Axis { Horizontal, Vertical, Unknown };

Axis AxisNamed(InputState& s, std::string_view name) {
  if (name == "Horizontal") return Axis::Horizontal;
  if (name == "Vertical") return Axis::Vertical;
  // insert() reports true in second only for a name not seen before, which keeps a query repeated
  // each frame from flooding the log.
  if (s.unknownAxes.insert(std::string(name)).second) Log::Error("Input axis '{}' is not set up", name);
  return Axis::Unknown;
}

}  // namespace

// Fetching the state is enough, because CurrentInput() adds the frame hook on first use.
void Input::Install() { CurrentInput(); }

int Input::touchCount() { return static_cast<int>(CurrentInput().touches.size()); }

Touch Input::GetTouch(int index) {
  auto& touches = CurrentInput().touches;
  // The cast to int matters: against the unsigned size a negative index would compare as a huge
  // number.
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Log::Error("Input.GetTouch({}) with {} touches", index, touches.size());
    return {};
  }
  return touches[index];
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && CurrentInput().buttons[button]; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && CurrentInput().buttonsDown[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && CurrentInput().buttonsUp[button]; }
Vec2 Input::mousePosition() { return CurrentInput().mouse; }
bool Input::simulateMouseWithTouches() { return CurrentInput().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool value) { CurrentInput().simulateMouse = value; }

bool Input::GetKey(KeyCode key) { return ValidKey(key) && CurrentInput().keys[static_cast<int>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && CurrentInput().keysDown[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && CurrentInput().keysUp[static_cast<int>(key)]; }

// Mouse buttons count as keys here, so a finger that drives the simulated mouse makes this true
// too.
bool Input::anyKey() {
  const InputState& s = CurrentInput();
  for (bool k : s.keys)
    if (k) return true;
  for (bool b : s.buttons)
    if (b) return true;
  return false;
}

bool Input::anyKeyDown() {
  const InputState& s = CurrentInput();
  for (bool k : s.keysDown)
    if (k) return true;
  for (bool b : s.buttonsDown)
    if (b) return true;
  return false;
}

float Input::GetAxis(std::string_view axisName) {
  InputState& s = CurrentInput();
  switch (AxisNamed(s, axisName)) {
    case Axis::Horizontal: return s.horizontal;
    case Axis::Vertical: return s.vertical;
    case Axis::Unknown: break;
  }
  return 0;
}

float Input::GetAxisRaw(std::string_view axisName) {
  InputState& s = CurrentInput();
  switch (AxisNamed(s, axisName)) {
    case Axis::Horizontal: return s.RawHorizontal();
    case Axis::Vertical: return s.RawVertical();
    case Axis::Unknown: break;
  }
  return 0;
}

}  // namespace engine
