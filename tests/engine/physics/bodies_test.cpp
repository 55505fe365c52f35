// Rigid bodies: gravity, forces, kinematic bodies, teleports, compounds, leaving the world, determinism.
#include <cstring>
#include <functional>

#include "PhysicsTestKit.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"

namespace physics_test {
namespace {

using namespace engine;

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, FallsUnderGravityTheExpectedDistance) {
  GameObject* ball = &Sphere("Ball", {0, 100, 0}, 0.5f)->gameObject();
  Rigidbody* rb = Body(ball, true);
  rb->angularDrag = 0;
  EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
  // The stepped sum gives 9.81 * 0.0004 * 1275 = 5.003 m where g t² / 2 gives 4.905 m, so the 1e-2
  // tolerance tells the two apart.
  Steps(50);  // one second
  // Semi-implicit steps fall n(n+1)/2 g dt², a little more than g t² / 2.
  EXPECT_NEAR(100 - ball->transform().position().y, 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-2f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
}

TEST_F(BodyTest, GravityCanBeChangedOrSwitchedOffPerBody) {
  Physics::SetGravity({0, -1, 0});
  GameObject* a = &Sphere("A", {0, 0, 0}, 0.5f)->gameObject();
  Body(a, true);
  GameObject* b = &Sphere("B", {5, 0, 0}, 0.5f)->gameObject();
  Body(b, false);
  Steps(50);
  // The same stepped sum with g = 1: 0.0004 * 1275 = 0.51.
  EXPECT_NEAR(a->transform().position().y, -0.51f, 1e-2f);
  // Compared exactly: with gravity off nothing pushes this body, so not even rounding may move it.
  EXPECT_EQ(b->transform().position().y, 0.0f);
}

TEST_F(BodyTest, KinematicBodyIgnoresGravityAndForcesButFollowsMoves) {
  GameObject* o = &Box("Lift", {0, 5, 0}, {1, 1, 1})->gameObject();
  Rigidbody* rb = Body(o, true);
  rb->isKinematic = true;
  rb->AddForce({100, 0, 0}, ForceMode::Impulse);
  Steps(25);
  EXPECT_EQ(o->transform().position(), Vec3(0, 5, 0));
  rb->MovePosition({0, 6, 0});
  Steps(1);
  EXPECT_NEAR(o->transform().position().y, 6.0f, 1e-5f);
  // More steps without a new target: the lift must stop where MovePosition sent it, not coast on
  // with the speed of that move.
  Steps(5);
  EXPECT_NEAR(o->transform().position().y, 6.0f, 1e-5f);
}

// Force and Impulse divide by the mass, Acceleration and VelocityChange do not; Force and
// Acceleration are also scaled by the 0.02 s step. With push 10 and mass 2 that gives 0.1, 0.2, 5
// and 10.
TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 2, push 10 along X
  } cases[] = {{ForceMode::Force, 10 / 2.0f * 0.02f},
               {ForceMode::Acceleration, 10 * 0.02f},
               {ForceMode::Impulse, 10 / 2.0f},
               {ForceMode::VelocityChange, 10}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Balls from earlier cases stay in the scene and keep moving along X. Spacing them 10 apart
    // keeps them from touching the one being measured.
    GameObject* o = &Sphere("Ball", {x += 10, 0, 0}, 0.5f)->gameObject();
    Rigidbody* rb = Body(o, false, 2);
    // Without this, drag could slow the ball between the two checks, which expect the same speed.
    rb->drag = 0;
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
    Steps(1);  // forces last one step only
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
  }
}

TEST_F(BodyTest, TorqueAndPointVelocity) {
  GameObject* o = &Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject();
  Rigidbody* rb = Body(o);
  rb->angularDrag = 0;
  rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 1e-4f);
  // (0, 2, 0) × (0, 0, 1) = (2, 0, 0), for a body centred on the origin.
  Vec3 v = rb->GetPointVelocity({0, 0, 1});
  EXPECT_NEAR(v.x, 2.0f, 1e-3f);  // ω × r with ω up and r forward
}

