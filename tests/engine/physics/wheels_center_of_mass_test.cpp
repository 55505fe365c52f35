// Wheel colliders on bodies whose centre of mass is moved: the car must rest on its springs and
// drive exactly as with the default centre, with the Transform staying where the object is.
#include <algorithm>

#include "PhysicsTestKit.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test {
namespace {

using namespace engine;

class CenterOfMassWheelTest : public PhysicsTest, public ::testing::WithParamInterface<Vec3> {
 public:
  void SetUp() override {
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    // The hull on the body's own object, the wheels on children: the layout of the vehicle kit's cars.
    car = Object("Car", {0, 0.05f, 0});
    rb = Body(car, true, 1200);
    rb->centerOfMass = GetParam();
    auto* hull = car->AddComponent<BoxCollider>();
    hull->size = {1.8f, 0.6f, 4};
    hull->center = {0, 1, 0};
    Vec3 at[] = {{-0.8f, 0.5f, 1.3f}, {0.8f, 0.5f, 1.3f}, {-0.8f, 0.5f, -1.3f}, {0.8f, 0.5f, -1.3f}};
    for (Vec3 p : at) {
      GameObject* o = Object("Wheel", {}, car);
      o->transform().SetLocalPosition(p);
      auto* w = o->AddComponent<WheelCollider>();
      w->radius = 0.35f;
      w->suspensionDistance = 0.3f;
      wheels.push_back(w);
    }
  }
  // Steps one frame at a time and fails at the first frame a wheel leaves the ground.
  void StepGrounded(int n) {
    for (int i = 0; i < n; ++i) {
      Steps(1);
      for (size_t k = 0; k < wheels.size(); ++k) ASSERT_TRUE(wheels[k]->isGrounded()) << "wheel " << k << " frame " << i;
    }
  }

  GameObject* car = nullptr;
  Rigidbody* rb = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST_P(CenterOfMassWheelTest, RestsOnItsSpringsWithStableHeights) {
  Steps(50);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 150; ++i) {  // three seconds
    Steps(1);
    for (auto* w : wheels) {
      ASSERT_TRUE(w->isGrounded()) << "frame " << i;
      Vec3 pos;
      Quat rot;
      w->GetWorldPose(pos, rot);
      ASSERT_NEAR(pos.y, 0.35f, 0.01f) << "frame " << i;  // the wheel stays on the ground
    }
    float y = car->transform().position().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_LT(highest - lowest, 0.005f);
  // The hull rides on the springs, well clear of the ground: its bottom is at object y + 0.7.
  EXPECT_GT(lowest + 0.7f, 0.5f);
  EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
  EXPECT_LT(Quat::Angle(car->transform().rotation(), Quat::identity()), 2.0f);  // a forward centre pitches a little
  // The centre of mass is an offset inside the body, not a move of the object.
  Vec3 p = car->transform().position();
  EXPECT_NEAR(p.x, 0.0f, 0.01f);
  EXPECT_NEAR(p.z, 0.0f, 0.01f);
  Vec3 com = rb->worldCenterOfMass();
  Vec3 expected = p + car->transform().rotation() * GetParam();
  EXPECT_NEAR((com - expected).Magnitude(), 0.0f, 1e-3f);
}

TEST_P(CenterOfMassWheelTest, DrivesForwardOnAllFourWheels) {
  Steps(50);
  for (auto* w : wheels) w->motorTorque = 400;
  StepGrounded(150);
  EXPECT_GT(Vec3::Dot(rb->velocity(), car->transform().forward()), 3.0f);
  EXPECT_GT(car->transform().position().z, 3.0f);
  EXPECT_NEAR(car->transform().position().x, 0.0f, 0.1f);
  for (auto* w : wheels) EXPECT_GT(w->rpm(), 50.0f);
}

TEST_P(CenterOfMassWheelTest, MovingTheCentreWhileRestingKeepsTheCarInPlace) {
  Steps(50);
  Vec3 before = car->transform().position();
  rb->centerOfMass = GetParam() + Vec3{0, 0.2f, -0.2f};
  Steps(1);
  EXPECT_NEAR((car->transform().position() - before).Magnitude(), 0.0f, 0.01f);
  StepGrounded(100);
  EXPECT_NEAR(car->transform().position().y, before.y, 0.03f);
}

// The centre is local to the object: on a car turned and scaled it moves with it.
TEST_P(CenterOfMassWheelTest, TurnedAndScaledCarRestsOnAllWheels) {
  car->transform().SetRotation(Quat::AngleAxis(90, Vec3::up()));
  car->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
  Steps(50);
  Vec3 before = car->transform().position();
  StepGrounded(100);
  Vec3 p = car->transform().position();
  EXPECT_NEAR((p - before).Magnitude(), 0.0f, 0.01f);
  Vec3 expected = p + car->transform().rotation() * (GetParam() * 1.2f);
  EXPECT_NEAR((rb->worldCenterOfMass() - expected).Magnitude(), 0.0f, 1e-3f);
  for (auto* w : wheels) {
    Vec3 pos;
    Quat rot;
    w->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.35f, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Centers, CenterOfMassWheelTest,
                         ::testing::Values(Vec3{0, 0, 0}, Vec3{0, 0.4f, 0}, Vec3{0, -0.3f, 0}, Vec3{0, 0, 0.5f}));

}  // namespace
}  // namespace physics_test
