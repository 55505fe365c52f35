// Turns SDL2's events of the game window into the game's input and app events: the left mouse
// button is the first finger; with Ctrl held, a click puts down a second finger that stays where it
// was put until Ctrl is let go (so one finger can hold the gas while the mouse steers); the right
// and middle buttons are mouse buttons 1 and 2; keys are keys (Escape and the Android back key are
// the back key); a touch screen's fingers are fingers too. Window focus becomes the app's focus, and
// minimising it pauses the app until it is restored; closing it quits.
#pragma once
#include <SDL2/SDL_events.h>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class SdlInput {
 public:
  static constexpr int kMouseFinger = 0;
  static constexpr int kPinnedFinger = 1;
  static constexpr int kTouchScreenFingers = 10;  // SDL finger n is finger 10 + n

  // The window in SDL's pointer units and its drawable size in pixels (they differ on HiDPI screens).
  void SetWindowSize(int width, int height, int pixelWidth, int pixelHeight);
  void Handle(const SDL_Event& e);
  // Handles every event waiting in SDL's queue.
  void PumpEvents();
  // Sleeps until an event comes (or ms pass), then handles what is waiting.
  void WaitForEvents(int ms);
  bool minimized() const { return minimized_; }
  bool focused() const { return focused_; }

  // Escape and SDL's AC_BACK map to Escape; false for a key the game has no name for.
  static bool ToKeyCode(SDL_Keycode key, KeyCode& out);

 private:
  Vec2 ToScreen(int x, int y) const;
  void Key(const SDL_KeyboardEvent& k);
  void Window(const SDL_WindowEvent& w);
  void LetGo();
  bool ctrlHeld() const;

  int width_ = 1, height_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  bool mouseDown_ = false, pinnedDown_ = false, pinning_ = false;
  Vec2 pinnedAt_;
  bool minimized_ = false, focused_ = true;
  bool keys_[kKeyCodeCount] = {};
  unsigned fingers_ = 0;  // bit n: touch-screen finger n is down
};

}  // namespace engine
