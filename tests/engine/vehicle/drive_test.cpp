// The drive model on a flat ground: top speed, brakes, reverse permission, steering and readouts.
#include <cmath>

#include "VehicleTestKit.h"

namespace vehicle_test {
namespace {

using engine::CarController;

class DriveTest : public VehicleTest {
 protected:
  // The ground comes before the car, so the wheels have something to stand on during the second of
  // settling. Tests built on this fixture therefore start with a car at rest, and those that
  // change its settings do so after that second.
  void SetUp() override {
    MakeGround();
    car = MakeCar();
    car->maxSpeed = 60;
    t.Seconds(1);  // settle on the springs
  }
  // Writes the whole control, so a brake or steer left out goes back to 0 and the handbrake is
  // released. The inputs stay in force after the return. The parameter order differs from the
  // control's own, which is steer, throttle, brake, handbrake.
  void Drive(float seconds, float throttle, float brake = 0, float steer = 0) {
    car->control = {steer, throttle, brake, false};
    t.Seconds(seconds);
  }
  CarController* car = nullptr;
};

TEST_F(DriveTest, ReachesAndHoldsItsTopSpeed) {
  // With a limit of 60 the speed must lie between 54 and 60.5. The second look five seconds later
  // shows that the car holds that speed and neither overshoots nor falls back.
  Drive(20, 1);
  EXPECT_GT(car->speed, 0.9f * car->maxSpeed);
  EXPECT_LE(car->speed, car->maxSpeed + 0.5f);
  Drive(5, 1);
  EXPECT_GT(car->speed, 0.9f * car->maxSpeed);
  EXPECT_LE(car->speed, car->maxSpeed + 0.5f);
  EXPECT_EQ(car->direction, 1);
}

TEST_F(DriveTest, SpeedIsKilometresPerHourAndTheOdometerCountsTheWay) {
  engine::Vec3 start = car->transform().position();
  float before = car->odometer;
  Drive(8, 1);
  float v = car->rigid()->velocity().Magnitude();
  // The body's velocity is in metres per second, and 3.6 turns it into km/h: 10 m/s reads as 36.
  EXPECT_NEAR(car->speed, v * 3.6f, 1.0f);
  float straight = engine::Vec3::Distance(start, car->transform().position());
  EXPECT_GT(straight, 20.0f);
  // Without steering the way driven and the straight line are nearly the same, so the odometer may
  // differ by 3 percent. The difference to its earlier reading is used because settling may
  // already have added to it.
  EXPECT_NEAR(car->odometer - before, straight, 0.03f * straight);
}

TEST_F(DriveTest, BrakesToAStop) {
  Drive(6, 1);
  ASSERT_GT(car->speed, 30.0f);
  car->control = {0, 0, 1, false};
  EXPECT_TRUE(t.RunUntil([&] { return car->speed < 0.5f; }, 5 * 60));
  // The brake stays pressed for two more seconds, so a car that stops and then creeps off again
  // fails.
  t.Seconds(2);
  EXPECT_LT(car->speed, 0.5f);
}

TEST_F(DriveTest, WithoutControlTheInputIsIgnored) {
  car->canControl = false;
  Drive(3, 1);
  EXPECT_LT(car->speed, 0.5f);
}

struct ReverseCase {
  const char* name;
  bool autoReverse;
  bool reverseAllowed;
  bool releaseAfterStop;  // lets go of the brake once stopped, then presses it again
  // The expected outcome, not an input to the car.
  bool reverses;
};

class ReverseTest : public DriveTest, public ::testing::WithParamInterface<ReverseCase> {};

TEST_P(ReverseTest, BrakesThenReversesOnlyWhenAllowed) {
  const ReverseCase& c = GetParam();
  car->autoReverse = c.autoReverse;
  car->reverseAllowed = c.reverseAllowed;
  Drive(4, 1);
  // The car must be rolling forward when the brake goes down, or the braking phase would not be
  // tested at all.
  ASSERT_GT(car->forwardSpeed(), 5.0f);
  car->control = {0, 0, 1, false};
  // A reversing car could pass through the slow range between two checks, so a negative forward
  // speed ends the wait as well.
  ASSERT_TRUE(t.RunUntil([&] { return car->speed < 1.0f || car->forwardSpeed() < 0; }, 5 * 60));
  if (c.releaseAfterStop) Drive(0.5f, 0, 0);
  // Without the release above, this continues the same press of the brake, since the control has
  // not changed in between. After a release it is a new press.
  Drive(4, 0, 1);
  if (c.reverses) {
    EXPECT_EQ(car->direction, -1);
    EXPECT_LT(car->forwardSpeed(), -1.0f);
    EXPECT_LE(car->speed, car->maxReverseSpeed + 0.5f);
  } else {
    EXPECT_EQ(car->direction, 1);
    // Leaves room for a slight roll backwards, well short of the -1 that counts as reversing.
    EXPECT_GT(car->forwardSpeed(), -0.3f);
    EXPECT_LT(car->speed, 1.0f);
  }
}

// Permission comes first: without reverseAllowed neither a new press nor autoReverse helps. With
// it, either of the two is enough, and a brake that is merely held keeps the car standing.
INSTANTIATE_TEST_SUITE_P(Cases, ReverseTest,
                         ::testing::Values(ReverseCase{"HeldBrakeStaysStopped", false, true, false, false},
                                           ReverseCase{"PressedAgainReverses", false, true, true, true},
                                           ReverseCase{"AutoReverseGoesStraightOn", true, true, false, true},
                                           ReverseCase{"ForbiddenNeverReverses", false, false, true, false},
                                           ReverseCase{"ForbiddenEvenWithAuto", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveTest, ThrottleWhileRollingBackBrakesThenDrivesForward) {
  car->autoReverse = true;
  // From rest with autoReverse on, the brake alone sets the car moving backwards.
  Drive(3, 0, 1);
  ASSERT_LT(car->forwardSpeed(), -1.0f);
  car->control = {0, 1, 0, false};
  // Short enough that the car is still rolling back, so the throttle must act as a brake: brake
  // torque on the rear wheel and no motor torque.
  t.Seconds(0.1f);
  EXPECT_GT(car->rearLeftWheel->brakeTorque, 0.0f);
  EXPECT_EQ(car->rearLeftWheel->motorTorque, 0.0f);
  Drive(4, 1);
  EXPECT_EQ(car->direction, 1);
  EXPECT_GT(car->forwardSpeed(), 1.0f);
}

TEST_F(DriveTest, SteersRightAndLessAtSpeed) {
  car->control = {1, 0, 0, false};
  t.Seconds(0.1f);
  // At this speed the wheel takes nearly the full steerAngle.
  EXPECT_NEAR(car->frontLeftWheel->steerAngle, car->steerAngle, 0.01f);  // barely rolling
  EXPECT_FLOAT_EQ(car->rearLeftWheel->steerAngle, 0.0f);

  Drive(6, 1);
  ASSERT_GT(car->speed, 30.0f);
  car->control = {1, 1, 0, false};
  t.Seconds(0.1f);
  // With full steer at more than 30 km/h the angle lies strictly between the two limits, so it is
  // blended by speed and not switched.
  EXPECT_LT(car->frontLeftWheel->steerAngle, car->steerAngle);
  EXPECT_GT(car->frontLeftWheel->steerAngle, car->highSpeedSteerAngle);

  float yaw = car->transform().eulerAngles().y;
  t.Seconds(1);
  // Brings the change of yaw into 0 to 360: from 350 to 20 gives 20 - 350 + 360 = 30. A left turn
  // of 10 degrees would come out as 350 and fail the upper bound.
  float turned = std::fmod(car->transform().eulerAngles().y - yaw + 360.0f, 360.0f);
  EXPECT_GT(turned, 5.0f);
  EXPECT_LT(turned, 180.0f);  // to the right
}

TEST_F(DriveTest, HandbrakeLocksTheRearWheelsOnly) {
  // Throttle and handbrake together: the handbrake must win at the rear, where the motor torque
  // drops to 0.
  car->control = {0, 1, 0, true};
  t.Seconds(0.1f);
  EXPECT_EQ(car->rearLeftWheel->brakeTorque, car->handbrakeTorque);
  EXPECT_EQ(car->rearRightWheel->motorTorque, 0.0f);
  EXPECT_LT(car->frontLeftWheel->brakeTorque, car->handbrakeTorque);
}

TEST_F(DriveTest, WheelMeshesFollowTheWheels) {
  engine::GameObject* mesh = t.engine.CreateGameObject("FLMesh");
  car->frontLeftMesh = engine::Ref<engine::Transform>(&mesh->transform());
  Drive(2, 1);
  engine::Vec3 p;
  engine::Quat q;
  car->frontLeftWheel->GetWorldPose(p, q);
  EXPECT_LT(engine::Vec3::Distance(mesh->transform().position(), p), 1e-3f);
}

// A game's controller that stops the engine for good, as a finish line does.
class StoppableCar : public CarController {
 public:
  bool stopped = false;

 protected:
  // The kit asks this while it runs, so flipping the flag stops the engine and later starts it
  // again on the same car.
  bool IsEngineStopped() const override { return stopped; }
};

TEST_F(VehicleTest, AStoppedEngineAndAHeldBrakeStopTheCarAgainstTheThrottle) {
  MakeGround();
  auto* car = MakeCar<StoppableCar>();
  car->maxSpeed = 80;
  t.Seconds(1);
  car->control = {0, 1, 0, false};
  t.Seconds(6);
  ASSERT_GT(car->speed, 40.0f);

  // The engine alone: the throttle no longer drives, the car only slows.
  car->stopped = true;
  // The throttle is still fully pressed from before, so a drop in speed can only come from the
  // stopped engine.
  float at = car->speed;
  t.Seconds(1);
  EXPECT_LT(car->speed, at);
  for (engine::WheelCollider* w : car->wheels()) EXPECT_EQ(w->motorTorque, 0) << w->gameObject().name;

  // With the brake held the car comes to rest and stays, whatever the control says, step after step.
  car->HoldBrakes(100000);
  EXPECT_TRUE(t.RunUntil([&] { return car->speed < 0.5f; }, 5 * 60));
  engine::Vec3 rest = car->transform().position();
  car->control = {0, 1, 0, false};
  t.Seconds(3);
  EXPECT_LT(car->speed, 0.5f);
  // Catches a creep too slow for the speed check: at 0.4 km/h the car would pass the line above,
  // yet cover about 0.33 m in three seconds.
  EXPECT_LT(engine::Vec3::Distance(car->transform().position(), rest), 0.3f);
  // At least the held torque, because the steps in between must not have put a smaller brake value
  // in its place.
  for (engine::WheelCollider* w : car->wheels()) EXPECT_GE(w->brakeTorque, 100000) << w->gameObject().name;

  // Released, the car drives again.
  car->ReleaseBrakes();
  car->stopped = false;
  // The control still holds full throttle, so releasing the brakes and restarting the engine is
  // all it takes to move off.
  t.Seconds(2);
  EXPECT_GT(car->speed, 10.0f);
}

}  // namespace
}  // namespace vehicle_test
