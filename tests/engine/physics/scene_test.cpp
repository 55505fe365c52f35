// Physics components read from scene files, and bad field values reported.
#include "PhysicsTestKit.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test {
namespace {

using namespace engine;

class PhysicsSceneTest : public PhysicsTest {};

TEST_F(PhysicsSceneTest, ReadsEveryPhysicsComponent) {
  // One scene covering plain fields, vectors, a nested spring object and a child object, so each
  // way of reading a field is used at least once.
  const char* json = R"({"objects": [
    {"name": "Terrain", "components": [{"type": "HeightFieldCollider", "resolution": 2, "size": [8, 8],
                                        "maxHeight": 2, "heights": [0.5, 0.5, 0.5, 0.5]}]},
    {"name": "Car", "position": [4, 5, 4], "layer": 8, "components": [
       {"type": "Rigidbody", "mass": 900, "drag": 0.1, "angularDrag": 0.2, "useGravity": true,
        "isKinematic": false, "centerOfMass": [0, -0.3, 0], "interpolation": 1, "constraints": 0},
       {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1.6, 0.6, 4]},
       {"type": "SphereCollider", "radius": 0.4, "isTrigger": true},
       {"type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 2}],
     "children": [{"name": "Wheel", "position": [0.8, 0, 1.2], "components": [
       {"type": "WheelCollider", "center": [0, 0.1, 0], "radius": 0.33, "suspensionDistance": 0.25, "mass": 25,
        "suspensionSpring": {"spring": 30000, "damper": 4000, "targetPosition": 0.4},
        "forwardStiffness": 1.5, "sidewaysStiffness": 2}]}]}
  ]})";
  // On failure the last captured log line is printed, since a null result alone does not tell
  // which part of the scene was rejected.
  ASSERT_NE(t.LoadSceneText(json), nullptr) << (Log::Captured().empty() ? "" : Log::Captured().back().text);
  auto* rb = GameObject::Find("Car")->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass, 900);
  EXPECT_EQ(rb->centerOfMass, Vec3(0, -0.3f, 0));
  auto* wheel = GameObject::Find("Wheel")->GetComponent<WheelCollider>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->suspensionSpring.spring, 30000);
  EXPECT_EQ(wheel->suspensionSpring.targetPosition, 0.4f);
  // The wheel is on a child object without a body, so it must find the Rigidbody on its parent.
  EXPECT_EQ(wheel->attachedRigidbody(), rb);
  auto* capsule = GameObject::Find("Car")->GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(capsule->direction, 2);
  RaycastHit hit;
  // (1, 1) is over the 8 x 8 terrain but clear of the car around (4, 4). Heights of 0.5 times
  // maxHeight 2 put the surface at y = 1.
  ASSERT_TRUE(Physics::Raycast({1, 10, 1}, Vec3::down(), hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  // The mask holds just the car's layer 8, so the terrain below cannot be what is hit.
  EXPECT_TRUE(Physics::Raycast({4, 10, 4}, Vec3::down(), hit, Physics::kInfinity, 1 << 8));
  EXPECT_EQ(hit.rigidbody, rb);
  Steps(100);  // drops onto the terrain without trouble
  EXPECT_LT(GameObject::Find("Car")->transform().position().y, 5.0f);
}

TEST_F(PhysicsSceneTest, BadSuspensionSpringIsReported) {
  // Three ways to be wrong: not an object at all, an object with an unknown field, and a known
  // field of the wrong type. The text is pasted in as raw JSON, so 12 arrives as a number, not a
  // string.
  struct Case {
    const char* spring;
    const char* message;
  } cases[] = {{R"(12)", "expected {\"spring\""},
               {R"({"stiffness": 1})", "unknown suspension spring field \"stiffness\""},
               {R"({"spring": "hard"})", "expected a number for \"spring\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spring);
    // Keeps a message from an earlier case from satisfying this one.
    Log::ClearCaptured();
    std::string json = std::string(R"({"objects": [{"name": "W", "components": [{"type": "WheelCollider", "suspensionSpring": )") +
                       c.spring + "}]}]}";
    t.LoadSceneText(json);
    EXPECT_TRUE(Log::Contains(c.message));
  }
}

}  // namespace
}  // namespace physics_test
