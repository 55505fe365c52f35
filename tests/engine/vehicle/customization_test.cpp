// Garage tuning: camber, suspension distance and suspension target, front and rear, on a car or the
// player's car.
#include <cmath>
#include <functional>
#include <limits>

#include "VehicleTestKit.h"
#include "engine/core/Log.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleCustomization.h"

namespace vehicle_test {
namespace {

using engine::CarController;
using engine::VehicleCustomization;

// A row holds one garage setter with the readers that check it, so the same test body serves the
// six setters and a new one needs only a new row.
struct SetterCase {
  const char* name;
  bool (*set)(CarController&, float);
  std::function<float(CarController&)> frontOrLeft;  // the value the setter writes
  std::function<float(CarController&)> untouched;    // the other end of the car
  // Decides the outcome of the last step, where -3 is set: true for camber, which may tilt either
  // way, false for suspension distance and target, which refuse it.
  bool negativeAllowed;
};

class SetterTest : public VehicleTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterTest, AcceptsZeroAndRefusesBadValues) {
  const SetterCase& c = GetParam();
  CarController* car = MakeCar();
  // Read before the first write, so the comparison further down shows whether a setter for one end
  // spilled over to the other.
  float other = c.untouched(*car);

  EXPECT_TRUE(c.set(*car, 0.2f));
  EXPECT_FLOAT_EQ(c.frontOrLeft(*car), 0.2f);
  EXPECT_TRUE(c.set(*car, 0));  // 0 is a value, not "unset"
  EXPECT_FLOAT_EQ(c.frontOrLeft(*car), 0);
  EXPECT_FLOAT_EQ(c.untouched(*car), other);

  // Emptied here so that the count of one below belongs to the NaN call alone.
  engine::Log::ClearCaptured();
  EXPECT_FALSE(c.set(*car, std::numeric_limits<float>::quiet_NaN()));
  // The refused call must leave the 0 of the last accepted one. A stored NaN would fail here too,
  // since NaN compares equal to nothing.
  EXPECT_FLOAT_EQ(c.frontOrLeft(*car), 0);
  EXPECT_EQ(engine::Log::Captured().size(), 1u);

