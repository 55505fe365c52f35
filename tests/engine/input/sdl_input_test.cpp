// The window's events as the game's input: the mouse as the first finger, Ctrl+click as a second
// finger that stays down, keys, the touch screen, and focus, minimise and close as app events.
// The events are made here; no window is needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::SdlInput;
using engine::TouchPhase;
using engine::Vec2;

// Builds SDL events by hand, passes them to SdlInput::Handle and reads the result back through the
// static Input calls and the engine's flags. Touches, keys and mouse buttons are read after a
// frame has run, so a test sends its events, calls Frame and then checks. App events, the pause
// state and the quit request are checked right after Send, with no frame between. AppEvents
// records its callbacks as words in order, which lets a test catch a repeated or missing one.
class AppEvents : public engine::Component {
 public:
  std::vector<std::string> seen;
  void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

// SDL_Event is a union, so the type decides which member is read; a press and a release differ
// here in the type alone. Positions are SDL window coordinates, with y counted down from the top.
SDL_Event Button(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event Key(bool down, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat;
  return e;
}
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
// Finger positions are fractions of the window from 0 to 1, unlike the whole window coordinates of
// the mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // Window and drawable start at the same size, so one window unit is one pixel until a test sets
  // another size.
  SdlInputTest() { input.SetWindowSize(640, 360, 640, 360); }
  void Send(const SDL_Event& e) { input.Handle(e); }
  void Frame() { t.Frames(1); }
  // Searches by finger id because the index of a touch is not its id. The result points at one
  // static copy: the next successful call overwrites it, and it does not follow later frames, so
  // look the finger up again after each Frame. Returns null when the finger is not among the
  // touches.
  const engine::Touch* FindFinger(int id) {
    static engine::Touch found;
    for (int i = 0; i < Input::touchCount(); ++i)
      if (Input::GetTouch(i).fingerId == id) return &(found = Input::GetTouch(i));
    return nullptr;
  }

  testing_support::TestEngine t;
  SdlInput input;
};

TEST_F(SdlInputTest, TheLeftButtonIsTheFirstFingerCountedFromTheBottomLeft) {
  Send(Button(true, 100, 50));
  Frame();
  const engine::Touch* f = FindFinger(SdlInput::kMouseFinger);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->phase, TouchPhase::Began);
  // Positions are pixel centres with y flipped: x is 100 + 0.5, and y is 360 - (50 + 0.5) = 309.5.
  EXPECT_EQ(f->position, Vec2(100.5f, 309.5f));
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first finger also drives the mouse";
  Send(Motion(120, 60));
  Frame();
  EXPECT_EQ(FindFinger(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(Input::mousePosition(), Vec2(120.5f, 299.5f));
  Send(Button(false, 120, 60));
  Frame();
  // The lifted finger is still listed for one frame as Ended, and the next frame drops it.
  EXPECT_EQ(FindFinger(0)->phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  Send(Motion(10, 10));  // no button: only the pointer moves
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), Vec2(10.5f, 349.5f));
}

TEST_F(SdlInputTest, PositionsAreInDrawablePixelsOnAHighDensityScreen) {
  input.SetWindowSize(640, 360, 1280, 720);
  Send(Button(true, 100, 50));
  Frame();
  // The half pixel is added before scaling by 2: x is 100.5 * 2 = 201, and y is 720 - 50.5 * 2 =
  // 619.
  EXPECT_EQ(FindFinger(0)->position, Vec2(201, 619));
}

TEST_F(SdlInputTest, CtrlClickPutsDownASecondFingerThatStaysUntilCtrlIsLetGo) {
  Send(Key(true, SDLK_LCTRL));
  Send(Button(true, 600, 300));  // on the gas, say
  // Press and release arrive before the same frame, yet the pinned finger must show Began and
  // outlive the release.
  Send(Button(false, 600, 300));
  Frame();
  const engine::Touch* pinned = FindFinger(SdlInput::kPinnedFinger);
  ASSERT_TRUE(pinned);
  EXPECT_EQ(pinned->phase, TouchPhase::Began);
  Frame();
  ASSERT_TRUE(FindFinger(1)) << "the finger stays down after the click";
  Send(Button(true, 100, 100));  // while it is down, the mouse is the first finger
  Send(Motion(110, 100));
  Frame();
  EXPECT_TRUE(FindFinger(0));
  // The pinned finger keeps the place of its own click, y being 360 - 300.5 = 59.5, although a
  // later click and motion went elsewhere.
  EXPECT_EQ(FindFinger(1)->position, Vec2(600.5f, 59.5f)) << "the pinned finger does not follow the mouse";
  Send(Key(false, SDLK_LCTRL));
  Frame();
  EXPECT_EQ(FindFinger(1)->phase, TouchPhase::Ended);
  // Letting go of Ctrl lifts the pinned finger alone; the left button is still down, so the first
  // finger goes on.
  EXPECT_NE(FindFinger(0)->phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, RightAndMiddleButtonsAreMouseButtons) {
  Send(Button(true, 5, 5, SDL_BUTTON_RIGHT));
  Send(Button(true, 5, 5, SDL_BUTTON_MIDDLE));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonDown(2));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Unlike the left button, these two make no finger, so a right or middle click can not be taken
  // for a touch.
  EXPECT_EQ(Input::touchCount(), 0);
}

struct KeyCase {
  SDL_Keycode sdl;
  KeyCode want;
};

class SdlKeys : public SdlInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdlKeys, ArriveAsTheGameKeys) {
  Send(Key(true, GetParam().sdl));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(GetParam().want));
  Send(Key(true, GetParam().sdl, true));  // a held key's repeats are not new presses
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(GetParam().want));
  EXPECT_TRUE(Input::GetKey(GetParam().want));
  Send(Key(false, GetParam().sdl));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(GetParam().want));
}

