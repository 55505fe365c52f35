// Trigger enter/exit: once per collider pair, to both sides and to the body's object.
#include "PhysicsTestKit.h"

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

}  // namespace
}  // namespace physics_test
