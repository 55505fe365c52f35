// Which vehicle the player drives, per engine. The follow camera and the touch controls follow it;
// the customisation setters apply to it.
#pragma once

namespace engine {

class CarController;
struct VehicleControl;

class PlayerVehicle {
 public:
  // Null until a car is registered, and again once it is destroyed.
  static CarController* Get();
  // Null clears.
  static void Set(CarController* car);
  // The player car's control, null without a car.
  static VehicleControl* Control();
};

}  // namespace engine