TEST_F(BodyTest, FrozenAxesStayPut) {
  GameObject* o = &Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject();
  Rigidbody* rb = Body(o, true);
  rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  rb->AddTorque({3, 3, 3}, ForceMode::VelocityChange);
  Steps(10);
  EXPECT_EQ(o->transform().position().y, 0.0f);
  // At 1 m/s for 0.2 s the ball covers about 0.2 m; the loose bound only shows that the free X
  // axis still moves.
  EXPECT_GT(o->transform().position().x, 0.1f);
  EXPECT_NEAR(Quat::Angle(o->transform().rotation(), Quat::identity()), 0.0f, 1e-3f);
}

TEST_F(BodyTest, MovingTheTransformTeleportsTheBody) {
  GameObject* o = &Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject();
  Rigidbody* rb = Body(o);
  rb->SetVelocity({1, 0, 0});
  Steps(5);
  o->transform().SetPosition({50, 0, 0});
  Steps(1);
  // A teleport keeps the velocity: the step starts from the new place and adds 1 * 0.02, giving
  // 50.02.
  EXPECT_NEAR(o->transform().position().x, 50.02f, 1e-4f);
}

TEST_F(BodyTest, ChildCollidersFormOneBody) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  // The cart has a body but no collider of its own; its shape comes entirely from the two boxes
  // added below it afterwards.
  GameObject* cart = Object("Cart", {0, 1, 0});
  Body(cart, true);
  Box("Left", {-2, 1, 0}, {1, 1, 1}, cart);
  Box("Right", {2, 1, 0}, {1, 1, 1}, cart);
  // The boxes start at world y = 1, level with the cart, and come to rest with their centres half
  // a unit above the ground, so the cart ends at 0.5 too.
  Steps(100);
  // Resting on both boxes, level, the children moved with the body.
  EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(GameObject::Find("Left")->transform().position().x, -2.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(cart->transform().rotation(), Quat::identity()), 0.0f, 0.5f);
  RaycastHit hit;
  // The hit names the child's collider, while its rigidbody is the one on the parent.
  ASSERT_TRUE(Physics::Raycast({2, 5, 0}, Vec3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Right");
  EXPECT_EQ(hit.rigidbody, cart->GetComponent<Rigidbody>());
}

// A box two objects below its body: a change to any object between them, or to which objects those are,
// moves the box on the body.
TEST_F(BodyTest, ChildCollidersFollowEveryObjectUpToTheirBody) {
  struct Case {
    const char* name;
    void (*edit)(Transform& arm, Transform& tip, Transform& other);
    Vec3 tipOnCart;  // where the box is then, relative to its body
  };
  const Case cases[] = {
      {"the arm moves", [](Transform& arm, Transform&, Transform&) { arm.SetLocalPosition({0, 0, 3}); }, {2, 0, 3}},
      {"the arm turns", [](Transform& arm, Transform&, Transform&) { arm.SetLocalRotation(Quat::AngleAxis(90, Vec3::up())); },
       {0, 0, -2}},
      {"the arm grows", [](Transform& arm, Transform&, Transform&) { arm.SetLocalScale({2, 1, 1}); }, {4, 0, 0}},
      {"the box moves", [](Transform&, Transform& tip, Transform&) { tip.SetLocalPosition({-2, 0, 0}); }, {-2, 0, 0}},
      // Same local values below another object of the body: only the chain differs.
      {"the box goes under another arm", [](Transform&, Transform& tip, Transform& other) { tip.SetParent(&other, false); },
       {2, 0, -4}},
  };
  struct Built {
    GameObject* cart;
    Transform *arm, *tip, *other;
  };
  std::vector<Built> built;
  for (size_t i = 0; i < std::size(cases); ++i) {
    GameObject* cart = Object(std::string("Cart") + std::to_string(i), {20.0f * i, 1, 0});
    Body(cart)->isKinematic = true;
    GameObject* arm = Object("Arm", {20.0f * i, 1, 0}, cart);
    GameObject* other = Object("OtherArm", {20.0f * i, 1, -4}, cart);
    BoxCollider* tip = Box("Tip" + std::to_string(i), {20.0f * i + 2, 1, 0}, {1, 1, 1}, arm);
    built.push_back({cart, &arm->transform(), &tip->transform(), &other->transform()});
  }
  Steps(2);
  for (size_t i = 0; i < std::size(cases); ++i) cases[i].edit(*built[i].arm, *built[i].tip, *built[i].other);
  Steps(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    Vec3 at = Vec3{20.0f * i, 1, 0} + cases[i].tipOnCart;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vec3{0, 5, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Tip" + std::to_string(i));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    // Nothing is left where it stood before.
    EXPECT_FALSE(Physics::Raycast(Vec3{20.0f * i + 2, 6, 0}, Vec3::down(), hit)) << hit.collider->gameObject().name;
  }
}

TEST_F(BodyTest, DeactivatedAndDestroyedBodiesLeaveTheWorld) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = &Box("Crate", {0, 3, 0}, {1, 1, 1})->gameObject();
  Body(crate, true);
  crate->SetActive(false);
  Steps(20);
  EXPECT_EQ(crate->transform().position().y, 3.0f);
  // This ray ends at y = 3.5, so the ground at 0 cannot answer it.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down(), 6.5f));
  crate->SetActive(true);
  Steps(100);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  Destroy(crate);
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");
}

TEST_F(BodyTest, SleepStopsAndWakeUpResumes) {
  GameObject* o = &Sphere("Ball", {0, 10, 0}, 0.5f)->gameObject();
  Rigidbody* rb = Body(o, true);
  Steps(5);
  rb->Sleep();
  Steps(1);
  // Taken after a step spent asleep, so the exact comparison ten steps later shows that a sleeping
  // body does not move at all.
  float y = o->transform().position().y;
  EXPECT_TRUE(rb->IsSleeping());
  Steps(10);
  EXPECT_EQ(o->transform().position().y, y);
  rb->WakeUp();
  Steps(10);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(o->transform().position().y, y);
}

// A few bodies tumbling onto each other with pushes on the way.
Vec3 RunPile() {
  // TestBody is pure virtual in ::testing::Test, so the fixture needs this empty override before
  // it can be used as a plain local object. Each call to RunPile gets its own engine, destroyed on
  // return.
  struct Kit : PhysicsTest {
    void TestBody() override {}
  } kit;
  kit.Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 6; ++i) {
    // A 1.1 rise leaves 0.1 between the unit crates, and the sideways offsets make them land off
    // centre and tumble.
    GameObject* o = &kit.Box("Crate", {0.3f * i, 1.0f + 1.1f * i, 0.2f * i}, {1, 1, 1})->gameObject();
    bodies.push_back(kit.Body(o, true, 1.0f + i));
  }
  for (int step = 0; step < 500; ++step) {
    // Ten pushes in all, one every 50 steps, going round the six crates: step 250 pushes crate 5,
    // step 300 crate 0 again. Crates 0 to 3 are pushed twice, 4 and 5 once.
    if (step % 50 == 0) bodies[step / 50 % 6]->AddForceAtPosition({30, 0, 10}, {0, 1, 0}, ForceMode::Impulse);
    kit.Steps(1);
  }
  return bodies.back()->transform().position();
}

