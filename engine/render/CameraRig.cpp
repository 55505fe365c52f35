/*
 * Moves the real camera to the pose of the leading virtual camera. Free-look cameras advance their
 * axes in LateUpdate; the brain's LateUpdate is meant to run after that, picks the highest
 * priority, asks that camera for a pose and writes it to its own transform. When the leader
 * changes, the brain stores its current pose and eases from there over the following frames. The
 * codecs at the top read the JSON form of the axis, orbit and blend settings.
 */
#include "engine/render/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Keys absent from the object leave their fields as they were, so a scene may list just what
// differs; an unknown key is an error, which catches misspellings.
bool ReadAxis(const nlohmann::json& j, CameraAxis& a, FieldContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected an axis object, got " + j.dump());
  for (auto& [k, v] : j.items()) {
    if (k == "inputAxisName") {
      if (!v.is_string()) return ctx.Fail("expected a string for inputAxisName");
      a.inputAxisName = v.get<std::string>();
    } else if (k == "wrap") {
      if (!v.is_boolean()) return ctx.Fail("expected true or false for wrap");
      a.wrap = v.get<bool>();
    } else {
      float* slot = k == "value" ? &a.value : k == "maxSpeed" ? &a.maxSpeed : k == "inputAxisValue" ? &a.inputAxisValue
                  : k == "minValue" ? &a.minValue : k == "maxValue" ? &a.maxValue : nullptr;
      if (!slot) return ctx.Fail("unknown axis field \"" + k + "\"");
      if (!v.is_number()) return ctx.Fail("expected a number for " + k);
      *slot = v.get<float>();
    }
  }
  return true;
}

// Half a cosine wave, flat at both ends: 0.25 gives about 0.15, 0.5 gives 0.5. The clamp makes a
// last frame that overshoots the blend time land on exactly 1.
float EaseInOut(float t) { return 0.5f - 0.5f * std::cos(3.14159265f * std::clamp(t, 0.0f, 1.0f)); }

}  // namespace

// These specialisations must be declared before any code that would instantiate the codec for
// their types, so they stay above the Reflect functions.
template <>
struct FieldCodec<CameraAxis> {
  static bool Read(const nlohmann::json& j, CameraAxis& v, FieldContext& ctx) { return ReadAxis(j, v, ctx); }
};
template <>
struct FieldCodec<OrbitRig> {
  static bool Read(const nlohmann::json& j, OrbitRig& v, FieldContext& ctx) {
    float f[2];
    if (!ReadFloats(j, f, 2, 2, ctx)) return false;
    // Height comes first, then radius.
    v = {f[0], f[1]};
    return true;
  }
};
template <>
struct FieldCodec<CameraBlend> {
  static bool Read(const nlohmann::json& j, CameraBlend& v, FieldContext& ctx) {
    if (!j.is_object() || !j.contains("style") || !j["style"].is_number_integer() ||
        (j.contains("time") && !j["time"].is_number()))
      return ctx.Fail("expected {\"style\": 0 cut | 1 ease in-out, \"time\": seconds}, got " + j.dump());
    int s = j["style"].get<int>();
    if (s < 0 || s > 1) return ctx.Fail("blend style must be 0 (cut) or 1 (ease in-out)");
    v.style = static_cast<CameraBlendStyle>(s);
    // A missing time means 2 seconds, the same default as in CameraBlend; keep the two equal.
    v.time = j.value("time", 2.0f);
    return true;
  }
};

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
  t.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

// The position is settled first because the look direction is measured from it. A lookAt target
// closer than 1e-4 gives no usable direction, so the rotation chosen before it stands.
void VirtualCamera::ComputePose(Vec3& position, Quat& rotation) {
  Transform* f = follow.get();
  position = f ? f->TransformPoint(followOffset) : transform().position();
  rotation = f ? f->rotation() : transform().rotation();
  if (Transform* l = lookAt.get()) {
    Vec3 d = l->position() - position;
    if (d.Magnitude() > 1e-4f) rotation = Quat::LookRotation(d.Normalized());
  }
}

void CameraAxis::Update(float dt) {
  // A NaN or infinite input counts as no input, so it can't spoil value, which carries over from
  // frame to frame.
  float in = std::isfinite(inputAxisValue) ? inputAxisValue : 0;
  value += in * maxSpeed * dt;
  if (!std::isfinite(value)) value = minValue;
  float span = maxValue - minValue;
  if (wrap && span > 0) {
    // fmod keeps the sign of its first operand, so a negative remainder is lifted by one span: in
    // 0..360, -30 becomes 330 and 370 becomes 10.
    value = std::fmod(value - minValue, span);
    if (value < 0) value += span;
    value += minValue;
  } else {
    // Wrapping axes with a zero span come here too, which avoids fmod by zero. std::clamp requires
    // minValue <= maxValue.
    value = std::clamp(value, minValue, maxValue);
  }
}

