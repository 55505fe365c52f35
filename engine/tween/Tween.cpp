#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame deltas are floats summed in doubles; this keeps 60 steps of 1/60 s equal to one second.
constexpr double kEpsilon = 1e-6;

float SafeSeconds(float s) { return std::isfinite(s) ? std::max(s, 0.0f) : 0.0f; }
}  // namespace

Tween::Tween(float duration, Capture capture, Apply apply)
    : duration_(SafeSeconds(duration)), capture_(std::move(capture)), apply_(std::move(apply)) {}

void Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
}

void Tween::SetDelay(float seconds) {
  if (!started_) delayLeft_ = SafeSeconds(seconds);
}

void Tween::SetTarget(Object* target) {
  hasTarget_ = target != nullptr;
  target_ = Ref<Object>(target);
}

template <typename F, typename... A>
void Tween::Guarded(F& fn, A... args) {
  // The call may kill this tween; its closures must outlive the call that is running them.
  if (!fn) return;
  bool outer = !busy_;
  busy_ = true;
  fn(args...);
  if (outer) {
    busy_ = false;
    if (!active_) Release();
  }
}

void Tween::Start() {
  started_ = true;
  Guarded(capture_);
}

void Tween::ApplyAt(float t, int loop) {
  bool backward = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  float at = Evaluate(ease_, backward ? 1 - t : t);
  Guarded(apply_, at, loopType_ == LoopType::Incremental ? loop : 0);
}

void Tween::Step(float scaledDelta, float unscaledDelta, long frame) {
  if (!active_ || paused_ || frame <= createdFrame_) return;
  if (hasTarget_ && !target_) {
    active_ = false;
    Release();
    return;
  }
  double dt = std::max(0.0f, ignoreTimeScale_ ? unscaledDelta : scaledDelta);
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > kEpsilon) return;
    dt = std::max(0.0, -delayLeft_);
    delayLeft_ = 0;
  }
  if (!started_) {
    Start();
    if (!active_) return;
  }
  elapsed_ += dt;
  // A long frame may cross several loops; a zero-length loop ends once per frame.
  while (duration_ <= 0 || elapsed_ >= duration_ - kEpsilon) {
    if (loops_ >= 0 && completedLoops_ + 1 >= loops_) {
      Finish();
      return;
    }
    ++completedLoops_;
    if (duration_ <= 0) {
      elapsed_ = 0;
      break;
    }
    elapsed_ = std::max(0.0, elapsed_ - duration_);
  }
  ApplyAt(duration_ > 0 ? static_cast<float>(elapsed_ / duration_) : 0.0f, completedLoops_);
  if (active_) Guarded(onUpdate_);
}

void Tween::Finish() {
  // The last loop's end: a Yoyo with an even count of loops ends back at the start.
  int lastLoop = loops_ >= 0 ? loops_ - 1 : completedLoops_;
  completedLoops_ = loops_ >= 0 ? loops_ : completedLoops_ + 1;
  finishing_ = true;
  ApplyAt(1, lastLoop);
  finishing_ = false;
  if (!active_) return;  // killed by its own value setter
  active_ = false;
  completed_ = true;
  // Copies: one of these may be the closure running right now.
  auto update = onUpdate_;
  auto finish = onFinish_;
  auto complete = onComplete_;
  Release();
  // Callbacks may start or kill tweens, this one included: it is over already.
  if (update) update();
  if (finish) finish();
  if (complete) complete();
}

void Tween::Kill(bool complete) {
  if (!active_ || (finishing_ && complete)) return;
  if (!complete) {
    active_ = false;
    Release();
    return;
  }
  if (!started_) Start();
  if (active_) Finish();
}

void Tween::Release() {
  // Drops captured state so a callback holding its own handle does not keep the tween alive.
  if (busy_) return;
  capture_ = nullptr;
  apply_ = nullptr;
  onUpdate_ = nullptr;
  onFinish_ = nullptr;
  onComplete_ = nullptr;
}

void TweenRef::Kill(bool complete) const {
  if (t_) t_->Kill(complete);
}
TweenRef TweenRef::OnComplete(std::function<void()> fn) const {
  if (t_ && t_->active()) t_->SetOnComplete(std::move(fn));
  return *this;
}
TweenRef TweenRef::OnUpdate(std::function<void()> fn) const {
  if (t_ && t_->active()) t_->SetOnUpdate(std::move(fn));
  return *this;
}
TweenRef TweenRef::SetUpdate(bool ignoreTimeScale) const {
  if (t_) t_->SetIgnoreTimeScale(ignoreTimeScale);
  return *this;
}
TweenRef TweenRef::SetEase(Ease ease) const {
  if (t_) t_->SetEase(ease);
  return *this;
}
TweenRef TweenRef::SetLoops(int loops, LoopType type) const {
  if (t_) t_->SetLoops(loops, type);
  return *this;
}
TweenRef TweenRef::SetDelay(float seconds) const {
  if (t_) t_->SetDelay(seconds);
  return *this;
}
TweenRef TweenRef::SetTarget(Object* target) const {
  if (t_) t_->SetTarget(target);
  return *this;
}
TweenRef TweenRef::Pause() const {
  if (t_) t_->SetPaused(true);
  return *this;
}
TweenRef TweenRef::Play() const {
  if (t_) t_->SetPaused(false);
  return *this;
}

}  // namespace engine
