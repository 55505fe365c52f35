// The keyboard on the on-screen drive controls: each key holds its button while it is down, two keys
// of one button hold it until both are up, the steering wheel turns all the way, and controls that
// go away are simply forgotten.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "app/KeyboardDriving.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/TouchButton.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "engine/vehicle/VehicleTypes.h"

namespace {

using engine::KeyCode;
using engine::TouchButton;

// Fixture with a full set of touch controls and the keyboard handling installed on top. Tests send
// keys through Key and then look at the buttons, at the wheel, or at the combined result of
// controls->Read().
class KeyboardDrivingTest : public ::testing::Test {
 protected:
  KeyboardDrivingTest() {
    engine::RegisterVehicleComponents();
    engine::GameObject* o = t.engine.CreateGameObject("TouchControls");
    controls = o->AddComponent<engine::VehicleTouchControls>();
    // Each button is a child of "TouchControls" under the name given here, which is how the key
    // cases find it by path.
    auto button = [&](const char* name) {
      return engine::Ref<TouchButton>(t.engine.CreateGameObject(name, &o->transform())->AddComponent<TouchButton>());
    };
    controls->gasButton = button("Gas");
    controls->brakeButton = button("Brake");
    controls->leftButton = button("Left");
    controls->rightButton = button("Right");
    controls->handbrakeButton = button("Handbrake");
    controls->steeringWheel = t.engine.CreateGameObject("Wheel", &o->transform())->AddComponent<engine::SteeringWheel>();
    app::KeyboardDriving::Install();
    app::KeyboardDriving::Install();  // once is enough
  }
  // The key event is fed first and one frame is run after it, so its effect on the controls is
  // already there when this returns.
  void Key(KeyCode k, bool down) {
    engine::InputFeed::Key(k, down);
    t.Frames(1);
  }

  testing_support::TestEngine t;
  engine::VehicleTouchControls* controls = nullptr;
};

struct KeyCase {
  KeyCode key;
  const char* button;
};

class KeyHoldsButton : public KeyboardDrivingTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyHoldsButton, WhileTheKeyIsDown) {
  auto* b = engine::FindByPath(std::string("TouchControls/") + GetParam().button)->GetComponent<TouchButton>();
  EXPECT_FALSE(b->isPressed());
  Key(GetParam().key, true);
  EXPECT_TRUE(b->isPressed());
  // No key event arrives during these frames, so the hold must last by itself and not just for the
  // frame of the press.
  t.Frames(3);
  EXPECT_TRUE(b->isPressed());
  Key(GetParam().key, false);
  EXPECT_FALSE(b->isPressed());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyHoldsButton,
                         ::testing::Values(KeyCase{KeyCode::UpArrow, "Gas"}, KeyCase{KeyCode::W, "Gas"},
                                           KeyCase{KeyCode::DownArrow, "Brake"}, KeyCase{KeyCode::S, "Brake"},
                                           KeyCase{KeyCode::LeftArrow, "Left"}, KeyCase{KeyCode::A, "Left"},
                                           KeyCase{KeyCode::RightArrow, "Right"}, KeyCase{KeyCode::D, "Right"},
                                           KeyCase{KeyCode::Space, "Handbrake"}));

TEST_F(KeyboardDrivingTest, TheCarGetsWhatTheHeldKeysAsk) {
  Key(KeyCode::W, true);
  Key(KeyCode::D, true);
  engine::VehicleControl c = controls->Read();
  EXPECT_EQ(c.throttle, 1);
  EXPECT_EQ(c.steer, 1);
  EXPECT_EQ(c.brake, 0);
}

// Gas has two keys, so the release of one must not let go of the button while the other is still
// down.
TEST_F(KeyboardDrivingTest, AButtonOfTwoKeysIsHeldUntilBothAreUp) {
  TouchButton* gas = controls->gasButton.get();
  Key(KeyCode::UpArrow, true);
  Key(KeyCode::W, true);
  Key(KeyCode::UpArrow, false);
  EXPECT_TRUE(gas->isPressed());
  Key(KeyCode::W, false);
  EXPECT_FALSE(gas->isPressed());
}

// The keyboard may act on a button when one of its keys changes, but not set it in each frame.
// Otherwise the idle brake keys would release this hold at once.
TEST_F(KeyboardDrivingTest, AScriptsHoldIsLeftAloneWhileNoKeyChanges) {
  TouchButton* brake = controls->brakeButton.get();
  brake->Hold(true);
  t.Frames(3);
  EXPECT_TRUE(brake->isPressed());
}

TEST_F(KeyboardDrivingTest, WithTheSteeringWheelTheArrowsTurnItAllTheWay) {
  controls->ChangeController(static_cast<int>(engine::TouchScheme::SteeringWheel));
  engine::SteeringWheel* wheel = controls->steeringWheel.get();
  Key(KeyCode::LeftArrow, true);
  EXPECT_TRUE(wheel->isHeld());
  // Left is the negative side: the wheel goes to minus its maximum angle within the frame of the
  // key press, and the steer value read from it is -1.
  EXPECT_FLOAT_EQ(wheel->angle(), -wheel->maximumSteeringAngle);
  EXPECT_FLOAT_EQ(controls->Read().steer, -1);
  Key(KeyCode::RightArrow, true);  // both: straight on
  EXPECT_FALSE(wheel->isHeld());
  // The right key has been down all along, so lifting the left one ends the tie and swings the
  // wheel fully right without a new press.
  Key(KeyCode::LeftArrow, false);
  EXPECT_FLOAT_EQ(wheel->angle(), wheel->maximumSteeringAngle);
  Key(KeyCode::RightArrow, false);
  EXPECT_FALSE(wheel->isHeld());
  // The wheel needs time to turn back, so the test gives it 120 frames before it expects the angle
  // to be within 0.001 of zero.
  t.Frames(120);
  EXPECT_NEAR(wheel->angle(), 0, 1e-3f) << "let go, it turns back by itself";
}

TEST_F(KeyboardDrivingTest, ControlsThatGoAwayAreForgotten) {
  Key(KeyCode::UpArrow, true);
  // The controls are destroyed while a key is still held. The frames and the key release that
  // follow must cope without them, and the fixture's controls pointer must not be used from here
  // on.
  engine::DestroyImmediate(&controls->gameObject());
  t.Frames(2);
  Key(KeyCode::UpArrow, false);
  EXPECT_EQ(engine::FindObjectOfType<engine::VehicleTouchControls>(), nullptr);
}

}  // namespace
