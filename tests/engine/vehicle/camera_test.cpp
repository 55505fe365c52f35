// The follow camera's view switch and its third-person placement.
#include <vector>

#include "VehicleTestKit.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleCamera.h"

namespace vehicle_test {
namespace {

using engine::CameraMode;

// Checks which view the follow camera picks on successive presses and where it then places itself.
// A table of cases drives the view switch: each describes the enabled views and existing anchors,
// then the mode and driver visibility expected after each press. The remaining tests place the
// camera behind a car, on a hood anchor, or behind the player's vehicle when no target is set.
struct SwitchCase {
  // Becomes part of the test's name in GoogleTest, so it must be unique and made of letters and
  // digits.
  const char* name;
  bool useWheel, hasWheel, useHood, hasHood;
  int resetCount;
  std::vector<CameraMode> modes;  // after each ChangeCamera()
  // Read with the same index as modes, so it needs an entry for each press.
  std::vector<bool> driverShown;
};

class CameraSwitchTest : public VehicleTest, public ::testing::WithParamInterface<SwitchCase> {};

// A view needs both its switch and its anchor; otherwise the press moves on to the next one.
TEST_P(CameraSwitchTest, CyclesThroughTheAvailableViews) {
  const SwitchCase& c = GetParam();
  engine::GameObject* carObj = t.engine.CreateGameObject("Car");
  engine::GameObject* driver = t.engine.CreateGameObject("Driver", &carObj->transform());
  auto* cam = t.engine.CreateGameObject("Camera")->AddComponent<engine::VehicleCamera>();
  cam->SetTarget(carObj);
  cam->useWheelCameraMode = c.useWheel;
  cam->useHoodCameraMode = c.useHood;
  // Without the anchor the pointer is left unset, which is how a car lacking that view looks to
  // the camera.
  if (c.hasWheel) cam->wheelCam = &t.engine.CreateGameObject("WheelCam", &carObj->transform())->transform();
  if (c.hasHood) cam->hoodCam = &t.engine.CreateGameObject("HoodCam", &carObj->transform())->transform();
  cam->driverModel = driver;
  cam->switchResetCount = c.resetCount;
  for (size_t i = 0; i < c.modes.size(); ++i) {
    cam->ChangeCamera();
    EXPECT_EQ(cam->cameraMode, c.modes[i]) << "press " << i + 1;
    EXPECT_EQ(driver->activeSelf(), c.driverShown[i]) << "press " << i + 1;
    // The counter must stay below the reset count and be 0 in third person, or the next cycle
    // would not start from its first view.
    EXPECT_GE(cam->cameraSwitchCount, 0);
    EXPECT_LT(cam->cameraSwitchCount, c.resetCount);
    if (c.modes[i] == CameraMode::TPS) {
      EXPECT_EQ(cam->cameraSwitchCount, 0);
    }
  }
}

using M = CameraMode;
// With a reset count of 2 the second press already wraps to third person, so the hood view is
// never reached although it is available. The driver is hidden only in FPS.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraSwitchTest,
    ::testing::Values(
        SwitchCase{"ThirdWheelHood", true, true, true, true, 3, {M::WHEEL, M::FPS, M::TPS, M::WHEEL}, {true, false, true, true}},
        SwitchCase{"NoHoodAnchor", true, true, true, false, 3, {M::WHEEL, M::TPS, M::WHEEL, M::TPS}, {true, true, true, true}},
        SwitchCase{"HoodSwitchedOff", true, true, false, true, 3, {M::WHEEL, M::TPS, M::WHEEL}, {true, true, true}},
        SwitchCase{"NoWheelView", false, true, true, true, 3, {M::FPS, M::TPS, M::FPS}, {false, true, false}},
        SwitchCase{"TwoViewCycle", true, true, true, true, 2, {M::WHEEL, M::TPS, M::WHEEL, M::TPS}, {true, true, true, true}},
        SwitchCase{"NothingButThirdPerson", false, false, false, false, 3, {M::TPS, M::TPS}, {true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, ThirdPersonSitsBehindAndAboveTheCarLookingAtIt) {
  engine::GameObject* carObj = t.engine.CreateGameObject("Car");
  carObj->transform().SetPositionAndRotation({10, 0, 5}, engine::Quat::Euler(0, 90, 0));
  auto* cam = t.engine.CreateGameObject("Camera")->AddComponent<engine::VehicleCamera>();
  cam->SetTarget(carObj);
  // Snap() puts the camera in place at once, so the position can be checked without running
  // frames.
  cam->Snap();
  engine::Vec3 p = cam->transform().position();
  EXPECT_NEAR(p.x, 10 - cam->distance, 1e-3f);  // the car faces +x, so behind is -x
  EXPECT_NEAR(p.y, cam->height, 1e-3f);
  EXPECT_NEAR(p.z, 5, 1e-3f);
  // Above 0.9 keeps the view within about 26 degrees of the car's heading, which leaves room for
  // looking down at it.
  EXPECT_GT(engine::Vec3::Dot(cam->transform().forward(), {1, 0, 0}), 0.9f);

  cam->hoodCam = &t.engine.CreateGameObject("HoodCam", &carObj->transform())->transform();
  cam->hoodCam->SetLocalPosition({0, 1, 1});
  cam->cameraMode = CameraMode::FPS;
  // The mode is set directly, and one frame must bring the camera onto the anchor.
  t.Frames(1);
  EXPECT_LT(engine::Vec3::Distance(cam->transform().position(), cam->hoodCam->position()), 1e-3f);
}

TEST_F(VehicleTest, WithoutATargetTheCameraFollowsThePlayerVehicle) {
  auto* cam = t.engine.CreateGameObject("Camera")->AddComponent<engine::VehicleCamera>();
  t.Frames(1);  // nothing to follow: stays put
  EXPECT_EQ(cam->transform().position(), engine::Vec3::zero());
  // Built without a rigidbody or body collider, as only its position matters here.
  engine::CarController* car = MakeCar("Car", false);
  car->transform().SetPosition({0, 0, 50});
  engine::PlayerVehicle::Set(car);
  EXPECT_EQ(cam->playerCar(), car);
  cam->Snap();
  // This car is unturned and faces +z, so behind it means a smaller z.
  EXPECT_NEAR(cam->transform().position().z, 50 - cam->distance, 1e-3f);
}

}  // namespace
}  // namespace vehicle_test
