/*
 * Checks tuning values and writes them to a car: camber to the controller's own fields, suspension
 * settings to the wheel colliders of an axle. Each setter checks its value first, so a refusal
 * returns false with the car unchanged. Camber and distance that pass are then clamped to what the
 * simulation can bear. The overloads without a car look up the player vehicle and forward to the
 * ones that take it.
 */
#include "engine/vehicle/VehicleCustomization.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"

namespace engine {

namespace {

// The finite test is needed besides the sign test, because NaN < 0 is false and would let NaN
// through.
bool Valid(const char* what, float value, bool allowNegative) {
  if (!std::isfinite(value) || (!allowNegative && value < 0)) {
    Log::Error("Vehicle {}: {} is not a valid value", what, value);
    return false;
  }
  return true;
}

// Stored values reach these setters: far beyond what the garage offers (a suspension of 1e30) the
// simulation turns to NaN, so they are held to what a car can have.
constexpr float kMaxCamberDegrees = 30;
constexpr float kMaxSuspensionDistance = 1;

float Held(const char* what, float value, float lo, float hi) {
  // NaN fails both comparisons and clamping cannot repair it, so callers run Valid first. A camber
  // of 45 is logged and becomes 30, and -45 becomes -30.
  if (value >= lo && value <= hi) return value;
  const float held = std::clamp(value, lo, hi);
  Log::Warning("Vehicle {}: {} is out of range ({} to {}); using {}", what, value, lo, hi, held);
  return held;
}

// An absent wheel is skipped, and the result is true even when both are absent: it says the value
// was accepted, not that a wheel took it.
bool SetSuspension(const Ref<WheelCollider>& left, const Ref<WheelCollider>& right, float distance) {
  if (left) left->SetSuspensionDistance(distance);
  if (right) right->SetSuspensionDistance(distance);
  return true;
}

// Targets are refused rather than clamped: 1.2 logs an error and the springs keep their old rest
// point, while exactly 0 and exactly 1 pass.
bool ValidTarget(const char* what, float position) {
  if (!std::isfinite(position) || position < 0 || position > 1) {
    Log::Error("Vehicle {}: {} is not a valid value (0 to 1)", what, position);
    return false;
  }
  return true;
}

// Changes only the target position within each spring, so the rest of the spring's settings are
// kept. Callers have already checked the range.
void SetTarget(const Ref<WheelCollider>& left, const Ref<WheelCollider>& right, float position) {
  if (left) left->suspensionSpring.targetPosition = position;
  if (right) right->suspensionSpring.targetPosition = position;
}

// Logs the missing car under the name of the setting, so callers only have to test the pointer.
CarController* Player(const char* what) {
  CarController* car = PlayerVehicle::Get();
  if (!car) Log::Error("Vehicle {}: there is no player vehicle", what);
  return car;
}

}  // namespace

bool VehicleCustomization::SetFrontCamber(CarController& car, float degrees) {
  if (!Valid("front camber", degrees, true)) return false;
  // Camber may lean either way, so the limits run from -30 to 30.
  car.frontCamber = Held("front camber", degrees, -kMaxCamberDegrees, kMaxCamberDegrees);
  return true;
}

bool VehicleCustomization::SetRearCamber(CarController& car, float degrees) {
  if (!Valid("rear camber", degrees, true)) return false;
  car.rearCamber = Held("rear camber", degrees, -kMaxCamberDegrees, kMaxCamberDegrees);
  return true;
}

bool VehicleCustomization::SetFrontSuspensionDistance(CarController& car, float distance) {
  if (!Valid("front suspension distance", distance, false)) return false;
  // A distance of 2.5 is cut to 1 with a warning here, while -0.1 has already been refused above.
  return SetSuspension(car.frontLeftWheel, car.frontRightWheel,
                       Held("front suspension distance", distance, 0, kMaxSuspensionDistance));
}

bool VehicleCustomization::SetRearSuspensionDistance(CarController& car, float distance) {
  if (!Valid("rear suspension distance", distance, false)) return false;
  return SetSuspension(car.rearLeftWheel, car.rearRightWheel,
                       Held("rear suspension distance", distance, 0, kMaxSuspensionDistance));
}

bool VehicleCustomization::SetFrontSuspensionTarget(CarController& car, float position) {
  if (!ValidTarget("front suspension target", position)) return false;
  SetTarget(car.frontLeftWheel, car.frontRightWheel, position);
  return true;
}

bool VehicleCustomization::SetRearSuspensionTarget(CarController& car, float position) {
  if (!ValidTarget("rear suspension target", position)) return false;
  SetTarget(car.rearLeftWheel, car.rearRightWheel, position);
  return true;
}

bool VehicleCustomization::SetAllSuspensionTargets(CarController& car, float position) {
  // Checked once before either axle is touched, so a bad value logs one error and cannot leave
  // front and rear set differently.
  if (!ValidTarget("suspension target", position)) return false;
  SetTarget(car.frontLeftWheel, car.frontRightWheel, position);
  SetTarget(car.rearLeftWheel, car.rearRightWheel, position);
  return true;
}

bool VehicleCustomization::SetFrontCamber(float degrees) {
  CarController* car = Player("front camber");
  // Stops at a null car, so the value is then not checked and only the missing car is logged.
  return car && SetFrontCamber(*car, degrees);
}

bool VehicleCustomization::SetRearCamber(float degrees) {
  CarController* car = Player("rear camber");
  return car && SetRearCamber(*car, degrees);
}

bool VehicleCustomization::SetFrontSuspensionDistance(float distance) {
  CarController* car = Player("front suspension distance");
  return car && SetFrontSuspensionDistance(*car, distance);
}

bool VehicleCustomization::SetRearSuspensionDistance(float distance) {
  CarController* car = Player("rear suspension distance");
  return car && SetRearSuspensionDistance(*car, distance);
}

bool VehicleCustomization::SetFrontSuspensionTarget(float position) {
  CarController* car = Player("front suspension target");
  return car && SetFrontSuspensionTarget(*car, position);
}

bool VehicleCustomization::SetRearSuspensionTarget(float position) {
  CarController* car = Player("rear suspension target");
  return car && SetRearSuspensionTarget(*car, position);
}

bool VehicleCustomization::SetAllSuspensionTargets(float position) {
  CarController* car = Player("suspension target");
  return car && SetAllSuspensionTargets(*car, position);
}

}  // namespace engine
