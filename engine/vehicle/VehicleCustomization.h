// The garage's tuning applied to a car: camber (degrees of wheel tilt) and suspension distance
// (units of spring travel), front and rear. 0 is a valid value for each. A value that is not a
// finite number, or a negative suspension distance, is refused with one error.
#pragma once

namespace engine {

class CarController;

class VehicleCustomization {
 public:
  static bool SetFrontCamber(CarController& car, float degrees);
  static bool SetRearCamber(CarController& car, float degrees);
  static bool SetFrontSuspensionDistance(CarController& car, float distance);
  static bool SetRearSuspensionDistance(CarController& car, float distance);

  // The same for the player vehicle; one error when there is none.
  static bool SetFrontCamber(float degrees);
  static bool SetRearCamber(float degrees);
  static bool SetFrontSuspensionDistance(float distance);
  static bool SetRearSuspensionDistance(float distance);
};

}  // namespace engine
