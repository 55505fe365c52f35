// Contact begin/end callbacks between bodies and static colliders.
#include "PhysicsTestKit.h"

namespace physics_test {
namespace {

using namespace engine;
using Events = std::vector<std::string>;

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, BallHittingGroundReportsRelativeVelocityAndContactsToBothSides) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* ball = &Sphere("Ball", {0, 2, 0}, 0.5f)->gameObject();
  Rigidbody* rb = Body(ball);
  rb->SetVelocity({0, -5, 0});
  Recorder* ballRec = Record(ball);
  Recorder* groundRec = Record(GameObject::Find("Ground"));
  // The ball's underside starts 1.5 above the ground and falls 0.1 a step, so it touches around
  // step 15 of the 20.
  Steps(20);
  // Without gravity the ball may drift off again afterwards; the first touch is what counts.
  ASSERT_EQ(ballRec->hits.size(), 1u);
  ASSERT_EQ(groundRec->hits.size(), 1u);
  EXPECT_EQ(ballRec->events.front(), "Hit:Ground");
  EXPECT_EQ(groundRec->events.front(), "Hit:Ball");

  const Collision& onBall = ballRec->hits[0];
  EXPECT_EQ(onBall.gameObject, GameObject::Find("Ground"));
  // The ground has no Rigidbody, so the ball's side of the report carries a null one.
  EXPECT_EQ(onBall.rigidbody, nullptr);
  // The other side's velocity minus the receiver's own: 0 - (-5) = 5 here, and -5 - 0 = -5 in the
  // ground's report.
  EXPECT_NEAR(onBall.relativeVelocity.y, 5.0f, 1e-3f);
  ASSERT_FALSE(onBall.contacts.empty());
  EXPECT_NEAR(onBall.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(onBall.contacts[0].point.y, 0.0f, 0.05f);

  const Collision& onGround = groundRec->hits[0];
  EXPECT_EQ(onGround.rigidbody, rb);
  EXPECT_EQ(onGround.transform, &ball->transform());
  EXPECT_NEAR(onGround.relativeVelocity.y, -5.0f, 1e-3f);
  ASSERT_FALSE(onGround.contacts.empty());
  EXPECT_NEAR(onGround.contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactTest, LiftingOffSendsExit) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = &Box("Crate", {0, 0.5f, 0}, {1, 1, 1})->gameObject();
  Rigidbody* rb = Body(crate, true);
  Recorder* rec = Record(crate);
  Steps(10);
  // The whole list is compared, so a crate resting for ten steps must not report the same contact
  // again.
  EXPECT_EQ(rec->events, (Events{"Hit:Ground"}));
  rb->SetVelocity({0, 10, 0});
  Steps(10);
  EXPECT_EQ(rec->events, (Events{"Hit:Ground", "Unhit:Ground"}));
}

TEST_F(ContactTest, IgnoredLayersPassThrough) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20})->gameObject().layer = 3;
  GameObject* crate = &Box("Crate", {0, 1, 0}, {1, 1, 1})->gameObject();
  crate->layer = 4;
  Body(crate, true);
  // Set as (4, 3) and read back as (3, 4): the order of the two layers must not matter.
  Physics::IgnoreLayerCollision(4, 3);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4));
  Steps(50);
  // A crate stopped by the ground would rest at 0.5; one second of free fall from 1 takes it to
  // about -4.
  EXPECT_LT(crate->transform().position().y, -1.0f);
}

TEST_F(ContactTest, BadLayerIsAnErrorNotACrash) {
  Physics::IgnoreLayerCollision(40, 1);
  EXPECT_TRUE(Log::Contains("layers must be 0..31"));
  // The rejected pair must also be answerable: asking about layer 40 returns false.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(40, 1));
}

}  // namespace
}  // namespace physics_test
