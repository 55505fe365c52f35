// The transform tweens of Tweens.h. Every getter and setter goes through a Ref, so a tween whose
// transform is gone writes nothing even before the engine kills it.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenValue.h"

namespace engine {

namespace {

using tween_detail::MakeValueTween;

// The target ties the tween to the transform: Tween::Step drops it once the transform is gone, and
// KillTweensOf can find it.
TweenRef AddOn(Transform& t, std::shared_ptr<Tween> tween) {
  tween->SetTarget(&t);
  return Tweens::Add(std::move(tween));
}

// The accessors are template arguments, so one body serves world position, local position and
// scale. With relative set, `to` is an offset added to the value read at the start.
template <Vec3 (Transform::*Get)() const, void (Transform::*Set)(Vec3)>
TweenRef Vec3Tween(Transform& t, Vec3 to, float duration, bool relative) {
  Ref<Transform> ref(t);
  auto get = [ref]() { return ref ? (ref.get()->*Get)() : Vec3{}; };
  auto set = [ref](Vec3 v) {
    if (ref) (ref.get()->*Set)(v);
  };
  return AddOn(t, MakeValueTween<Vec3>(get, set, to, duration, relative));
}

// Extends the slerp beyond its ends. For rotations 90 degrees apart about one axis, th is 45
// degrees; at t = 1.1 the weights are about -0.11 and 1.08, which gives 99 degrees.
Quat SlerpUnclamped(Quat a, Quat b, float t) {
  // Overshooting eases (OutBack) swing past the end rotation instead of stopping at it.
  if (t >= 0 && t <= 1) return Quat::Slerp(a, b, t);
  float d = Quat::Dot(a, b);
  // A quaternion and its negation are the same rotation. Flipping one takes the shorter arc and
  // keeps d at zero or above.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(th) approaches zero and the division below would lose
  // precision, so a normalised straight-line mix is used.
  if (d > 0.9995f) return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

template <Quat (Transform::*Get)() const, void (Transform::*Set)(Quat)>
TweenRef RotationTween(Transform& t, Vec3 toEuler, float duration, RotateMode mode) {
  Ref<Transform> ref(t);
  struct Span {
    Quat start, end;
    Vec3 startEuler;
  };
  // Shared between the two closures: capture fills in the start when the tween begins, and apply
  // reads it each frame.
  auto span = std::make_shared<Span>();
  span->end = Quat::Euler(toEuler);
  auto capture = [ref, span] {
    if (!ref) return;
    span->start = (ref.get()->*Get)();
    // A quaternion keeps no count of full turns, so a start beyond 360 degrees is not remembered
    // as such.
    span->startEuler = span->start.EulerAngles();
  };
  // Fast ignores step, so Incremental loops repeat the same arc. The other mode adds it: from 0 to
  // 720 degrees, at = 0.25 gives 180 in the first loop and 900 in the second.
  auto apply = [ref, span, toEuler, mode](float at, int step) {
    if (!ref) return;
    if (mode == RotateMode::Fast) {
      (ref.get()->*Set)(at == 1 ? span->end : SlerpUnclamped(span->start, span->end, at));
    } else {
      Vec3 e = tween_detail::Mix(span->startEuler, toEuler, static_cast<float>(step) + at);
      (ref.get()->*Set)(Quat::Euler(e));
    }
  };
  return AddOn(t, std::make_shared<Tween>(duration, std::move(capture), std::move(apply)));
}

}  // namespace

TweenRef Tweens::Move(Transform& t, Vec3 to, float duration) {
  return Vec3Tween<&Transform::position, &Transform::SetPosition>(t, to, duration, false);
}
TweenRef Tweens::LocalMove(Transform& t, Vec3 to, float duration) {
  return Vec3Tween<&Transform::localPosition, &Transform::SetLocalPosition>(t, to, duration, false);
}
TweenRef Tweens::MoveBy(Transform& t, Vec3 by, float duration) {
  return Vec3Tween<&Transform::position, &Transform::SetPosition>(t, by, duration, true);
}
TweenRef Tweens::LocalMoveBy(Transform& t, Vec3 by, float duration) {
  return Vec3Tween<&Transform::localPosition, &Transform::SetLocalPosition>(t, by, duration, true);
}
TweenRef Tweens::ScaleTo(Transform& t, Vec3 to, float duration) {
  return Vec3Tween<&Transform::localScale, &Transform::SetLocalScale>(t, to, duration, false);
}

TweenRef Tweens::PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  Ref<Transform> ref(t);
  auto start = std::make_shared<Vec3>();
  // At least one swing, so a zero or negative vibrato still punches once.
  float swings = static_cast<float>(std::max(vibrato, 1));
  float back = std::isfinite(elasticity) ? Clamp01(elasticity) : 1.0f;
  auto capture = [ref, start] {
    if (ref) *start = ref->localScale();
  };
  auto apply = [ref, start, punch, swings, back](float at, int) {
    if (!ref) return;
    if (at <= 0 || at >= 1) {
      ref->SetLocalScale(*start);
      return;
    }
    // Half a sine wave per swing, fading out linearly; swings back past the start are damped.
    float wave = std::sin(at * swings * kPi);
    // With 10 swings and a punch of 0.5, at = 0.05 is the first peak and adds 0.5 * 0.95 = 0.475.
    // At 0.15 the wave is -1; an elasticity of 0.5 halves it, so the scale goes 0.2125 below the
    // start.
    if (wave < 0) wave *= back;
    ref->SetLocalScale(*start + punch * (wave * (1 - at)));
  };
  auto tween = std::make_shared<Tween>(duration, std::move(capture), std::move(apply));
  // A tween defaults to OutQuad, which would crowd the swings into the beginning. Linear spaces
  // them evenly.
  tween->SetEase(Ease::Linear);
  return AddOn(t, std::move(tween));
}

TweenRef Tweens::Rotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode) {
  return RotationTween<&Transform::rotation, &Transform::SetRotation>(t, toEuler, duration, mode);
}
TweenRef Tweens::LocalRotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode) {
  return RotationTween<&Transform::localRotation, &Transform::SetLocalRotation>(t, toEuler, duration, mode);
}

