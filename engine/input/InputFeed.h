// The way input gets in: the headless runner and tests call these, and so will a window.
// Each event takes effect at the start of the next frame. An event that would change a finger, key
// or button a second time within one frame (a touch that begins and ends before the frame runs)
// is held over to the following frame, so every begin, press and release is seen for a frame.
#pragma once
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputFeed {
 public:
  // pos is in pixels from the bottom-left corner of the screen.
  static void TouchBegin(int fingerId, Vec2 pos);
  static void TouchMove(int fingerId, Vec2 pos);
  static void TouchEnd(int fingerId, Vec2 pos);
  static void TouchCancel(int fingerId);
  static void MouseMove(Vec2 pos);
  static void MouseButton(int button, bool down);
  static void Key(KeyCode code, bool down);

  // A touch on a free finger that begins next frame and ends the frame after, where it began.
  // Returns the finger used.
  static int Tap(Vec2 pos);
  // Down next frame, up the frame after.
  static void PressKey(KeyCode code);
};

}  // namespace engine