void FreeLookCamera::Reflect(TypeBuilder<FreeLookCamera>& t) {
  // The base camera's fields, listed again so scene tools see them on this type too.
  t.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("xAxis", &FreeLookCamera::xAxis)
      .Field("yAxis", &FreeLookCamera::yAxis)
      .Field("topRig", &FreeLookCamera::topRig)
      .Field("middleRig", &FreeLookCamera::middleRig)
      .Field("bottomRig", &FreeLookCamera::bottomRig)
      .Field("unscaledTime", &FreeLookCamera::unscaledTime);
}

void FreeLookCamera::LateUpdate() {
  float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  xAxis.Update(dt);
  yAxis.Update(dt);
}

void FreeLookCamera::ComputePose(Vec3& position, Quat& rotation) {
  Transform* f = follow.get();
  if (!f) {
    VirtualCamera::ComputePose(position, rotation);
    return;
  }
  float y = std::clamp(yAxis.value, 0.0f, 1.0f);
  // The Y axis blends two neighbouring rigs: y = 0.75 lies halfway from middle to top, so the
  // default rigs give height 4.25 and radius 6. At y = 0.5 both halves meet at the middle rig, so
  // the orbit has no jump there.
  const OrbitRig& a = y < 0.5f ? bottomRig : middleRig;
  const OrbitRig& b = y < 0.5f ? middleRig : topRig;
  float k = y < 0.5f ? y * 2 : (y - 0.5f) * 2;
  float h = a.height + (b.height - a.height) * k, r = a.radius + (b.radius - a.radius) * k;
  Vec3 fwd = f->forward();
  // Just the horizontal part of the target's forward vector counts, so the orbit stays level when
  // the target pitches or rolls.
  float heading = std::atan2(fwd.x, fwd.z) * 57.2957795f;
  Quat about = Quat::Euler(0, heading + xAxis.value, 0);
  Vec3 target = f->position();
  position = target + about * Vec3{0, h, -r};
  Transform* l = lookAt.get();
  Vec3 at = l ? l->position() : target;
  Vec3 d = at - position;
  rotation = d.Magnitude() > 1e-4f ? Quat::LookRotation(d.Normalized()) : about;
}

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& t) { t.Field("defaultBlend", &CameraBrain::defaultBlend); }

VirtualCamera* CameraBrain::HighestPriority() {
  VirtualCamera* best = nullptr;
  // The strict comparison keeps the first camera found on a tie.
  for (VirtualCamera* c : FindObjectsOfType<VirtualCamera>(false))
    if (c->isActiveAndEnabled() && (!best || c->priority > best->priority)) best = c;
  return best;
}

void CameraBrain::LateUpdate() {
  VirtualCamera* want = HighestPriority();
  if (!want) return;
  Vec3 pos;
  Quat rot;
  want->ComputePose(pos, rot);
  if (want != live_.get()) {
    // The first placement cuts, since there is no earlier pose worth easing from; so does a switch
    // when live_ no longer refers to a camera.
    bool blend = placed_ && live_ && defaultBlend.style == CameraBlendStyle::EaseInOut && defaultBlend.time > 0;
    // Starting from the real camera's present pose lets a switch in mid-blend carry on from the
    // in-between view without a jump.
    fromPos_ = transform().position();
    fromRot_ = transform().rotation();
    live_ = Ref<VirtualCamera>(want);
    blendTime_ = 0;
    blendTotal_ = blend ? defaultBlend.time : 0;
  }
  if (isBlending()) {
    // Blends run on real time: a camera move during a paused cut-scene still finishes.
    blendTime_ += Time::unscaledDeltaTime();
    // isBlending() has ensured that blendTotal_ is above zero. The end pose is computed afresh
    // each frame, so the blend follows a moving camera and joins it at k = 1.
    float k = EaseInOut(blendTime_ / blendTotal_);
    pos = Vec3::Lerp(fromPos_, pos, k);
    rot = Quat::Slerp(fromRot_, rot, k);
  }
  transform().SetPositionAndRotation(pos, rot);
  if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = want->fieldOfView;
  placed_ = true;
}

}  // namespace engine