TweenRef Tweens::Path(Transform& t, std::vector<Vec3> points, float duration, bool orientToPath) {
  if (points.empty()) Log::Error("Tween path on '{}' has no points: it stays where it is", t.gameObject().name);
  Ref<Transform> ref(t);
  struct Course {
    std::vector<Vec3> points;  // the start position first
    std::vector<float> at;     // distance from the start to each point
  };
  auto course = std::make_shared<Course>();
  // The start position is read here, after any delay, and put in front of the given points. Both
  // lists therefore have the same length, and at[0] is 0.
  auto capture = [ref, course, points = std::move(points)] {
    course->points.clear();
    course->points.push_back(ref ? ref->position() : Vec3{});
    course->points.insert(course->points.end(), points.begin(), points.end());
    course->at.assign(1, 0.0f);
    for (size_t i = 1; i < course->points.size(); ++i)
      course->at.push_back(course->at.back() + Vec3::Distance(course->points[i - 1], course->points[i]));
  };
  auto apply = [ref, course, orientToPath](float at, int) {
    if (!ref || course->points.empty()) return;
    const auto& p = course->points;
    float total = course->at.back();
    // Covers the end, an overshooting ease, and a course of no length, which also avoids dividing
    // by a zero total. With no points given, the last point is the start itself.
    if (at >= 1 || total <= 0) {
      ref->SetPosition(p.back());
      return;
    }
    float d = std::max(at, 0.0f) * total;
    // Finds the segment holding distance d. Starting at x = 0 with points at x = 3 and x = 4, the
    // distances are 0, 3, 4; at = 0.875 gives d = 3.5, so seg is 2 and f is 0.5. The size check
    // keeps seg on the last point.
    size_t seg = 1;
    while (seg + 1 < p.size() && course->at[seg] < d) ++seg;
    float len = course->at[seg] - course->at[seg - 1];
    // Repeated points make a segment of zero length; it counts as already walked.
    float f = len > 0 ? (d - course->at[seg - 1]) / len : 1.0f;
    Vec3 pos = Vec3::Lerp(p[seg - 1], p[seg], f);
    Vec3 dir = p[seg] - p[seg - 1];
    ref->SetPosition(pos);
    // A segment with almost no length has no usable direction, so the previous facing stays.
    if (orientToPath && dir.SqrMagnitude() > 1e-12f) ref->SetRotation(Quat::LookRotation(dir));
  };
  return AddOn(t, std::make_shared<Tween>(duration, std::move(capture), std::move(apply)));
}

}  // namespace engine