TEST(PhysicsDeterminism, SameInputsSameTrajectory) {
  Vec3 a = RunPile();
  Vec3 b = RunPile();
  // Compares bits, with no tolerance: a rounding difference that reaches the top crate's final
  // position fails the test. It also means the second run must not depend on state left by the
  // first.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

using namespace engine;

class BodyErrorTest : public PhysicsTest {};

TEST_F(BodyErrorTest, BadBodiesAreReportedAndKeepRunning) {
  struct Case {
    const char* message;
    std::function<void(PhysicsTest&)> build;
  } cases[] = {
      {"mass must be above 0", [](PhysicsTest& k) { k.Body(&k.Box("Crate", {0, 0, 0}, {1, 1, 1})->gameObject(), true, 0); }},
      {"cannot move with a Rigidbody",
       [](PhysicsTest& k) {
         GameObject* o = k.Object("Hill", {0, 0, 0});
         auto* h = o->AddComponent<HeightFieldCollider>();
         h->heights = {0, 0, 0, 0};
         k.Body(o, true);
       }},
      {"direction must be 0, 1 or 2",
       [](PhysicsTest& k) { k.Object("Pipe", {0, 0, 0})->AddComponent<CapsuleCollider>()->direction = 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Log::ClearCaptured();
    // The objects stay in the scene for the following cases, so a later case runs with the earlier
    // bad bodies still present.
    c.build(*this);
    Steps(3);
    // Three steps but exactly one message: a bad body is reported once, not again at every step.
    EXPECT_EQ(Log::Count(c.message), 1u);
  }
}

}  // namespace
}  // namespace physics_test
