// Trigger enter/exit: once per collider pair, to both sides and to the body's object.
#include "PhysicsTestKit.h"
#include "engine/physics/CapsuleCollider.h"

namespace physics_test {
namespace {

using namespace engine;
using Events = std::vector<std::string>;

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, ChildColliderCrossingAZoneReportsOncePerPairToEverySide) {
  auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  GameObject* car = Object("Car", {-6, 0, 0});
  Rigidbody* rb = Body(car);
  // The collider sits on a child of the object that has the body, so the zone must name Hull,
  // while the same pair is also reported to Car. The hull overlaps the zone while its centre is
  // between x = -2.5 and 2.5 (half of 4 plus half of 1).
  Box("Hull", {-6, 0, 0}, {1, 1, 1}, car);
  rb->SetVelocity({6, 0, 0});
  Recorder* zoneRec = Record(&zone->gameObject());
  Recorder* carRec = Record(car);
  Recorder* hullRec = Record(GameObject::Find("Hull"));
  Steps(100);  // 12 m: in and out again
  EXPECT_GT(car->transform().position().x, 4.0f);
  EXPECT_EQ(zoneRec->events, (Events{"Enter:Hull", "Exit:Hull"}));
  EXPECT_EQ(hullRec->events, (Events{"Enter:Zone", "Exit:Zone"}));
  EXPECT_EQ(carRec->events, (Events{"Enter:Zone", "Exit:Zone"}));
}

// Neither side is simulated while both rest, so the pair's touch has to carry over those steps.
TEST_F(TriggerTest, BodyAsleepInsideAZoneStaysInUntilItWakesAndLeaves) {
  auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  GameObject* crate = Object("Crate", {0, 0, 0});
  Rigidbody* rb = Body(crate);
  Box("Hull", {0, 0, 0}, {1, 1, 1}, crate);
  Recorder* zoneRec = Record(&zone->gameObject());
  Steps(2);
  rb->Sleep();
  Steps(30);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(zoneRec->events, (Events{"Enter:Hull"}));

  rb->WakeUp();
  rb->SetVelocity({10, 0, 0});
  Steps(30);
  EXPECT_EQ(zoneRec->events, (Events{"Enter:Hull", "Exit:Hull"}));
}

TEST_F(TriggerTest, ReachesDisabledComponents) {
  auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  Recorder* rec = Record(&zone->gameObject());
  // A disabled component must still get trigger messages; switching it off does not unsubscribe
  // it.
  rec->SetEnabled(false);
  GameObject* ball = &Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject();
  Body(ball)->isKinematic = true;
  Steps(2);
  EXPECT_EQ(rec->events, (Events{"Enter:Ball"}));
}

TEST_F(TriggerTest, ObjectSwitchedOnInsideGetsEnterAndLeavingSendsExit) {
  auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  Recorder* zoneRec = Record(&zone->gameObject());
  GameObject* ball = &Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject();
  Body(ball)->isKinematic = true;
  Recorder* ballRec = Record(ball);
  // Switched off before the first step, so no pair can have formed when the ball comes back.
  ball->SetActive(false);
  Steps(3);
  EXPECT_TRUE(zoneRec->events.empty());

  ball->SetActive(true);
  // The ball has not moved, so Enter has to come from the overlap itself, not from crossing a face
  // of the zone.
  Steps(2);
  EXPECT_EQ(zoneRec->events, (Events{"Enter:Ball"}));
  EXPECT_EQ(ballRec->events, (Events{"Enter:Zone"}));

  // A jump rather than a sweep: at x = 20 the ball is far past 2 + 0.5, and Exit must still reach
  // both sides.
  ball->transform().SetPosition({20, 0, 0});
  Steps(2);
  EXPECT_EQ(zoneRec->events, (Events{"Enter:Ball", "Exit:Ball"}));
  EXPECT_EQ(ballRec->events, (Events{"Enter:Zone", "Exit:Zone"}));
}

TEST_F(TriggerTest, DeactivatingOneSideSendsNothingAndComingBackEntersAgain) {
  auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  Recorder* zoneRec = Record(&zone->gameObject());
  GameObject* ball = &Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject();
  Body(ball)->isKinematic = true;
  Steps(2);
  ball->SetActive(false);
  Steps(2);
  EXPECT_EQ(zoneRec->events, (Events{"Enter:Ball"}));
  ball->SetActive(true);
  Steps(2);
  // Two Enters with no Exit between them, so a listener that counts who is inside cannot rely on
  // the two being balanced.
  EXPECT_EQ(zoneRec->events, (Events{"Enter:Ball", "Enter:Ball"}));
}

TEST_F(TriggerTest, StaticCollidersAloneNeverTrigger) {
  auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  Recorder* rec = Record(&zone->gameObject());
  Box("Wall", {0, 0, 0}, {1, 1, 1});
  Steps(3);
  EXPECT_TRUE(rec->events.empty());
}

TEST_F(TriggerTest, IgnoredLayersDoNotTrigger) {
  auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  zone->gameObject().layer = 8;
  Recorder* rec = Record(&zone->gameObject());
  GameObject* ball = &Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject();
  ball->layer = 9;
  Body(ball)->isKinematic = true;
  Physics::IgnoreLayerCollision(8, 9);
  Steps(3);
  EXPECT_TRUE(rec->events.empty());
  // Lifting the rule must report the overlap that was there all along, without the ball being
  // moved.
  Physics::IgnoreLayerCollision(8, 9, false);
  Steps(2);
  EXPECT_EQ(rec->events, (Events{"Enter:Ball"}));
}

TEST_F(TriggerTest, SensorOnAMovingBodyTouchesStaticColliders) {
  Box("Pickup", {0, 0, 0}, {1, 1, 1});
  GameObject* car = Object("Car", {-5, 0, 0});
  Rigidbody* rb = Body(car);
  // The sensor's front starts at x = -4 and the box's face is at -0.5, so contact comes after 3.5
  // m, about step 35 of 40. The run ends with the two still overlapping, hence no Exit below.
  Sphere("Sensor", {-5, 0, 0}, 1.0f, car)->isTrigger = true;
  rb->SetVelocity({5, 0, 0});
  Recorder* pickupRec = Record(GameObject::Find("Pickup"));
  Recorder* carRec = Record(car);
  Steps(40);  // 4 m: the sensor reaches the box, the car itself has nothing solid
  EXPECT_EQ(pickupRec->events, (Events{"Enter:Sensor"}));
  EXPECT_EQ(carRec->events, (Events{"Enter:Pickup"}));
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);  // a trigger never pushes
}

