// Base of the collision shapes. A collider on an object with a Rigidbody, or below one (without a
// body of its own in between), is part of that body; otherwise it is a static collider that follows
// its Transform. Disabling the component or deactivating the object takes it out of the world.
// Triggers only report overlaps (OnTriggerEnter/Exit), and only when one side has a Rigidbody.
// A collider destroyed, disabled or deactivated while touching sends no exit (as on the phone);
// switched on again while still touching, it gets a new enter.
// Collision layers come from GameObject::layer; a compound body uses its body object's layer for
// contacts, ray masks test each collider's own layer.
// The world follows what changes: a static collider is brought up to date when it (or an ancestor)
// moves, changes parent or is switched on; an edit of its fields or layer alone waits for one of
// those or for Physics::SyncTransforms(). A body's colliders are read at every step.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
class World;
}

class Collider : public Component {
 public:
  Vec3 center;  // local to the object
  bool isTrigger = false;

  // The body this collider is part of, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <typename T>
  static void ReflectBase(TypeBuilder<T>& t) {
    t.Field("center", &T::center).Field("isTrigger", &T::isTrigger);
  }

 private:
  friend class physics_detail::World;
  uint64_t serial_ = 0;  // registration order in the world: keeps callbacks in a stable order
  // attachedRigidbody's last answer, good while no object changed parent or components; a copy
  // starts without one.
  struct Attached {
    Rigidbody* body = nullptr;
    uint64_t version = 0;
    Attached() = default;
    Attached(const Attached&) {}
    Attached& operator=(const Attached&) {
      body = nullptr;
      version = 0;
      return *this;
    }
  };
  mutable Attached attached_;
};

}  // namespace engine
