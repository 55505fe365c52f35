/*
 * Turns the keys held down into Hold calls on the scene's touch buttons and SetAngle calls on its
 * steering wheel. Install hangs Step on the engine's frame start, and Step looks the controls up
 * afresh each time, so it follows scene changes. KeyboardDrivingState, kept as an engine module,
 * remembers what was last sent, and only differences from it are passed on.
 */
#include "app/KeyboardDriving.h"

#include <array>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/TouchButton.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "engine/vehicle/VehicleTypes.h"

namespace app {

namespace {

using engine::Input;
using engine::KeyCode;

enum Control { kGas, kBrake, kLeft, kRight, kHandbrake, kControlCount };

struct KeyboardDrivingState {
  bool installed = false;
  // What the keys hold now, so a control is only pressed or let go when its keys change.
  std::array<engine::Ref<engine::TouchButton>, kControlCount> buttons;
  std::array<bool, kControlCount> held{};
  engine::Ref<engine::SteeringWheel> wheel;
  // Direction last sent to the wheel: -1 left, 0 none, 1 right.
  int wheelTurn = 0;
};

bool Either(KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); }

void Step(KeyboardDrivingState& s) {
  engine::VehicleTouchControls* controls = engine::FindObjectOfType<engine::VehicleTouchControls>();
  const bool want[kControlCount] = {Either(KeyCode::UpArrow, KeyCode::W), Either(KeyCode::DownArrow, KeyCode::S),
                                    Either(KeyCode::LeftArrow, KeyCode::A), Either(KeyCode::RightArrow, KeyCode::D),
                                    Input::GetKey(KeyCode::Space)};
  engine::TouchButton* now[kControlCount] = {};
  if (controls) {
    now[kGas] = controls->gasButton.get();
    now[kBrake] = controls->brakeButton.get();
    now[kLeft] = controls->leftButton.get();
    now[kRight] = controls->rightButton.get();
    now[kHandbrake] = controls->handbrakeButton.get();
  }
  for (int i = 0; i < kControlCount; ++i) {
    // A changed or vanished control is let go first if it still exists. Clearing held then makes a
    // key that is still down press the new button in this same pass.
    if (s.buttons[i].get() != now[i]) {
      if (s.buttons[i] && s.held[i]) s.buttons[i]->Hold(false);
      s.buttons[i] = engine::Ref<engine::TouchButton>(now[i]);
      s.held[i] = false;
    }
    if (s.buttons[i] && s.held[i] != want[i]) {
      s.buttons[i]->Hold(want[i]);
      s.held[i] = want[i];
    }
  }

  bool wheelScheme = controls && controls->controllerType == static_cast<int>(engine::TouchScheme::SteeringWheel);
  engine::SteeringWheel* wheel = wheelScheme ? controls->steeringWheel.get() : nullptr;
  if (s.wheel.get() != wheel) {
    if (s.wheel && s.wheelTurn != 0) s.wheel->SetAngle(std::numeric_limits<float>::quiet_NaN());
    s.wheel = engine::Ref<engine::SteeringWheel>(wheel);
    s.wheelTurn = 0;
  }
  // Left and right together cancel out: 1 - 1 = 0, the same as no key.
  int turn = (want[kRight] ? 1 : 0) - (want[kLeft] ? 1 : 0);
  if (s.wheel && turn != s.wheelTurn) {
    // NaN is passed in place of an angle when no turn is wanted. With a maximum of 180, left gives
    // -180 and right 180.
    s.wheel->SetAngle(turn == 0 ? std::numeric_limits<float>::quiet_NaN() : turn * s.wheel->maximumSteeringAngle);
    s.wheelTurn = turn;
  }
}

}  // namespace

void KeyboardDriving::Install() {
  engine::Input::Install();  // first, so that the keys of this frame are in
  engine::Engine& e = engine::Engine::Current();
  auto& s = e.Module<KeyboardDrivingState>();
  // The flag lives in the engine's module, so a repeated call adds no second hook.
  if (s.installed) return;
  s.installed = true;
  engine::Engine* ep = &e;
  e.AddHook(engine::Hook::FrameBegin, [ep] { Step(ep->Module<KeyboardDrivingState>()); });
}

}  // namespace app
