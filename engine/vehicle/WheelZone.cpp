#include "engine/vehicle/WheelZone.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/vehicle/CarController.h"

namespace engine {

int CountWheelsInBox(const CarController& car, const Transform& zone, Vec3 size) {
  int inside = 0;
  for (WheelCollider* wheel : car.wheels()) {
    Vec3 position;
    Quat rotation;
    wheel->GetWorldPose(position, rotation);
    // InverseTransformPoint takes the scale out; the half extents are in the object's own units.
    Vec3 local = zone.InverseTransformPoint(position);
    if (std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f &&
        std::fabs(local.z) <= size.z * 0.5f)
      ++inside;
  }
  return inside;
}

}  // namespace engine
