// A box collider; size is the full extent in local space (scaled by the object's scale).
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
