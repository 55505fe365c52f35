// A wheel on a child (or the object) of a Rigidbody. All wheels of one body drive one raycast
// vehicle: each wheel casts down along the body's up axis from its center (the top of the
// suspension travel) by suspensionDistance + radius. Motor and brake torques are kept until
// written again. A wheel is not a collision shape: rays and contacts do not see it.
// A wheel with little or no travel (under 0.1 m) stands stiff, nearly rigid, at its rest point.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

struct JointSpring {
  float spring = 35000;        // N/m
  float damper = 4500;         // N·s/m
  float targetPosition = 0.5f; // rest point along the travel: 0 fully extended, 1 fully compressed
};

template <>
struct FieldCodec<JointSpring> {
  static bool Read(const nlohmann::json& j, JointSpring& v, FieldContext& ctx);
};

class WheelCollider : public Collider {
 public:
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float mass = 20;
  JointSpring suspensionSpring;  // scene field "suspensionSpring": {"spring", "damper", "targetPosition"}
  float forwardStiffness = 1;    // scales the grip along the wheel
  float sidewaysStiffness = 1;   // scales the grip across the wheel

  float motorTorque = 0;  // N·m, positive drives forward
  float brakeTorque = 0;  // N·m, >= 0
  float steerAngle = 0;   // degrees about the body's up axis, positive turns right

  static void Reflect(TypeBuilder<WheelCollider>& t);

  void SetSuspensionDistance(float distance) { suspensionDistance = distance; }

  // Revolutions per minute, positive rolling forward.
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // World pose of the wheel: suspension, steering and spin applied.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  // False (hit untouched) when not touching the ground.
  bool GetGroundHit(WheelHit& hit) const;

 private:
  friend class physics_detail::World;
  float rpm_ = 0;
  bool grounded_ = false;
  WheelHit hit_;
  bool hasPose_ = false;
  Vec3 posePosition_;
  float spinDegrees_ = 0;
  // As the last step left the wheel. The pose's rotation and the hit's directions and sideways slip are
  // worked out from these only when asked: the same values each time, whatever was written since.
  Quat bodyRotation_;
  float stepSteerAngle_ = 0;
  Vec3 contactVelocity_;  // the body's at the contact point
  Quat SteerRotation() const { return bodyRotation_ * Quat::AngleAxis(stepSteerAngle_, Vec3::up()); }
};

}  // namespace engine
