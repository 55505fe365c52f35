// Counting how many of a vehicle's wheels stand inside a zone: a box centred on the zone's
// object, `size` long along its local axes (the object's scale applies).
#pragma once
#include "engine/core/Math.h"

namespace engine {

class CarController;
class Transform;

int CountWheelsInBox(const CarController& car, const Transform& zone, Vec3 size);

}  // namespace engine
