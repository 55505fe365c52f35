/*
 * Turns calls from outside into InputEvents and queues them on the current engine's InputState,
 * where Step later applies them. Ids are checked here because the step uses button and key ids
 * directly as array indexes. A rejected call logs an error and queues nothing.
 */
#include "engine/input/InputFeed.h"

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {

using Kind = InputEvent::Kind;

bool CheckFinger(int finger, const char* what) {
  if (finger >= 0) return true;
  Log::Error("InputFeed.{}: finger {} is not a finger id (0 or more)", what, finger);
  return false;
}

bool CheckKey(KeyCode code, const char* what) {
  if (static_cast<int>(code) > 0 && code < KeyCode::Count) return true;
  Log::Error("InputFeed.{}: {} is not a key", what, static_cast<int>(code));
  return false;
}

}  // namespace

void InputFeed::TouchBegin(int fingerId, Vec2 pos) {
  if (CheckFinger(fingerId, "TouchBegin")) CurrentInput().Queue({Kind::TouchBegin, fingerId, pos});
}

void InputFeed::TouchMove(int fingerId, Vec2 pos) {
  if (CheckFinger(fingerId, "TouchMove")) CurrentInput().Queue({Kind::TouchMove, fingerId, pos});
}

void InputFeed::TouchEnd(int fingerId, Vec2 pos) {
  if (CheckFinger(fingerId, "TouchEnd")) CurrentInput().Queue({Kind::TouchEnd, fingerId, pos});
}

void InputFeed::TouchCancel(int fingerId) {
  // A cancel carries no position; the touch keeps the last one it had.
  if (CheckFinger(fingerId, "TouchCancel")) CurrentInput().Queue({Kind::TouchCancel, fingerId, {}});
}

void InputFeed::MouseMove(Vec2 pos) { CurrentInput().Queue({Kind::MouseMove, 0, pos}); }

void InputFeed::MouseButton(int button, bool down) {
  if (button < 0 || button >= InputState::kMouseButtons) {
    Log::Error("InputFeed.MouseButton: {} is not a mouse button (0 to {})", button, InputState::kMouseButtons - 1);
    return;
  }
  CurrentInput().Queue({Kind::MouseButton, button, {}, down});
}

void InputFeed::Key(KeyCode code, bool down) {
  if (CheckKey(code, "Key")) CurrentInput().Queue({Kind::Key, static_cast<int>(code), {}, down});
}

int InputFeed::Tap(Vec2 pos) {
  InputState& s = CurrentInput();
  // FreeFinger also looks at waiting events, so two taps before the next frame get different
  // fingers. With finger 0 on the screen and nothing waiting, the first tap uses 1 and the second
  // 2.
  int finger = s.FreeFinger();
  s.Queue({Kind::TouchBegin, finger, pos}, 0);
  s.Queue({Kind::TouchEnd, finger, pos}, 1);
  return finger;
}

void InputFeed::PressKey(KeyCode code) {
  // One check covers both events, so a press is never queued without its release.
  if (!CheckKey(code, "PressKey")) return;
  InputState& s = CurrentInput();
  s.Queue({Kind::Key, static_cast<int>(code), {}, true}, 0);
  s.Queue({Kind::Key, static_cast<int>(code), {}, false}, 1);
}

}  // namespace engine