// Two SDL keys may share one game key: the Back key arrives as Escape like Escape itself, and the
// keypad's Enter arrives as Return.
INSTANTIATE_TEST_SUITE_P(Keys, SdlKeys,
                         ::testing::Values(KeyCase{SDLK_ESCAPE, KeyCode::Escape}, KeyCase{SDLK_AC_BACK, KeyCode::Escape},
                                           KeyCase{SDLK_UP, KeyCode::UpArrow}, KeyCase{SDLK_w, KeyCode::W},
                                           KeyCase{SDLK_a, KeyCode::A}, KeyCase{SDLK_SPACE, KeyCode::Space},
                                           KeyCase{SDLK_3, KeyCode::Alpha3}, KeyCase{SDLK_F12, KeyCode::F12},
                                           KeyCase{SDLK_KP_ENTER, KeyCode::Return}, KeyCase{SDLK_RCTRL, KeyCode::RightControl}));

TEST_F(SdlInputTest, KeysTheGameHasNoNameForAreLeftOut) {
  KeyCode k;
  EXPECT_FALSE(SdlInput::ToKeyCode(SDLK_VOLUMEUP, k));
  Send(Key(true, SDLK_VOLUMEUP));
  Frame();
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(SdlInputTest, TouchScreenFingersAreFingersOfTheirOwn) {
  Send(Finger(SDL_FINGERDOWN, 0, 0.25f, 0.25f));
  Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  Frame();
  ASSERT_TRUE(FindFinger(SdlInput::kTouchScreenFingers));
  // Fractions are scaled without the mouse's half pixel: 0.25 * 640 = 160, and 360 - 0.25 * 360 =
  // 270. The ids start at kTouchScreenFingers, which keeps SDL finger 0 apart from the mouse
  // finger.
  EXPECT_EQ(FindFinger(SdlInput::kTouchScreenFingers)->position, Vec2(160, 270));
  EXPECT_TRUE(FindFinger(SdlInput::kTouchScreenFingers + 1));
  SDL_Event synthetic = Button(true, 160, 90);  // SDL's mouse copy of a touch is not a second press
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  Send(synthetic);
  Send(Finger(SDL_FINGERUP, 0, 0.25f, 0.25f));
  Frame();
  EXPECT_EQ(FindFinger(SdlInput::kTouchScreenFingers)->phase, TouchPhase::Ended);
  EXPECT_FALSE(FindFinger(SdlInput::kMouseFinger));
}

TEST_F(SdlInputTest, LosingFocusTellsTheAppOnceAndLetsGoOfWhatWasHeld) {
  auto* app = t.engine.CreateGameObject("App")->AddComponent<AppEvents>();
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));  // already focused: nothing new
  Send(Key(true, SDLK_UP));
  Send(Button(true, 10, 10));
  Frame();
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  // The second loss must add no second "blur", since only a change of focus is passed on.
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
  // Lost focus cancels the finger instead of ending it, so the game can tell an interruption from
  // a real lift.
  EXPECT_EQ(FindFinger(0)->phase, TouchPhase::Canceled);
  EXPECT_FALSE(input.focused());
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_EQ(app->seen, (std::vector<std::string>{"blur", "focus"}));
}

TEST_F(SdlInputTest, MinimisingPausesTheAppUntilRestored) {
  auto* app = t.engine.CreateGameObject("App")->AddComponent<AppEvents>();
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(input.minimized());
  EXPECT_TRUE(t.engine.paused());
  Send(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(input.minimized());
  EXPECT_FALSE(t.engine.paused());
  // Must add no second "resume", because the window is no longer minimised by then.
  Send(Window(SDL_WINDOWEVENT_RESTORED));  // a plain restore of a window that was not minimised
  EXPECT_EQ(app->seen, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(SdlInputTest, ClosingTheWindowQuitsTheApp) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Send(e);
  EXPECT_TRUE(t.engine.quitRequested());
}

}  // namespace
