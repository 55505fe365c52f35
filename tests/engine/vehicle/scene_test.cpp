// The kit's components as scene files set them up: fields and references by name, bad fields refused.
#include <nlohmann/json.hpp>

#include "VehicleTestKit.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/ParticleEffect.h"
#include "engine/vehicle/VehicleCamera.h"

namespace vehicle_test {
namespace {

using nlohmann::json;

// A game controller on top of the kit, with a field of its own.
class TunedCar : public engine::CarController {
 public:
  int livery = 0;
  static void Reflect(engine::TypeBuilder<TunedCar>& t) {
    // Adds the kit's own fields first, so that a scene can set them on this type by the same names
    // as on CarController.
    ReflectCarController(t);
    t.Field("livery", &TunedCar::livery);
  }
};

// The id is what a {"ref", id} elsewhere in the scene points to. In these nested lists a list of
// name and value pairs becomes a JSON object, and the extra braces around it make the array of
// components.
json Wheel(const char* name, int id, float x, float z) {
  return {{"name", name}, {"id", id}, {"position", {x, 0.5f, z}}, {"components", {{{"type", "WheelCollider"}, {"radius", 0.35f}}}}};
}

// Builds a complete scene with a drivable car and a camera; carExtra lets a test change the car's
// controller without repeating the rest.
json CarScene(json carExtra = json::object()) {
  json car = {{"type", "CarController"}, {"maxSpeed", 50}, {"driveType", 2}, {"autoReverse", true},
              {"frontLeftWheel", {{"ref", 11}}}, {"frontRightWheel", {{"ref", 12}}},
              {"rearLeftWheel", {{"ref", 13}}}, {"rearRightWheel", {{"ref", 14}}},
              {"frontLeftMesh", {{"ref", 15}}}, {"contactSparkle", {{"ref", 16}}}};
  // Keys in carExtra replace those of the same name and new ones are added, so a test can swap the
  // type or spoil one field. It has to happen before the car is copied into the objects below.
  car.update(carExtra);
  // The ids tie the scene together: 10 is the car, 11 to 14 its wheels, 15 the wheel mesh, 16 the
  // sparks and 17 the hood. The ground box is 1 high and centred at -0.5, so its surface lies at
  // 0.
  json objects = json::array({
      {{"name", "Ground"}, {"position", {0, -0.5f, 0}}, {"components", {{{"type", "BoxCollider"}, {"size", {100, 1, 100}}}}}},
      {{"name", "Car"}, {"id", 10}, {"position", {0, 0.05f, 0}},
       {"components", {{{"type", "Rigidbody"}, {"mass", 1200}}, {{"type", "BoxCollider"}, {"center", {0, 1, 0}}}, car}},
       {"children", {Wheel("FL", 11, -0.8f, 1.3f), Wheel("FR", 12, 0.8f, 1.3f), Wheel("RL", 13, -0.8f, -1.3f),
                     Wheel("RR", 14, 0.8f, -1.3f), {{"name", "FLMesh"}, {"id", 15}},
                     {{"name", "Sparks"}, {"id", 16}, {"components", {{{"type", "ParticleEffect"}, {"duration", 0.5f}}}}},
                     {{"name", "Hood"}, {"id", 17}}}}},
      {{"name", "FollowCamera"}, {"tag", "MainCamera"},
       {"components", {{{"type", "Camera"}, {"fieldOfView", 70}},
                       {{"type", "VehicleCamera"}, {"target", {{"ref", 10}}}, {"hoodCam", {{"ref", 17}}},
                        {"useWheelCameraMode", false}, {"switchResetCount", 3}}}}},
  });
  return {{"objects", objects}};
}

TEST_F(VehicleTest, ACarAndItsCameraLoadFromAScene) {
  // The scene is turned into text first, so the test goes through parsing as a real file would. On
  // failure the last log entry is printed with the result.
  ASSERT_TRUE(t.LoadSceneText(CarScene().dump())) << engine::Log::Captured().back().text;
  auto* car = engine::FindObjectOfType<engine::CarController>();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->maxSpeed, 50);
  // The scene gives the number 2 for this.
  EXPECT_EQ(car->driveType, engine::DriveType::AllWheels);
  EXPECT_TRUE(car->autoReverse);
  ASSERT_EQ(car->wheels().size(), 4u);
  EXPECT_EQ(car->rearRightWheel->gameObject().name, "RR");
  EXPECT_EQ(car->frontLeftMesh->gameObject().name, "FLMesh");
  EXPECT_EQ(car->contactSparkle->duration, 0.5f);

