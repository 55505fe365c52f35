// Wheels with little or no suspension travel: the car still stands on them like on stiff wheels,
// with the hull clear of the ground, and drives.
#include "PhysicsTestKit.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test {
namespace {

using namespace engine;

struct TravelCase {
  const char* name;
  float travel;
  float sag;  // how far the car's weight presses each wheel in
};

void PrintTo(const TravelCase& c, std::ostream* os) { *os << c.name; }

constexpr float kRadius = 0.35f;
// Heights above the car's origin.
constexpr float kWheelHeight = 0;      // wheel centers: the top of their travel
constexpr float kHullBottom = -0.05f;  // the hull's underside

class ShortTravelTest : public PhysicsTest, public ::testing::WithParamInterface<TravelCase> {
 public:
  void SetUp() override {
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    car = Object("Car", {0, 0.6f, 0});
    rb = Body(car, true, 1000);
    Box("Hull", {0, 0.8f, 0}, {1.6f, 0.5f, 4}, car);
    hull = Record(car);
    Vec3 at[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    for (Vec3 p : at) {
      auto* w = Object("Wheel", p + Vec3{0, 0.6f + kWheelHeight, 0}, car)->AddComponent<WheelCollider>();
      w->radius = kRadius;
      w->suspensionDistance = GetParam().travel;
      wheels.push_back(w);
    }
    // Start with the wheels just above the ground, so the car settles instead of landing.
    car->transform().SetPosition({0, RestingHeight() + GetParam().sag + 0.01f, 0});
  }
  // Where the car stands with every wheel at its rest point and touching the ground.
  float RestingHeight() const {
    return kRadius + GetParam().travel * (1 - JointSpring{}.targetPosition) - kWheelHeight - GetParam().sag;
  }
  void ExpectOnItsWheels() {
    for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
    EXPECT_GT(car->transform().position().y + kHullBottom, 0.1f);
    for (const auto& e : hull->events) EXPECT_NE(e, "Hit:Ground");
  }

  GameObject* car = nullptr;
  Rigidbody* rb = nullptr;
  Recorder* hull = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST_P(ShortTravelTest, RestsOnItsWheelsWithTheHullClear) {
  Steps(150);
  ExpectOnItsWheels();
  EXPECT_NEAR(car->transform().position().y, RestingHeight(), 0.01f);
  EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
  EXPECT_NEAR(Quat::Angle(car->transform().rotation(), Quat::identity()), 0.0f, 0.5f);
  for (auto* w : wheels) {
    Vec3 pos;
    Quat rot;
    w->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, kRadius, 0.005f);  // the wheel touches the ground
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 50.0f);
  }
}

TEST_P(ShortTravelTest, DrivesForwardUnderMotorTorque) {
  Steps(50);
  for (auto* w : wheels) w->motorTorque = 400;
  Steps(150);
  ExpectOnItsWheels();
  EXPECT_GT(Vec3::Dot(rb->velocity(), car->transform().forward()), 3.0f);
  EXPECT_GT(car->transform().position().z, 3.0f);
  EXPECT_NEAR(car->transform().position().x, 0.0f, 0.05f);
  EXPECT_GT(wheels[0]->rpm(), 50.0f);
}

INSTANTIATE_TEST_SUITE_P(Travels, ShortTravelTest,
                         ::testing::Values(TravelCase{"Rigid", 0.0f, 0.01f}, TravelCase{"TwoCentimetres", 0.02f, 0.01f},
                                           TravelCase{"Normal", 0.2f, 1000 * 9.81f / 4 / 35000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
