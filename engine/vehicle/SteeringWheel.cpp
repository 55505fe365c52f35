/*
 * Turns pointer movement into a wheel angle, which is then scaled to -1..1 for steering. A press
 * records the pointer's bearing from the centre and each drag adds the change in bearing to the
 * angle. Update drops the hold once no pointer is down, turns an unheld wheel back and writes the
 * angle to the transform.
 */
#include "engine/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool AnyPointerDown() {
  for (int i = 0, n = Input::touchCount(); i < n; ++i) {
    TouchPhase p = Input::GetTouch(i).phase;
    if (p != TouchPhase::Ended && p != TouchPhase::Canceled) return true;
  }
  return Input::GetMouseButton(0);
}

}  // namespace

float SteeringWheel::input() const {
  if (maximumSteeringAngle <= 0) return 0;
  return std::clamp(angle_ / maximumSteeringAngle, -1.0f, 1.0f);
}

void SteeringWheel::SetAngle(float degrees) {
  if (std::isnan(degrees)) {
    scriptHeld_ = false;
    return;
  }
  scriptHeld_ = true;
  // A negative limit counts as 0, since std::clamp needs its low bound not above its high one.
  float m = std::max(maximumSteeringAngle, 0.0f);
  angle_ = std::clamp(degrees, -m, m);
}

float SteeringWheel::PointerAngle(Vec2 p) const {
  Vec2 c;
  if (const auto* rect = GetComponent<RectTransform>()) {
    Rect r = rect->screenRect();
    c = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // Clockwise from straight up, as a wheel is read.
  return std::atan2(p.x - c.x, p.y - c.y) * kRad2Deg;
}

void SteeringWheel::OnPointerDown(Vec2 p) {
  held_ = true;
  grabAngle_ = PointerAngle(p);
}

void SteeringWheel::OnDrag(Vec2 p) {
  if (!held_) OnPointerDown(p);
  float a = PointerAngle(p);
  // Takes the shorter way round across the half-turn seam: from 170 to -170 is -340, plus 540 is
  // 200, less 180 is a turn of +20.
  float d = std::fmod(a - grabAngle_ + 540.0f, 360.0f) - 180.0f;
  grabAngle_ = a;
  float m = std::max(maximumSteeringAngle, 0.0f);
  angle_ = std::clamp(angle_ + d, -m, m);
}

void SteeringWheel::OnDisable() {
  held_ = false;
  angle_ = 0;
}

void SteeringWheel::Update() {
  if (held_ && !AnyPointerDown()) held_ = false;
  if (!isHeld()) {
    float step = std::max(releaseSpeed, 0.0f) * Time::deltaTime();
    // Lands exactly on 0 when no more than one step remains, so the wheel cannot swing past the
    // middle.
    angle_ = std::fabs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
  }
  transform().SetLocalRotation(Quat::Euler(0, 0, -angle_));
}

}  // namespace engine
