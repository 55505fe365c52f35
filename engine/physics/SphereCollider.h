// A sphere collider (radius scaled by the largest axis of the object's scale).
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
