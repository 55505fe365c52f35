/*
 * Translates SDL events into InputFeed calls and window changes into engine focus, pause and quit.
 * The left mouse button is fed as a touch, with Ctrl pinning a second finger so that a mouse can
 * make two-finger gestures, while real touch-screen fingers get their own id range. The object
 * remembers which fingers and keys it has reported as down, so that repeats and stray releases are
 * dropped and LetGo can release them when the window loses focus or is minimised. SetWindowSize
 * supplies the sizes that positions are scaled by.
 */
#include "engine/input/SdlInput.h"

#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"

namespace engine {

namespace {

// Each finger takes one bit of fingers_, so this must not exceed the bits of an unsigned.
constexpr int kMaxScreenFingers = 16;

}  // namespace

bool SdlInput::ToKeyCode(SDL_Keycode k, KeyCode& out) {
  // Letters, digits and function keys are consecutive both in SDL and in KeyCode, so an offset is
  // enough: SDLK_c is 2 past SDLK_a and gives C.
  if (k >= SDLK_a && k <= SDLK_z) {
    out = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    return true;
  }
  if (k >= SDLK_0 && k <= SDLK_9) {
    out = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    return true;
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    out = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return true;
  }
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = KeyCode::Escape; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = KeyCode::Return; return true;
    case SDLK_SPACE: out = KeyCode::Space; return true;
    case SDLK_TAB: out = KeyCode::Tab; return true;
    case SDLK_BACKSPACE: out = KeyCode::Backspace; return true;
    case SDLK_DELETE: out = KeyCode::Delete; return true;
    case SDLK_UP: out = KeyCode::UpArrow; return true;
    case SDLK_DOWN: out = KeyCode::DownArrow; return true;
    case SDLK_LEFT: out = KeyCode::LeftArrow; return true;
    case SDLK_RIGHT: out = KeyCode::RightArrow; return true;
    case SDLK_LSHIFT: out = KeyCode::LeftShift; return true;
    case SDLK_RSHIFT: out = KeyCode::RightShift; return true;
    case SDLK_LCTRL: out = KeyCode::LeftControl; return true;
    case SDLK_RCTRL: out = KeyCode::RightControl; return true;
    case SDLK_LALT: out = KeyCode::LeftAlt; return true;
    case SDLK_RALT: out = KeyCode::RightAlt; return true;
    // Leaves out untouched, so callers must not read it after false.
    default: return false;
  }
}

void SdlInput::SetWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
  // Sizes of zero or less become 1, since ToScreen divides by them. A missing pixel size falls
  // back to the window size, meaning a scale of 1.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  pixelWidth_ = pixelWidth > 0 ? pixelWidth : width_;
  pixelHeight_ = pixelHeight > 0 ? pixelHeight : height_;
}

