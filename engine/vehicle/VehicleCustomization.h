// The garage's tuning applied to a car: camber (degrees of wheel tilt), suspension distance
// (units of spring travel) and suspension target position (the springs' rest point along their
// travel, 0 fully extended to 1 fully compressed), front and rear. 0 is a valid value for each. A
// value that is not a finite number, a negative suspension distance or a target position outside
// 0..1 is refused with one error.
#pragma once

namespace engine {

class CarController;

class VehicleCustomization {
 public:
  static bool SetFrontCamber(CarController& car, float degrees);
  static bool SetRearCamber(CarController& car, float degrees);
  static bool SetFrontSuspensionDistance(CarController& car, float distance);
  static bool SetRearSuspensionDistance(CarController& car, float distance);
  static bool SetFrontSuspensionTarget(CarController& car, float position);
  static bool SetRearSuspensionTarget(CarController& car, float position);
  static bool SetAllSuspensionTargets(CarController& car, float position);

  // The same for the player vehicle; one error when there is none.
  static bool SetFrontCamber(float degrees);
  static bool SetRearCamber(float degrees);
  static bool SetFrontSuspensionDistance(float distance);
  static bool SetRearSuspensionDistance(float distance);
  static bool SetFrontSuspensionTarget(float position);
  static bool SetRearSuspensionTarget(float position);
  static bool SetAllSuspensionTargets(float position);
};

}  // namespace engine
