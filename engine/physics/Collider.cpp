#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
  const uint64_t version = Transform::hierarchyVersion();
  if (attached_.version != version) {
    attached_.body = GetComponentInParent<Rigidbody>();
    attached_.version = version;
  }
  return attached_.body;
}

void Collider::OnEnable() { physics_detail::World::Get().Add(this); }
void Collider::OnDisable() { physics_detail::World::Get().Remove(this); }

}  // namespace engine
