// Touch control schemes write the player car's control from the buttons held down.
#include "VehicleTestKit.h"
#include "engine/core/Log.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/TouchButton.h"
#include "engine/vehicle/VehicleTouchControls.h"

namespace vehicle_test {
namespace {

using engine::InputFeed;
using engine::TouchButton;
using engine::VehicleControl;

// Builds a canvas with arrow, pedal and handbrake buttons and a steering wheel, then checks what
// reaches the player car's control after a frame. Input enters either directly, through Hold and
// SetAngle, or as finger events on InputFeed at screen positions. VehicleTouchControls reads the
// widgets of the chosen scheme and writes the car registered in PlayerVehicle, unless a car is
// assigned to it directly. Input must therefore be set before t.Frames runs, and the control
// compared after it.
class TouchControlsTest : public VehicleTest {
 protected:
  void SetUp() override {
    engine::GameObject* canvas = t.engine.CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    arrows = t.engine.CreateGameObject("Arrows", &canvas->transform());
    Fill(*arrows);
    wheelRoot = t.engine.CreateGameObject("WheelRoot", &canvas->transform());
    Fill(*wheelRoot);

    controls = t.engine.CreateGameObject("Controls")->AddComponent<engine::VehicleTouchControls>();
    controls->leftButton = MakeButton(*arrows, "Left", 0);
    controls->rightButton = MakeButton(*arrows, "Right", 200);
    // The pedals and the handbrake hang on the canvas itself, not under arrows or wheelRoot, so
    // hiding either steering group leaves them usable in both schemes.
    controls->gasButton = MakeButton(*canvas, "Gas", 1600);
    controls->brakeButton = MakeButton(*canvas, "Brake", 1400);
    controls->handbrakeButton = MakeButton(*canvas, "Handbrake", 1200);
    engine::RectTransform* rt = Rect(*wheelRoot, "Wheel", 400, 200);
    rt->gameObject().AddComponent<engine::Image>();
    controls->steeringWheel = rt->gameObject().AddComponent<engine::SteeringWheel>();
    controls->arrowControls = arrows;
    controls->wheelControls = wheelRoot;

    car = MakeCar("Car", false);
    engine::PlayerVehicle::Set(car);
  }

