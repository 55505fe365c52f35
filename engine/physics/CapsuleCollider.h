// A capsule collider: height is the full length including the caps, along the local axis given
// by direction (0 = X, 1 = Y, 2 = Z).
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
  static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine
