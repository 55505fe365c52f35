/*
 * Collects what game code asks of a body and leaves it in private fields, where the physics world,
 * a friend of the class, can pick it up. Setters and force calls move nothing themselves, so their
 * order against the next step matters. Enabling and disabling the component adds it to and removes
 * it from the world. Pose queries read the Transform, not a pending move.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("centerOfMass", &Rigidbody::centerOfMass)
      .Field("interpolation", &Rigidbody::interpolation)
      .Field("constraints", &Rigidbody::constraints);
}

void Rigidbody::OnEnable() { physics_detail::World::Get().Add(this); }
void Rigidbody::OnDisable() { physics_detail::World::Get().Remove(this); }

void Rigidbody::SetVelocity(Vec3 v) {
  velocity_ = v;
  // One flag serves both velocities, so setting either marks the pair.
  velocityDirty_ = true;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  angularVelocity_ = w;
  velocityDirty_ = true;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    // Calls add up until the sums are cleared, and each mode has its own sum.
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: acceleration_ += force; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: velocityChange_ += force; break;
  }
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
  // Turned to world space now, so rotating the object afterwards does not redirect the stored
  // push.
  AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: angularAcceleration_ += torque; break;
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularVelocityChange_ += torque; break;
  }
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
  AddTorque(transform().TransformDirection(localTorque), mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
  AddForce(force, mode);
  Vec3 arm = worldPosition - worldCenterOfMass();
  // An arm of (2, 0, 0) and a force of (0, 0, 10) give a torque of (0, -20, 0); a force through
  // the center of mass gives none.
  Vec3 torque = Vec3::Cross(arm, force);
  // Mass-free modes spin the body as an impulse of unit mass would.
  if (mode == ForceMode::Acceleration) AddTorque(torque * mass, ForceMode::Force);
  else if (mode == ForceMode::VelocityChange) AddTorque(torque * mass, ForceMode::Impulse);
  else AddTorque(torque, mode);
}

void Rigidbody::MovePosition(Vec3 position) {
  // A later call replaces the earlier target. The flag is separate because the origin is a valid
  // target too.
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quat rotation) {
  moveRotation_ = rotation;
  hasMoveRotation_ = true;
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

Vec3 Rigidbody::worldCenterOfMass() const {
  // The offset is scaled, then rotated, then moved: (0, 1, 0) under a scale of 2 lies two units
  // along the object's up axis.
  return transform().position() + transform().rotation() * Vec3::Scale(transform().lossyScale(), centerOfMass);
}

// Both requests share one field, so the last call wins; IsSleeping() does not change here.
void Rigidbody::Sleep() { sleepRequest_ = 1; }
void Rigidbody::WakeUp() { sleepRequest_ = -1; }

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  // Uses the stored velocities, so a SetVelocity shows at once but forces still waiting do not.
  return velocity_ + Vec3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

}  // namespace engine
