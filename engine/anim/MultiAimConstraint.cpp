/*
 * Turns a part toward a weighted mean of source positions while remembering the pose it would hold
 * without the constraint. Awake records that rest pose, and LateUpdate works from it rather than
 * from last frame's result, so the aim does not build up over frames. The codec at the end reads a
 * source from JSON and fails on unknown keys or wrong types.
 */
#include "engine/anim/MultiAimConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void MultiAimConstraint::Reflect(TypeBuilder<MultiAimConstraint>& t) {
  t.Field("constrainedObject", &MultiAimConstraint::constrainedObject)
      .Field("sources", &MultiAimConstraint::sources)
      .Field("weight", &MultiAimConstraint::weight)
      .Field("maxAngle", &MultiAimConstraint::maxAngle);
}

Transform& MultiAimConstraint::Part() const {
  Transform* t = constrainedObject.get();
  return t ? *t : transform();
}

void MultiAimConstraint::Awake() {
  rest_ = applied_ = Part().localRotation();
  hasRest_ = true;
}

bool MultiAimConstraint::AimPoint(Vec3& point) const {
  Vec3 sum{0, 0, 0};
  float total = 0;
  for (const auto& s : sources) {
    Transform* t = s.transform.get();
    // Written as a negation so a NaN weight is skipped along with zero and negative ones.
    if (!t || !(s.weight > 0)) continue;
    sum = sum + t->position() * s.weight;
    total += s.weight;
  }
  if (total <= 0) return false;
  // Weights need not add up to 1: sources at x=0 with weight 1 and x=4 with weight 3 give 12 / 4 =
  // 3.
  point = sum * (1.0f / total);
  return true;
}

void MultiAimConstraint::LateUpdate() {
  Transform& part = Part();
  // A pose set by someone else since our last write is the new rest pose.
  if (!hasRest_ || Quat::Angle(part.localRotation(), applied_) > 0.01f) rest_ = part.localRotation();
  hasRest_ = true;
  // clamp would pass NaN through, so a weight that is not finite counts as 0.
  float w = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
  Vec3 point;
  Quat parentRot = part.parent() ? part.parent()->rotation() : Quat::identity();
  Quat restWorld = parentRot * rest_;
  Quat result = restWorld;
  if (w > 0 && AimPoint(point)) {
    Vec3 dir = point - part.position();
    // A point on top of the part gives no direction to normalize, so the rest pose stands.
    if (dir.Magnitude() > 1e-5f) {
      Quat look = Quat::LookRotation(dir.Normalized(), restWorld * Vec3::up());
      float angle = Quat::Angle(restWorld, look);
      // Cuts the turn to the limit: at 120 degrees with maxAngle 90 the slerp stops at 0.75 of the
      // way. A negative limit counts as 0.
      if (angle > maxAngle && angle > 0) look = Quat::Slerp(restWorld, look, std::max(0.0f, maxAngle) / angle);
      result = Quat::Slerp(restWorld, look, w);
    }
  }
  // Written even with nothing to aim at, which brings the part back to rest. The local rotation is
  // then read back for the next frame's check for a pose set elsewhere.
  part.SetRotation(result);
  applied_ = part.localRotation();
}

bool FieldCodec<AimSource>::Read(const nlohmann::json& j, AimSource& v, FieldContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected {\"transform\", \"weight\"}, got " + j.dump());
  for (auto& [key, value] : j.items()) {
    if (key == "transform") {
      if (!FieldCodec<Ref<Transform>>::Read(value, v.transform, ctx)) return false;
    } else if (key == "weight") {
      if (!value.is_number()) return ctx.Fail("expected a number for \"weight\"");
      v.weight = value.get<float>();
    } else {
      return ctx.Fail("unknown aim source field \"" + key + "\"");
    }
  }
  return true;
}

}  // namespace engine