// Every sensor shape on a car passing a box enters and leaves once, whether the touch is worked out
// by the engine's own tests (box, sphere) or left to Bullet (a capsule against a box).
class SensorShapeTest : public PhysicsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SensorShapeTest, PassingABoxEntersAndLeavesOnce) {
  Box("Pickup", {0, 0, 0}, {1, 1, 1});
  GameObject* car = Object("Car", {-6, 0, 0});
  Rigidbody* rb = Body(car);
  std::string shape = GetParam();
  Collider* sensor = nullptr;
  if (shape == "Box") {
    sensor = Box("Sensor", {-6, 0, 0}, {1.5f, 0.5f, 0.5f}, car);
  } else if (shape == "Sphere") {
    sensor = Sphere("Sensor", {-6, 0, 0}, 0.75f, car);
  } else {
    GameObject* o = Object("Sensor", {-6, 0, 0}, car);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 2;
    capsule->direction = 0;
    sensor = capsule;
  }
  sensor->isTrigger = true;
  rb->SetVelocity({6, 0, 0});
  Recorder* pickupRec = Record(GameObject::Find("Pickup"));
  Steps(100);  // 12 m: in and out again
  EXPECT_EQ(pickupRec->events, (Events{"Enter:Sensor", "Exit:Sensor"}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, SensorShapeTest, ::testing::Values("Box", "Sphere", "Capsule"),
                         [](const auto& info) { return std::string(info.param); });

// A body's riding triggers move as the children of one object per layer: each still reports under its
// own name, one switched off goes quiet without the others, and rays that take triggers see each one.
TEST_F(TriggerTest, RidingTriggersReportEachUnderItsOwnName) {
  Box("Post", {-5, 0, 0}, {1, 4, 1});
  GameObject* car = Object("Car", {-10, 0, 0});
  Rigidbody* rb = Body(car);
  Box("Hull", {-10, 3, 0}, {2, 1, 1}, car);  // above the post
  Box("Front", {-8, 0, 0}, {1, 1, 1}, car)->isTrigger = true;
  Box("Left", {-10, 0, 1.5f}, {1, 1, 1}, car)->isTrigger = true;  // beside the post's line
  auto* high = Sphere("High", {-10.5f, 1.5f, 0}, 0.4f, car);
  high->isTrigger = true;
  high->gameObject().layer = 7;
  auto* rear = Box("Rear", {-12, 0, 0}, {1, 1, 1}, car);
  rear->isTrigger = true;
  Recorder* post = Record(GameObject::Find("Post"));
  Steps(1);
  struct Ray {
    Vec3 from, direction;
    const char* first;
  } rays[] = {
      {{-8, 5, 0}, Vec3::down(), "Front"},
      {{-10, 5, 1.5f}, Vec3::down(), "Left"},
      {{-10.5f, -5, 0}, Vec3::up(), "High"},
      {{-12, 5, 0}, Vec3::down(), "Rear"},
      {{-10, 3, -5}, {0, 0, 1}, "Hull"},
  };
  for (const Ray& r : rays) {
    SCOPED_TRACE(r.first);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(r.from, r.direction, hit, 20, Physics::kAllLayers, true));
    EXPECT_EQ(hit.collider->gameObject().name, r.first);
    EXPECT_EQ(hit.rigidbody, rb);
  }
  EXPECT_FALSE(Physics::Raycast({-8, 5, 0}, Vec3::down(), 20));  // without triggers
  rb->SetVelocity({5, 0, 0});
  Steps(30);  // 3 m: the front sensor is over the post
  EXPECT_EQ(post->events, (Events{"Enter:Front"}));
  rear->SetEnabled(false);
  Steps(80);  // 8 m more: the front and the high sensors pass the post, the rear one is off
  EXPECT_EQ(post->events, (Events{"Enter:Front", "Exit:Front", "Enter:High", "Exit:High"}));
  rear->SetEnabled(true);
  rb->SetVelocity({-5, 0, 0});
  Steps(40);  // back 4 m: the rear sensor alone is over the post
  EXPECT_EQ(post->events, (Events{"Enter:Front", "Exit:Front", "Enter:High", "Exit:High", "Enter:Rear"}));
}

}  // namespace
}  // namespace physics_test
