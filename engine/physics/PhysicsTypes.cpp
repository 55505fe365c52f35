/*
 * Ties each physics component class to the name string beside it with one RegisterComponent call
 * apiece; it keeps no state here, and a component class without such a line gets no name from this
 * function.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
  RegisterComponent<Rigidbody>("Rigidbody");
  RegisterComponent<BoxCollider>("BoxCollider");
  RegisterComponent<SphereCollider>("SphereCollider");
  RegisterComponent<CapsuleCollider>("CapsuleCollider");
  RegisterComponent<HeightFieldCollider>("HeightFieldCollider");
  RegisterComponent<WheelCollider>("WheelCollider");
}

}  // namespace engine
