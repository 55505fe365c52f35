/*
 * Moves factor_ towards 1 at an even pace and hands it to Apply, which writes the position or
 * rotation. PlayForward and ResetToBeginning start and stop this through the enabled flag.
 * Disabling alone keeps factor_, so playing again resumes where it stood.
 */
#include "engine/ui/UiTweener.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

template <typename T>
void UiTweener::ReflectTweener(TypeBuilder<T>& t) {
  t.Field("duration", &T::duration)
      .Field("ignoreTimeScale", &T::ignoreTimeScale)
      .Field("from", &T::from)
      .Field("to", &T::to)
      .Handler("PlayForward", &T::PlayForward)
      .Handler("ResetToBeginning", &T::ResetToBeginning);
}

void UiTweener::Update() {
  if (factor_ >= 1) return;
  float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  // With a duration of 0.5, a frame of 0.1 adds 0.2; a duration of 0 or less jumps to the end in
  // one update.
  factor_ = duration > 0 ? std::min(1.0f, factor_ + dt / duration) : 1.0f;
  Apply(factor_);
}

void UiTweener::PlayForward() {
  if (enabled()) return;
  SetEnabled(true);
}

void UiTweener::ResetToBeginning() {
  factor_ = 0;
  Apply(0);
  SetEnabled(false);
}

void TweenPosition::Reflect(TypeBuilder<TweenPosition>& t) { ReflectTweener(t); }

void TweenPosition::Apply(float f) {
  Vec3 p = Vec3::Lerp(from, to, f);
  if (auto* rect = GetComponent<RectTransform>())
    rect->anchoredPosition = Vec2{p.x, p.y};
  else
    transform().SetLocalPosition(p);
}

void TweenRotation::Reflect(TypeBuilder<TweenRotation>& t) { ReflectTweener(t); }

// The angles are blended axis by axis, so going from 0 to 360 makes a full turn.
void TweenRotation::Apply(float f) { transform().SetLocalEulerAngles(Vec3::Lerp(from, to, f)); }

}  // namespace engine
