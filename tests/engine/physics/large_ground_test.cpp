// A car on a very large flat box: the wheels must keep finding its top face far from its centre,
// where a general box test loses precision.
#include "PhysicsTestKit.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test {
namespace {

using namespace engine;

TEST_F(PhysicsTest, RaysFindTheTopOfAHugeBoxFarFromItsCentre) {
  Box("Ground", {0, -0.5f, 0}, {4000, 1, 4000});
  for (Vec3 at : {Vec3{0, 1, 0}, Vec3{110, 1, 0}, Vec3{1200, 1, -700}, Vec3{-1990, 1, 1990}}) {
    SCOPED_TRACE(at.x);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
  }
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({2010, 1, 0}, {0, -1, 0}, hit, 5));  // past the edge
  // Sideways, onto the side face.
  ASSERT_TRUE(Physics::Raycast({2003, -0.5f, 0}, {-1, 0, 0}, hit, 5));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, ACarCrossesAHugeGroundBoxOnItsWheels) {
  Box("Ground", {0, -0.5f, 0}, {4000, 1, 4000});
  GameObject* car = Object("Car", {0, 0.05f, -1900});
  Rigidbody* rb = Body(car, true, 1200);
  auto* hull = car->AddComponent<BoxCollider>();
  hull->size = {1.8f, 0.6f, 4};
  hull->center = {0, 1, 0};
  std::vector<WheelCollider*> wheels;
  for (Vec3 p : {Vec3{-0.8f, 0.5f, 1.3f}, Vec3{0.8f, 0.5f, 1.3f}, Vec3{-0.8f, 0.5f, -1.3f}, Vec3{0.8f, 0.5f, -1.3f}}) {
    GameObject* o = Object("Wheel", {}, car);
    o->transform().SetLocalPosition(p);
    auto* w = o->AddComponent<WheelCollider>();
    w->radius = 0.35f;
    w->suspensionDistance = 0.3f;
    wheels.push_back(w);
  }
  Steps(50);
  float restY = car->transform().position().y;
  rb->SetVelocity({0, 0, 60 / 3.6f});
  // Four minutes of straight road at 60 km/h: from one end of the box to the other.
  int frames = static_cast<int>(3800 / (60 / 3.6f) / 0.02f);
  for (int i = 0; i < frames; ++i) {
    for (auto* w : wheels) w->motorTorque = rb->velocity().z < 60 / 3.6f ? 300.0f : 0.0f;
    Steps(1);
    for (size_t k = 0; k < wheels.size(); ++k)
      ASSERT_TRUE(wheels[k]->isGrounded()) << "wheel " << k << " at z " << car->transform().position().z;
    ASSERT_NEAR(car->transform().position().y, restY, 0.05f) << "at z " << car->transform().position().z;
  }
  EXPECT_GT(car->transform().position().z, 1800.0f);
}

}  // namespace
}  // namespace physics_test
