/*
 * Ties a collider's presence in the shared physics world to its enabled state and finds its body
 * through the hierarchy.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { physics_detail::World::Get().Add(this); }
void Collider::OnDisable() { physics_detail::World::Get().Remove(this); }

}  // namespace engine