  auto* cam = engine::FindObjectOfType<engine::VehicleCamera>();
  ASSERT_NE(cam, nullptr);
  // The camera's target names the car's object, id 10; the controller on it is found from there.
  EXPECT_EQ(cam->playerCar(), car);
  EXPECT_EQ(engine::Camera::main()->fieldOfView, 70);
  cam->ChangeCamera();  // no wheel view: straight to the hood
  EXPECT_EQ(cam->cameraMode, engine::CameraMode::FPS);

  car->control.throttle = 1;
  t.Seconds(2);
  EXPECT_GT(car->speed, 10.0f);
  // A front wheel is checked because it would get no torque under rear-wheel drive.
  EXPECT_GT(car->frontLeftWheel->motorTorque, 0.0f);  // all wheels drive
}

TEST_F(VehicleTest, ADerivedControllerTakesTheKitsFields) {
  // Has to precede the load, since the scene asks for the component by this name.
  engine::RegisterComponent<TunedCar>("TunedCar");
  ASSERT_TRUE(t.LoadSceneText(CarScene({{"type", "TunedCar"}, {"livery", 3}}).dump()))
      << engine::Log::Captured().back().text;
  auto* car = engine::FindObjectOfType<TunedCar>();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->livery, 3);
  // 50 comes from the shared scene and not from the test's own values, so the kit's fields still
  // reach the derived type.
  EXPECT_EQ(car->maxSpeed, 50);
  EXPECT_EQ(car->wheels().size(), 4u);
}

TEST_F(VehicleTest, AFieldOfTheWrongTypeStopsTheLoad) {
  // A text where a number belongs makes the whole load fail with null, and the log must name the
  // field so the mistake can be found.
  EXPECT_EQ(t.LoadSceneText(CarScene({{"maxSpeed", "fast"}}).dump()), nullptr);
  EXPECT_TRUE(engine::Log::Contains("maxSpeed"));
}

TEST_F(VehicleTest, ParticleEffectCountsPlaysAndLastsItsDuration) {
  auto* fx = t.engine.CreateGameObject("Fx")->AddComponent<engine::ParticleEffect>();
  fx->duration = 0.5f;
  EXPECT_FALSE(fx->isPlaying());
  fx->Play();
  fx->Play();
  // The second call came while the effect was still playing and counts all the same.
  EXPECT_EQ(fx->playCount(), 2);
  EXPECT_TRUE(fx->isPlaying());
  t.Seconds(0.6f);
  EXPECT_FALSE(fx->isPlaying());
  fx->loop = true;
  fx->Play();
  // Four times the duration: a looping effect does not end by itself, only through Stop.
  t.Seconds(2);
  EXPECT_TRUE(fx->isPlaying());
  fx->Stop();
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(VehicleTest, PerspectiveViewportSpansTheFieldOfView) {
  auto* cam = t.engine.CreateGameObject("Cam")->AddComponent<engine::Camera>();
  // The field of view is the vertical angle; the aspect of 2 then makes the view twice as wide as
  // it is high.
  cam->fieldOfView = 90;
  cam->aspect = 2;
  engine::Vec3 centre = cam->WorldToViewportPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
  // The third value is the distance in front of the camera in world units, not a fraction as x and
  // y are.
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  // Half the height at distance 10 is 10 * tan(45°) = 10 and half the width is 20, so the point
  // lies exactly in the upper right corner, at 1 and 1.
  engine::Vec3 corner = cam->WorldToViewportPoint({20, 10, 10});  // half-height 10 at 45 degrees, width twice that
  EXPECT_NEAR(corner.x, 1, 1e-4f);
  EXPECT_NEAR(corner.y, 1, 1e-4f);
}

}  // namespace
}  // namespace vehicle_test
