// The one input a vehicle reads. Touch controls, AI, scripts and replays all drive a car by writing
// this struct; the drive model reads it once per physics step.
#pragma once

namespace engine {

struct VehicleControl {
  float steer = 0;     // -1 full left .. 1 full right
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1; reverses once the car has stopped and reversing is allowed
  bool handbrake = false;

  bool operator==(const VehicleControl&) const = default;
};

}  // namespace engine
