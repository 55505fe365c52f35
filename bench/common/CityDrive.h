// A driver for the city benchmarks: steers a car along the roads of "Play2" round the ring of
// crossings 300 m from the centre, first along its own road to the ring, then corner to corner.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/CarController.h"

namespace bench {

class CityRoute {
 public:
  // From where the car stands and which way (along z) it faces.
  CityRoute(engine::Vec3 start, bool facingPlusZ) {
    float heading = facingPlusZ ? 1.0f : -1.0f;
    float roadX = std::round(start.x / 100) * 100;
    float cornerX = roadX >= 0 ? kRing : -kRing;
    lead_ = {{roadX, 0, heading * kRing}, {cornerX, 0, heading * kRing}};
    while (kCorners[at_].x != cornerX || kCorners[at_].z != heading * kRing) ++at_;
    // Turn off the road the car came along, never back onto it.
    bool cameAlongX = roadX == cornerX;
    bool forwardSharesX = kCorners[(at_ + 1) % 4].x == cornerX;
    step_ = forwardSharesX != cameAlongX ? 1 : 3;
  }

  // The point to head for from here; moves on once the car is within 4 m of it.
  engine::Vec3 Target(engine::Vec3 here) {
    engine::Vec3 t = next_ < lead_.size() ? lead_[next_] : kCorners[at_];
    if (std::hypot(here.x - t.x, here.z - t.z) < 4) {
      if (next_ < lead_.size()) ++next_;
      else at_ = (at_ + step_) % 4;
    }
    return t;
  }

 private:
  static constexpr float kRing = 300;
  static constexpr engine::Vec3 kCorners[4] = {{kRing, 0, kRing}, {kRing, 0, -kRing}, {-kRing, 0, -kRing}, {-kRing, 0, kRing}};
  std::vector<engine::Vec3> lead_;
  size_t next_ = 0;
  int at_ = 0, step_ = 1;
};

// A driver's controls towards a point: aim at it, ease off near it and in sharp turns.
struct Steering {
  float steer = 0, throttle = 0, brake = 0;
};
// `local` is the target in the car's frame, `distance` flat metres to it, `kmh` the car's speed.
inline Steering SteerTowards(engine::Vec3 local, float distance, float kmh) {
  Steering c;
  float angle = std::atan2(local.x, local.z) * engine::kRad2Deg;
  c.steer = std::clamp(angle / 30.0f, -1.0f, 1.0f);
  float wanted = std::min(45.0f, 8.0f + distance * 2.0f);
  if (std::fabs(angle) > 45.0f) wanted = std::min(wanted, 15.0f);
  if (kmh < wanted) c.throttle = 1;
  else if (kmh > wanted + 8.0f) c.brake = 1;
  return c;
}

// Sets the car's controls for heading to `target`.
inline void Steer(engine::CarController& car, engine::Vec3 target) {
  engine::Vec3 p = car.transform().position();
  Steering s = SteerTowards(car.transform().InverseTransformPoint(target), std::hypot(p.x - target.x, p.z - target.z),
                            car.speed);
  car.control = engine::VehicleControl{};
  car.control.steer = s.steer;
  car.control.throttle = s.throttle;
  car.control.brake = s.brake;
}

}  // namespace bench
