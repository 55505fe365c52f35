#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"

namespace engine {

bool FieldCodec<JointSpring>::Read(const nlohmann::json& j, JointSpring& v, FieldContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected {\"spring\", \"damper\", \"targetPosition\"}, got " + Excerpt(j));
  for (auto& [key, value] : j.items()) {
    // A key left out keeps the value already in v, so {"damper": 100} changes the damper alone.
    float* slot = key == "spring" ? &v.spring : key == "damper" ? &v.damper : key == "targetPosition" ? &v.targetPosition : nullptr;
    if (!slot) return ctx.Fail("unknown suspension spring field \"" + key + "\"");
    if (!value.is_number()) return ctx.Fail("expected a number for \"" + key + "\", got " + std::string(value.type_name()));
    *slot = value.get<float>();
  }
  return true;
}

void WheelCollider::Reflect(TypeBuilder<WheelCollider>& t) {
  t.Field("center", &WheelCollider::center)
      .Field("radius", &WheelCollider::radius)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Field("mass", &WheelCollider::mass)
      .Field("suspensionSpring", &WheelCollider::suspensionSpring)
      .Field("forwardStiffness", &WheelCollider::forwardStiffness)
      .Field("sidewaysStiffness", &WheelCollider::sidewaysStiffness)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque)
      .Field("steerAngle", &WheelCollider::steerAngle);
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  if (hasPose_) {
    position = posePosition_;
    rotation = SteerRotation() * Quat::AngleAxis(spinDegrees_, Vec3::right());
    return;
  }
  // Before the first step: hanging at the rest point of the suspension.
  float rest = suspensionDistance * (1 - Clamp01(suspensionSpring.targetPosition));
  position = transform().TransformPoint(center) - transform().up() * rest;
  rotation = transform().rotation() * Quat::AngleAxis(steerAngle, Vec3::up());
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  const Quat steer = SteerRotation();
  hit.forwardDir = steer * Vec3::forward();
  hit.sidewaysDir = steer * Vec3::right();
  hit.sidewaysSlip = Vec3::Dot(contactVelocity_, hit.sidewaysDir);
  return true;
}

}  // namespace engine