  // Stretches the object over its whole parent: anchors at opposite corners and no extra size.
  // Positions under arrows or wheelRoot are then measured from the same screen corner as those
  // placed directly on the canvas.
  static void Fill(engine::GameObject& o) {
    auto* rt = o.AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
  }
  // Anchors and pivot all sit at the lower left corner, so x is the left edge and the bottom edge
  // is at 0. The gas button at x 1600 with size 100 covers 1600 to 1700 across and 0 to 100 up,
  // which is why the finger test touches (1650, 50).
  engine::RectTransform* Rect(engine::GameObject& parent, const char* name, float x, float size) {
    engine::GameObject* o = t.engine.CreateGameObject(name, &parent.transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {x, 0};
    rt->sizeDelta = {size, size};
    return rt;
  }
  TouchButton* MakeButton(engine::GameObject& parent, const char* name, float x) {
    engine::RectTransform* rt = Rect(parent, name, x, 100);
    rt->gameObject().AddComponent<engine::Image>();
    return rt->gameObject().AddComponent<TouchButton>();
  }

  engine::GameObject *arrows = nullptr, *wheelRoot = nullptr;
  engine::VehicleTouchControls* controls = nullptr;
  engine::CarController* car = nullptr;
};

// Scheme 0 steers with the arrows and 2 with the wheel. The expected control lists steer,
// throttle, brake and handbrake in that order, with steer negative to the left.
struct HoldCase {
  const char* name;
  int scheme;
  bool left, right, gas, brake, handbrake;
  float wheelAngle;
  VehicleControl expected;
};

class HoldTest : public TouchControlsTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, WritesTheControlFromHeldButtons) {
  const HoldCase& c = GetParam();
  controls->ChangeController(c.scheme);
  controls->leftButton->Hold(c.left);
  controls->rightButton->Hold(c.right);
  controls->gasButton->Hold(c.gas);
  controls->brakeButton->Hold(c.brake);
  controls->handbrakeButton->Hold(c.handbrake);
  controls->steeringWheel->SetAngle(c.wheelAngle);
  t.Frames(1);
  EXPECT_EQ(car->control, c.expected);
  // The two groups exclude each other: scheme 0 shows the arrows and hides the wheel, scheme 2
  // does the reverse.
  EXPECT_EQ(arrows->activeSelf(), c.scheme == 0);
  EXPECT_EQ(wheelRoot->activeSelf(), c.scheme == 2);
}

// Steer is the wheel angle divided by the largest angle, so 100 giving 0.5 and -200 giving -1 both
// rely on a maximum of 200. With both arrows held, left and right add up to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoldTest,
    ::testing::Values(HoldCase{"Nothing", 0, false, false, false, false, false, 0, {0, 0, 0, false}},
                      HoldCase{"GasAndRight", 0, false, true, true, false, false, 0, {1, 1, 0, false}},
                      HoldCase{"BothArrowsCancel", 0, true, true, false, true, false, 0, {0, 0, 1, false}},
                      HoldCase{"ArrowsIgnoreTheWheel", 0, true, false, false, false, true, 100, {-1, 0, 0, true}},
                      HoldCase{"WheelHalfRight", 2, false, false, true, false, false, 100, {0.5f, 1, 0, false}},
                      HoldCase{"WheelIgnoresArrows", 2, true, false, false, true, false, -200, {-1, 0, 1, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchControlsTest, AFingerHoldsAButtonUntilItLiftsOrSlidesOff) {
  InputFeed::TouchBegin(0, {1650, 50});  // on the gas
  t.Frames(1);
  EXPECT_EQ(car->control.throttle, 1.0f);
  // No touch event arrives in these frames, so the throttle has to come from the finger still
  // resting there.
  t.Frames(5);
  EXPECT_EQ(car->control.throttle, 1.0f);
  // The finger moves away without lifting; leaving the button's area is enough to release it.
  InputFeed::TouchMove(0, {1000, 500});  // off every button
  t.Frames(1);
  EXPECT_EQ(car->control.throttle, 0.0f);

  InputFeed::TouchBegin(1, {1450, 50});  // brake, with a second finger on the right arrow
  InputFeed::TouchBegin(2, {250, 50});
  t.Frames(1);
  EXPECT_EQ(car->control, (VehicleControl{1, 0, 1, false}));
  // Lifting finger 1 clears the brake alone. Finger 2 is still on the right arrow, so steer stays
  // 1.
  InputFeed::TouchEnd(1, {1450, 50});
  t.Frames(2);
  EXPECT_EQ(car->control, (VehicleControl{1, 0, 0, false}));
}

TEST_F(TouchControlsTest, DraggingTheWheelSteersAndReleasingReturnsIt) {
  controls->ChangeController(2);
  // The wheel's centre is at (500, 100) on the 1920x1080 screen; grab its top and drag a quarter turn.
  InputFeed::TouchBegin(0, {500, 190});
  t.Frames(1);
  // From 90 above the centre to 90 right of it is a clockwise quarter turn, which counts as a
  // positive angle and steers right.
  InputFeed::TouchMove(0, {590, 100});
  t.Frames(1);
  EXPECT_NEAR(controls->steeringWheel->angle(), 90, 1);
  EXPECT_NEAR(car->control.steer, 90.0f / controls->steeringWheel->maximumSteeringAngle, 0.01f);
  InputFeed::TouchEnd(0, {590, 100});
  t.Seconds(1);
  EXPECT_EQ(car->control.steer, 0.0f);
}

TEST_F(TouchControlsTest, UnknownSchemeIsRefusedAndChangesNothing) {
  controls->ChangeController(2);
  // Drops earlier messages, so the one found below was logged by the refused call.
  engine::Log::ClearCaptured();
  controls->ChangeController(1);
  EXPECT_EQ(controls->controllerType, 2);
  EXPECT_TRUE(engine::Log::Contains("no touch controller 1"));
}

TEST_F(TouchControlsTest, WithoutAPlayerVehicleNothingIsWritten) {
  engine::PlayerVehicle::Set(nullptr);
  // The button stays held through both halves of the test, so the second result differs only
  // because a car has been assigned.
  controls->gasButton->Hold(true);
  t.Frames(1);
  EXPECT_EQ(car->control.throttle, 0.0f);
  controls->vehicle = car;  // an explicit car wins over the registry
  t.Frames(1);
  EXPECT_EQ(car->control.throttle, 1.0f);
}

}  // namespace
}  // namespace vehicle_test