Vec2 SdlInput::ToScreen(int x, int y) const {
  // SDL counts from the top-left corner; the game counts pixels from the bottom-left one.
  float sx = static_cast<float>(pixelWidth_) / width_, sy = static_cast<float>(pixelHeight_) / height_;
  // The half aims at the middle of a window point. With an 800x600 window of 1600x1200 pixels,
  // point (0, 0) becomes (1, 1199) and (799, 599) becomes (1599, 1).
  return {(x + 0.5f) * sx, pixelHeight_ - (y + 0.5f) * sy};
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = e.button;
      if (b.which == SDL_TOUCH_MOUSEID) return;  // the touch screen's own events come as fingers
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vec2 p = ToScreen(b.x, b.y);
      if (b.button == SDL_BUTTON_RIGHT || b.button == SDL_BUTTON_MIDDLE) {
        InputFeed::MouseButton(b.button == SDL_BUTTON_RIGHT ? 1 : 2, down);
        return;
      }
      // The left button is not sent as MouseButton; button 0 follows from the touch while the
      // mouse is simulated from touches.
      if (b.button != SDL_BUTTON_LEFT) return;
      if (down) {
        // The first Ctrl-click places the pinned finger. With it down, another click, Ctrl still
        // held, goes to the ordinary mouse finger, which can then drag against it.
        if (ctrlHeld() && !pinnedDown_) {
          pinnedDown_ = pinning_ = true;
          pinnedAt_ = p;
          InputFeed::TouchBegin(kPinnedFinger, p);
        } else if (!mouseDown_) {
          mouseDown_ = true;
          InputFeed::TouchBegin(kMouseFinger, p);
        }
      } else if (pinning_) {
        pinning_ = false;  // the pinned finger stays down until Ctrl goes up
      } else if (mouseDown_) {
        // A release with neither flag set, as after LetGo, falls through without an event.
        mouseDown_ = false;
        InputFeed::TouchEnd(kMouseFinger, p);
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      Vec2 p = ToScreen(e.motion.x, e.motion.y);
      // With a finger pinned and no drag, motion is dropped, so the mouse position stays where the
      // touch put it.
      if (mouseDown_) InputFeed::TouchMove(kMouseFinger, p);
      else if (!pinnedDown_) InputFeed::MouseMove(p);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = e.tfinger;
      int n = static_cast<int>(f.fingerId % kMaxScreenFingers);
      // SDL gives finger positions as fractions from the top-left corner: y 0.25 on 1200 pixels is
      // 900 from the bottom.
      Vec2 p{f.x * pixelWidth_, (1 - f.y) * pixelHeight_};
      unsigned bit = 1u << n;
      // Motion and lift count only for a finger whose begin was reported, so a finger cancelled by
      // LetGo stays silent until it touches again.
      if (e.type == SDL_FINGERDOWN && !(fingers_ & bit)) {
        fingers_ |= bit;
        InputFeed::TouchBegin(kTouchScreenFingers + n, p);
      } else if (e.type == SDL_FINGERMOTION && (fingers_ & bit)) {
        InputFeed::TouchMove(kTouchScreenFingers + n, p);
      } else if (e.type == SDL_FINGERUP && (fingers_ & bit)) {
        fingers_ &= ~bit;
        InputFeed::TouchEnd(kTouchScreenFingers + n, p);
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: Key(e.key); return;
    case SDL_WINDOWEVENT: Window(e.window); return;
    case SDL_QUIT: Engine::Current().Quit(); return;
    default: return;
  }
}

bool SdlInput::ctrlHeld() const {
  return keys_[static_cast<int>(KeyCode::LeftControl)] || keys_[static_cast<int>(KeyCode::RightControl)];
}

void SdlInput::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

void SdlInput::WaitForEvents(int ms) {
  SDL_Event e;
  // Sleeps until one event arrives or ms milliseconds pass, then drains whatever else is waiting
  // without blocking.
  if (SDL_WaitEventTimeout(&e, ms)) Handle(e);
  PumpEvents();
}

void SdlInput::Key(const SDL_KeyboardEvent& k) {
  if (k.repeat) return;
  bool down = k.type == SDL_KEYDOWN;
  KeyCode code;
  if (!ToKeyCode(k.keysym.sym, code)) return;
  int i = static_cast<int>(code);
  // Also swallows the release of a key that LetGo has already let go.
  if (keys_[i] == down) return;
  keys_[i] = down;
  InputFeed::Key(code, down);
  // Runs after keys_ is updated, so ctrlHeld() sees this release. With both Ctrl keys down, the
  // pinned finger stays until the second goes up, and then lifts where it was placed.
  if (!down && pinnedDown_ && !ctrlHeld()) {
    pinnedDown_ = pinning_ = false;
    InputFeed::TouchEnd(kPinnedFinger, pinnedAt_);
  }
}

void SdlInput::Window(const SDL_WindowEvent& w) {
  Engine& engine = Engine::Current();
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!focused_) {
        focused_ = true;
        engine.SetFocus(true);
      }
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (focused_) {
        focused_ = false;
        // Releases are queued before the engine hears of the lost focus. If the window is also
        // minimised, the second LetGo finds nothing left to release.
        LetGo();
        engine.SetFocus(false);
      }
      return;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!minimized_) {
        minimized_ = true;
        LetGo();
        engine.SetPaused(true);
      }
      return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // SDL also sends these when a window that was never minimised changes size, and that must
      // not unpause the engine.
      if (minimized_) {
        minimized_ = false;
        engine.SetPaused(false);
      }
      return;
    case SDL_WINDOWEVENT_CLOSE: engine.Quit(); return;
    default: return;
  }
}

// Whatever was held is let go when the window stops getting the events that would release it.
void SdlInput::LetGo() {
  // Cancelled instead of ended, so the game can tell the interruption from a lift by the player.
  if (mouseDown_) InputFeed::TouchCancel(kMouseFinger);
  if (pinnedDown_) InputFeed::TouchCancel(kPinnedFinger);
  mouseDown_ = pinnedDown_ = pinning_ = false;
  for (int n = 0; n < kMaxScreenFingers; ++n)
    if (fingers_ & (1u << n)) InputFeed::TouchCancel(kTouchScreenFingers + n);
  fingers_ = 0;
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (keys_[i]) {
      // Cleared here because this goes straight to InputFeed and bypasses Key, which normally
      // keeps keys_ up to date.
      keys_[i] = false;
      InputFeed::Key(static_cast<KeyCode>(i), false);
    }
}

}  // namespace engine
