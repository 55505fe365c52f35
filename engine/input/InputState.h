// The input of one engine: events waiting for their frame, and what the current frame sees.
// Internal to engine/input; the rest of the game uses Input and InputFeed.
#pragma once
#include <array>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct InputEvent {
  enum class Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseMove, MouseButton, Key };
  Kind kind = Kind::MouseMove;
  int id = 0;  // finger, button or key
  Vec2 pos;
  bool down = false;
};

struct InputState {
  static constexpr int kMouseButtons = 3;

  bool installed = false;
  // pending[0] is applied at the start of the next frame, pending[1] the frame after, ...
  std::deque<std::vector<InputEvent>> pending;

  std::vector<Touch> touches;
  std::array<bool, kKeyCodeCount> keys{}, keysDown{}, keysUp{};
  std::array<bool, kMouseButtons> buttons{}, buttonsDown{}, buttonsUp{};
  Vec2 mouse;
  int mouseFinger = -1;  // the finger that drives the simulated mouse, -1 none
  bool simulateMouse = true;
  float horizontal = 0, vertical = 0;  // eased axes
  std::set<std::string, std::less<>> unknownAxes;  // each one logged once

  void Queue(const InputEvent& e, size_t framesAhead = 0);
  // A finger that no touch and no waiting event uses.
  int FreeFinger() const;
  // Applies the events due this frame; dt eases the axes.
  void Step(float dt);
  float RawHorizontal() const;
  float RawVertical() const;

 private:
  float RawAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) const;
};

// The current engine's input, with the input step installed.
InputState& CurrentInput();

}  // namespace engine
