// A simulated body: its object's colliders and those of its children (without their own body)
// form one compound shape. The simulation writes the Transform after each step; a Transform moved
// by code teleports the body. Velocities and forces set before the body reaches the world are kept
// and applied at the next step.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
class World;
struct Body;
}  // namespace physics_detail

class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;            // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // moved only by code (Transform, MovePosition/MoveRotation)
  Vec3 centerOfMass;         // local to the object
  int interpolation = 0;     // read from scene files, no effect
  int constraints = RigidbodyConstraints::None;

  static void Reflect(TypeBuilder<Rigidbody>& t);

  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 v);
  // Radians per second, world space.
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 w);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);

  // Pose at the next step: a kinematic body sweeps there (pushing others), a dynamic one jumps.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return sleeping_; }

  // World velocity of a world point moving with the body.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  Vec3 velocity_, angularVelocity_;
  bool velocityDirty_ = false;
  Vec3 force_, torque_;                // world space, cleared after each step
  Vec3 acceleration_, angularAcceleration_;
  Vec3 impulse_, angularImpulse_;      // applied at the next step
  Vec3 velocityChange_, angularVelocityChange_;
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vec3 movePosition_;
  Quat moveRotation_;
  bool sleeping_ = false;
  int sleepRequest_ = 0;  // -1 wake, 1 sleep
};

}  // namespace engine