  // The flag itself is the expected return value. The car still holds 0 at this point, so an
  // accepted call reads back as -3 and a refused one as 0.
  EXPECT_EQ(c.set(*car, -3), c.negativeAllowed);
  EXPECT_FLOAT_EQ(c.frontOrLeft(*car), c.negativeAllowed ? -3.0f : 0.0f);
}

float FrontCamber(CarController& c) { return c.frontCamber; }
float RearCamber(CarController& c) { return c.rearCamber; }
// The travel and target readers look at a single wheel of their axle: travel at front right and
// rear left, targets at front left and rear right.
float FrontTravel(CarController& c) { return c.frontRightWheel->suspensionDistance; }
float RearTravel(CarController& c) { return c.rearLeftWheel->suspensionDistance; }
float FrontTarget(CarController& c) { return c.frontLeftWheel->suspensionSpring.targetPosition; }
float RearTarget(CarController& c) { return c.rearRightWheel->suspensionSpring.targetPosition; }

// Front and rear rows mirror each other: what one writes is the other's untouched end. The setters
// are overloaded with and without a car, and the function pointer type in SetterCase picks the one
// that takes a car. The names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetterTest,
    ::testing::Values(SetterCase{"FrontCamber", &VehicleCustomization::SetFrontCamber, FrontCamber, RearCamber, true},
                      SetterCase{"RearCamber", &VehicleCustomization::SetRearCamber, RearCamber, FrontCamber, true},
                      SetterCase{"FrontSuspension", &VehicleCustomization::SetFrontSuspensionDistance, FrontTravel,
                                 RearTravel, false},
                      SetterCase{"RearSuspension", &VehicleCustomization::SetRearSuspensionDistance, RearTravel,
                                 FrontTravel, false},
                      SetterCase{"FrontTarget", &VehicleCustomization::SetFrontSuspensionTarget, FrontTarget,
                                 RearTarget, false},
                      SetterCase{"RearTarget", &VehicleCustomization::SetRearSuspensionTarget, RearTarget,
                                 FrontTarget, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Settings reach these setters from the stored file: a value beyond anything the garage offers is held
// to what a car can have, so the simulation never turns to NaN.
TEST_F(VehicleTest, StoredValuesBeyondAnyCarAreHeldToItsRange) {
  struct Case {
    bool (*set)(CarController&, float);
    float (*get)(CarController&);
    // What the test passes in, and the limit it must read back afterwards: 30 degrees of camber
    // either way, and 1 for suspension distance.
    float value, held;
  };
  // These values are huge but finite, and that is the difference from NaN: a finite excess is held
  // to the limit and accepted, while NaN is refused. 3.4e38f lies just below the largest float,
  // about 3.403e38.
  const Case cases[] = {
      {&VehicleCustomization::SetFrontCamber, FrontCamber, 1e30f, 30},
      {&VehicleCustomization::SetRearCamber, RearCamber, -1e30f, -30},
      {&VehicleCustomization::SetFrontSuspensionDistance, FrontTravel, 1e30f, 1},
      {&VehicleCustomization::SetRearSuspensionDistance, RearTravel, 3.4e38f, 1},
  };
  // One car takes the four rows in turn, so the extreme settings are in force together when the
  // simulation runs after the loop.
  CarController* car = MakeCar();
  for (const Case& c : cases) {
    engine::Log::ClearCaptured();
    // A held value still counts as success. The caller learns of the change only from the "out of
    // range" message, one per call.
    EXPECT_TRUE(c.set(*car, c.value));
    EXPECT_FLOAT_EQ(c.get(*car), c.held);
    EXPECT_EQ(engine::Log::Count("out of range"), 1u);
  }
  // Reading the fields back is not enough: two seconds' worth of frames at 60 per second let a bad
  // spring or wheel angle work its way into the body's position, where NaN or infinity would show.
  t.Frames(120);
  const engine::Vec3 p = car->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(VehicleTest, PlayerVariantsNeedAPlayerVehicle) {
  CarController* car = MakeCar();
  engine::Log::ClearCaptured();
  // The overloads without a car act on the registered player vehicle. None is set yet, so the call
  // must fail and say why.
  EXPECT_FALSE(VehicleCustomization::SetFrontSuspensionDistance(0.1f));
  EXPECT_TRUE(engine::Log::Contains("there is no player vehicle"));

  // From here the same kind of call finds a car. Zero camber and zero distance are among the
  // values, so 0 must not be taken for a missing setting on this path either.
  engine::PlayerVehicle::Set(car);
  EXPECT_TRUE(VehicleCustomization::SetFrontCamber(0));
  EXPECT_TRUE(VehicleCustomization::SetRearCamber(-2));
  EXPECT_TRUE(VehicleCustomization::SetFrontSuspensionDistance(0));
  EXPECT_TRUE(VehicleCustomization::SetRearSuspensionDistance(0.15f));
  EXPECT_FLOAT_EQ(car->rearCamber, -2);
  // Both front wheels are read, which shows that one call writes the pair.
  EXPECT_FLOAT_EQ(car->frontLeftWheel->suspensionDistance, 0);
  EXPECT_FLOAT_EQ(car->frontRightWheel->suspensionDistance, 0);
  EXPECT_FLOAT_EQ(car->rearRightWheel->suspensionDistance, 0.15f);
}

TEST_F(VehicleTest, SuspensionTargetsStayWithinTheTravel) {
  CarController* car = MakeCar();
  // 1 is the upper end of the target's range and belongs to it; the 1.01 below is already outside.
  EXPECT_TRUE(VehicleCustomization::SetAllSuspensionTargets(*car, 1));
  for (engine::WheelCollider* w : car->wheels()) EXPECT_FLOAT_EQ(w->suspensionSpring.targetPosition, 1);

  engine::Log::ClearCaptured();
  // A target beyond 1 is refused, unlike an excess distance, which is held to its limit. The loop
  // below shows that the refusal leaves the four wheels at their old 1.
  EXPECT_FALSE(VehicleCustomization::SetAllSuspensionTargets(*car, 1.5f));
  EXPECT_FALSE(VehicleCustomization::SetFrontSuspensionTarget(*car, 1.01f));
  // Two refused calls give two messages, so the call for all wheels reports once and not once per
  // axle or wheel.
  EXPECT_EQ(engine::Log::Captured().size(), 2u);
  for (engine::WheelCollider* w : car->wheels()) EXPECT_FLOAT_EQ(w->suspensionSpring.targetPosition, 1);

  EXPECT_FALSE(VehicleCustomization::SetRearSuspensionTarget(0.4f));  // no player vehicle yet
  engine::PlayerVehicle::Set(car);
  EXPECT_TRUE(VehicleCustomization::SetRearSuspensionTarget(0.4f));
  EXPECT_TRUE(VehicleCustomization::SetFrontSuspensionTarget(0.6f));
  // Comes last on purpose: it must replace both the 0.4 at the rear and the 0.6 at the front, so
  // 0.3 at either end can only stem from this call.
  EXPECT_TRUE(VehicleCustomization::SetAllSuspensionTargets(0.3f));
  EXPECT_FLOAT_EQ(car->rearLeftWheel->suspensionSpring.targetPosition, 0.3f);
  EXPECT_FLOAT_EQ(car->frontRightWheel->suspensionSpring.targetPosition, 0.3f);
}

TEST_F(VehicleTest, CamberTiltsTheWheelMeshes) {
  CarController* car = MakeCar();
  engine::GameObject* left = t.engine.CreateGameObject("FLMesh");
  engine::GameObject* right = t.engine.CreateGameObject("FRMesh");
  // The meshes are free objects and not children of the car, so any tilt they show was given to
  // them through these references.
  car->frontLeftMesh = &left->transform();
  car->frontRightMesh = &right->transform();
  VehicleCustomization::SetFrontCamber(*car, 10);
  // The meshes are read only after a few frames, which give the car time to pose them with the new
  // camber.
  t.Frames(3);
  // Mirrored on the two sides: the axles tilt by the same angle, one up and one down.
  engine::Vec3 la = left->transform().right(), ra = right->transform().right();
  // A unit vector tilted by 10 degrees has a height of sin(10°), about 0.174. The absolute value
  // leaves open which side points up, and the next check demands opposite signs. The tolerance of
  // 0.02 is a little over one degree.
  EXPECT_NEAR(std::fabs(la.y), std::sin(10 * engine::kDeg2Rad), 0.02f);
  EXPECT_NEAR(la.y, -ra.y, 0.02f);
}

}  // namespace
}  // namespace vehicle_test
