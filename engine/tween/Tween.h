// One running tween: a value driven from a start to an end over time with an ease, loops, a delay
// and a completion callback, on game time or real time. Made by the factories in Tweens.h and
// held through TweenRef; the engine advances every live tween once a frame after the routines.
//
// A tween starts counting on the frame after the one it was made in, and reads its start value
// when its delay is over, so a value set right after making the tween is where it starts from.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
  Restart,      // every loop runs from the start again
  Yoyo,         // every other loop runs backwards
  Incremental,  // every loop continues from where the last one ended
};

class Tween {
 public:
  // Reads the start value; runs once, when the delay is over (or at a completing kill before that).
  using Capture = std::function<void()>;
  // Writes the value: `at` is the eased progress of the current loop (0 start, 1 end; overshooting
  // eases leave that range), `step` the number of whole steps an Incremental tween has added.
  using Apply = std::function<void(float at, int step)>;

  Tween(float duration, Capture capture, Apply apply);

  void Kill(bool complete = false);
  void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }
  void SetOnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }
  // Called at the end before the completion callback (the action of a delayed call).
  void SetOnFinish(std::function<void()> fn) { onFinish_ = std::move(fn); }
  void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
  void SetEase(Ease e) { ease_ = e; }
  // Loops in all, -1 (or any negative) for ever; 0 counts as 1.
  void SetLoops(int loops, LoopType type);
  void SetDelay(float seconds);
  void SetTarget(Object* target);
  void SetPaused(bool paused) { paused_ = paused; }
  void SetCreatedFrame(long frame) { createdFrame_ = frame; }

  bool active() const { return active_; }
  bool playing() const { return active_ && !paused_; }
  bool completed() const { return completed_; }
  bool ignoreTimeScale() const { return ignoreTimeScale_; }
  float duration() const { return duration_; }
  int completedLoops() const { return completedLoops_; }
  // Null when the tween has no target or its target is gone.
  Object* target() const { return target_.get(); }

  // One frame: the engine passes both deltas, the tween picks its clock.
  void Step(float scaledDelta, float unscaledDelta, long frame);

 private:
  void Start();
  void ApplyAt(float t, int loop);
  void Finish();
  void Release();
  template <typename F, typename... A>
  void Guarded(F& fn, A... args);

  float duration_;
  double elapsed_ = 0;  // in the current loop
  double delayLeft_ = 0;
  Ease ease_ = Ease::OutQuad;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  int completedLoops_ = 0;
  bool ignoreTimeScale_ = false;
  bool active_ = true;
  bool paused_ = false;
  bool started_ = false;
  bool completed_ = false;
  bool busy_ = false;       // inside one of its own closures
  bool finishing_ = false;  // writing its end value
  bool hasTarget_ = false;
  Ref<Object> target_;
  long createdFrame_ = -1;
  Capture capture_;
  Apply apply_;
  std::function<void()> onUpdate_, onFinish_, onComplete_;
};

// The handle callers keep. An empty handle, or one whose tween is over, accepts every call and
// does nothing, so callers never need to check before killing. Setters return the handle to chain:
//   Tweens::Move(t, to, 1).SetEase(Ease::OutBack).OnComplete([] { ... });
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(std::shared_ptr<Tween> t) : t_(std::move(t)) {}

  // Stops the tween; with complete it first jumps to the end value and runs the completion callback.
  void Kill(bool complete = false) const;
  TweenRef OnComplete(std::function<void()> fn) const;
  TweenRef OnUpdate(std::function<void()> fn) const;
  // true: counts real time, unaffected by the time scale.
  TweenRef SetUpdate(bool ignoreTimeScale) const;
  TweenRef SetEase(Ease ease) const;
  TweenRef SetLoops(int loops, LoopType type = LoopType::Restart) const;
  TweenRef SetDelay(float seconds) const;
  // The tween dies, without completing, once the target is destroyed.
  TweenRef SetTarget(Object* target) const;
  TweenRef Pause() const;
  TweenRef Play() const;

  bool IsActive() const { return t_ && t_->active(); }
  bool IsPlaying() const { return t_ && t_->playing(); }
  bool IsComplete() const { return t_ && t_->completed(); }
  explicit operator bool() const { return static_cast<bool>(t_); }
  Tween* get() const { return t_.get(); }
  bool operator==(const TweenRef& o) const { return t_ == o.t_; }

 private:
  std::shared_ptr<Tween> t_;
};

}  // namespace engine
