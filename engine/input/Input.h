// What the player is doing with the screen, the mouse and the keys, as seen by the current frame.
// Everything here is read-only; events come in through InputFeed and take effect at the start of
// the next frame, so a "Down"/"Up" query is true for exactly one frame.
//
// The input step installs itself on the current engine the first time any Input or InputFeed
// function is used; Input::Install() does it explicitly (the UI does, so that its own step runs
// after the input step in the same frame).
#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       // pixels from the bottom-left corner of the screen
  Vec2 deltaPosition;  // since the previous frame
};

class Input {
 public:
  // Adds the input step to the current engine's frame start; safe to call again.
  static void Install();

  // Touches of this frame: those that began, moved, stayed, or ended/were cancelled this frame.
  static int touchCount();
  // The i-th touch of this frame; an index out of range logs one error and reads as a default Touch.
  static Touch GetTouch(int index);

  // Mouse buttons 0 (left), 1 (right), 2 (middle). While simulateMouseWithTouches() is on (the
  // default, as on the phone), the first finger down also drives button 0 and the mouse position.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool value);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // "Horizontal" (left/right arrows, A/D) and "Vertical" (up/down arrows, S/W) in -1..1.
  // GetAxis eases towards the keys at 3 units per second and snaps to 0 on a reversal;
  // GetAxisRaw is -1, 0 or 1. An unknown axis logs one error and reads 0.
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);
};

}  // namespace engine
