// Wheel colliders: a four-wheeled body resting, driving, braking and steering on a flat ground.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "PhysicsTestKit.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test {
namespace {

using namespace engine;

// Fixture with one car on flat ground whose top is at y = 0. The order of wheels is front left,
// front right, rear left, rear right, and tests rely on it: 0 and 1 steer, 3 is the rear right.
class WheelTest : public PhysicsTest {
 public:
  void SetUp() override {
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    car = Object("Car", {0, 0.6f, 0});
    rb = Body(car, true, 1000);
    Box("Hull", {0, 0.8f, 0}, {1.6f, 0.5f, 4}, car);
    const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    Vec3 at[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    for (int i = 0; i < 4; ++i) {
      // The offsets are relative to the car, so its height of 0.6 is added to place the wheel in
      // the world. With radius 0.35 the wheels start 0.25 above the ground, which is why tests let
      // the car settle first.
      auto* w = Object(names[i], at[i] + Vec3{0, 0.6f, 0}, car)->AddComponent<WheelCollider>();
      w->radius = 0.35f;
      w->suspensionDistance = 0.2f;
      wheels.push_back(w);
    }
  }
  void Motor(float torque) {
    for (auto* w : wheels) w->motorTorque = torque;
  }
  void Brake(float torque) {
    for (auto* w : wheels) w->brakeTorque = torque;
  }
  // Signed speed along the car's nose: negative in reverse, and sideways sliding does not count.
  float Speed() const { return Vec3::Dot(rb->velocity(), car->transform().forward()); }

  GameObject* car = nullptr;
  Rigidbody* rb = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST_F(WheelTest, RestsOnItsWheels) {
  Steps(100);
  float total = 0;
  for (auto* w : wheels) {
    SCOPED_TRACE(w->gameObject().name);
    EXPECT_TRUE(w->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // A quarter of the weight, 1000 * 9.81 / 4 = 2452.5 N, on each wheel, because the wheels sit
    // symmetrically.
    EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 50.0f);
    total += hit.force;
    Vec3 pos;
    Quat rot;
    w->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.35f, 0.005f);  // the wheel touches the ground
  }
  EXPECT_NEAR(total, 1000 * 9.81f, 250.0f);  // the springs carry the car
  EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
  EXPECT_NEAR(Quat::Angle(car->transform().rotation(), Quat::identity()), 0.0f, 0.5f);
}

TEST_F(WheelTest, InTheAirNoWheelIsGrounded) {
  car->transform().SetPosition({0, 10, 0});
  Steps(2);
  for (auto* w : wheels) {
    EXPECT_FALSE(w->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(w->GetGroundHit(hit));
  }
}

TEST_F(WheelTest, MotorDrivesForwardAndBrakeStopsAndStaysApplied) {
  Steps(50);
  Motor(400);
  Steps(150);
  EXPECT_GT(Speed(), 3.0f);
  EXPECT_GT(car->transform().position().z, 3.0f);
  EXPECT_NEAR(car->transform().position().x, 0.0f, 0.05f);
  EXPECT_GT(wheels[0]->rpm(), 50.0f);

  Motor(0);
  Brake(3000);
  Steps(150);
  EXPECT_LT(std::fabs(Speed()), 0.05f);
  float z = car->transform().position().z;
  Steps(100);  // nobody wrote the brake again: it holds
  EXPECT_NEAR(car->transform().position().z, z, 0.02f);
  EXPECT_EQ(wheels[0]->brakeTorque, 3000.0f);
}

TEST_F(WheelTest, PositiveSteerAngleTurnsRight) {
  Steps(50);
  Motor(300);
  wheels[0]->steerAngle = wheels[1]->steerAngle = 20;
  Steps(150);
  EXPECT_GT(car->transform().position().x, 0.5f);
  Vec3 f = car->transform().forward();
  // 0.2 is the sine of about 11.5 degrees of heading.
  EXPECT_GT(f.x, 0.2f);  // heading turned towards +X
}

TEST_F(WheelTest, RemovingAWheelRebuildsTheVehicle) {
  Steps(50);
  Destroy(wheels[3]);
  // Drop the pointer together with the wheel, so that the loop below does not touch a destroyed
  // component.
  wheels.pop_back();
  Steps(50);  // it tips onto the missing corner
  for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
}

TEST_F(WheelTest, ACopyOfTheCarGetsItsOwnVehicle) {
  // Ten metres to the side, so the two cars cannot touch.
  GameObject* copy = Instantiate(*car, Vec3{10, 0.6f, 0});
  auto copyWheels = copy->GetComponentsInChildren<WheelCollider>();
  ASSERT_EQ(copyWheels.size(), 4u);
  for (auto* w : copyWheels) w->motorTorque = 400;
  Steps(150);
  for (auto* w : copyWheels) EXPECT_TRUE(w->isGrounded());
  EXPECT_GT(copy->transform().position().z, 2.0f);
  EXPECT_NEAR(car->transform().position().z, 0.0f, 0.05f);  // the original was not driven
  EXPECT_EQ(copyWheels[0]->attachedRigidbody(), copy->GetComponent<Rigidbody>());
}

// What a wheel reports is what the last step left, whatever is written before the next one.
TEST_F(WheelTest, PoseAndHitStayAsTheLastStepLeftThem) {
  struct Case {
    const char* name;
    void (*write)(WheelTest& kit);
  };
  const Case cases[] = {
      {"steering", [](WheelTest& kit) { kit.wheels[0]->steerAngle = 30; }},
      {"turning the car", [](WheelTest& kit) { kit.car->transform().SetRotation(Quat::AngleAxis(90, Vec3::up())); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    car->transform().SetPositionAndRotation({0, 0.8f, 0}, Quat::identity());
    wheels[0]->steerAngle = 10;
    Motor(300);
    Steps(30);
    Vec3 pos;
    Quat rot;
    WheelHit hit;
    wheels[0]->GetWorldPose(pos, rot);
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    const Vec3 carForward = car->transform().forward();
    c.write(*this);
    Vec3 pos2;
    Quat rot2;
    WheelHit hit2;
    wheels[0]->GetWorldPose(pos2, rot2);
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit2));
    EXPECT_EQ(std::memcmp(&pos, &pos2, sizeof pos), 0);
    EXPECT_EQ(std::memcmp(&rot, &rot2, sizeof rot), 0);
    EXPECT_EQ(std::memcmp(&hit, &hit2, sizeof hit), 0);
    // The wheel points the step's steer angle off the car as the step left it.
    EXPECT_NEAR(std::acos(std::min(Vec3::Dot(hit.forwardDir, carForward), 1.0f)) * kRad2Deg, 10.0f, 0.5f);
    EXPECT_NEAR(Vec3::Dot(hit.forwardDir, hit.sidewaysDir), 0.0f, 1e-5f);
  }
}

// A kinematic slab on the ground under the car: each wheel stands on whatever is right under its own ray,
// whatever the slab's turn or the box's place on its body.
TEST_F(WheelTest, EachWheelStandsOnWhatIsUnderIt) {
  struct Case {
    const char* name;
    Vec3 slabAt;     // the body's object
    float slabTurn;  // degrees about up
    Vec3 boxAt;      // the box, in the world
    Vec3 boxSize;
    const char* expected[4];  // front left, front right, rear left, rear right
  };
  const Case cases[] = {
      {"under the whole car", {0, 0.1f, 0}, 0, {0, 0.1f, 0}, {3, 0.2f, 4}, {"Slab", "Slab", "Slab", "Slab"}},
      // The front left ray meets the box near its corner, outside the box as it stood unturned.
      {"turned, a corner under one wheel", {-0.8f, 0.1f, 0.3f}, 45, {-0.8f, 0.1f, 0.3f}, {1.6f, 0.2f, 1.6f},
       {"Slab", "Ground", "Ground", "Ground"}},
      // The box lies far from its body's object, which is turned.
      {"set off from a turned body", {4.2f, 0.1f, 1.3f}, 90, {-0.8f, 0.1f, 1.3f}, {0.6f, 0.2f, 0.6f},
       {"Slab", "Ground", "Ground", "Ground"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* slab = Object("SlabBody", c.slabAt);
    slab->transform().SetRotation(Quat::AngleAxis(c.slabTurn, Vec3::up()));
    Body(slab)->isKinematic = true;
    Box("Slab", c.boxAt, c.boxSize, slab);
    car->transform().SetPositionAndRotation({0, 0.8f, 0}, Quat::identity());
    rb->SetVelocity({});
    Steps(60);
    for (size_t i = 0; i < wheels.size(); ++i) {
      SCOPED_TRACE(wheels[i]->gameObject().name);
      WheelHit hit;
      ASSERT_TRUE(wheels[i]->GetGroundHit(hit));
      EXPECT_EQ(hit.collider->gameObject().name, c.expected[i]);
    }
    Destroy(slab);
  }
}

// Ten seconds of a drive with steering changes, twice: same place to the bit.
Vec3 Drive() {
  // TestBody is pure virtual in the test base class, so it needs a body here before the fixture
  // can be created outside a TEST_F; SetUp is then called by hand.
  struct Kit : WheelTest {
    void TestBody() override {}
  } kit;
  kit.SetUp();
  for (int step = 0; step < 500; ++step) {
    // Straight for 150 steps, right for 150, then left; the motor gives way to the brake at step
    // 400.
    float steer = step < 150 ? 0 : step < 300 ? 15 : -10;
    kit.wheels[0]->steerAngle = kit.wheels[1]->steerAngle = steer;
    kit.Motor(step < 400 ? 350 : 0);
    kit.Brake(step < 400 ? 0 : 2000);
    kit.Steps(1);
  }
  return kit.car->transform().position();
}

TEST(WheelDeterminism, SameInputsSamePlace) {
  Vec3 a = Drive();
  Vec3 b = Drive();
  // Comparing bytes allows no tolerance, so a difference in the last bit of one coordinate fails.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
  // Two cars that both stood still would match as well; y is left out so that settling does not
  // count as driving.
  EXPECT_GT(Vec3(a.x, 0, a.z).Magnitude(), 5.0f);
}

}  // namespace
}  // namespace physics_test
