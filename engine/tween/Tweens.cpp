/*
 * Owns the list of tweens of the current engine and steps them once a frame from a hook. The
 * factories build a Tween and pass it through Add, which stamps the frame and stores it. Killing
 * only marks a tween inactive; the list is swept at the end of Update, so every query here filters
 * on active().
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenValue.h"

namespace engine {

namespace {

struct TweenState {
  std::vector<std::shared_ptr<Tween>> tweens;

  // The hook is added when the state is first used, and it holds `this`, so the state must stay at
  // one address.
  TweenState() { Engine::Current().AddHook(Hook::AfterRoutines, [this] { Update(); }); }

  void Update() {
    float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    long frame = Time::frameCount();
    // Callbacks may add tweens (they wait for the next frame) and grow the list meanwhile.
    size_t n = tweens.size();
    for (size_t i = 0; i < n; ++i) {
      // A callback may make the vector reallocate, so the loop goes by index and holds its own
      // pointer to the tween being stepped.
      std::shared_ptr<Tween> t = tweens[i];
      t->Step(scaled, unscaled, frame);
    }
    std::erase_if(tweens, [](const std::shared_ptr<Tween>& t) { return !t->active(); });
  }
};

TweenState& State() { return Engine::Current().Module<TweenState>(); }

// Kills a snapshot, so completion callbacks that start or kill tweens cannot upset the walk.
template <typename Pred>
int KillWhere(Pred pred, bool complete) {
  std::vector<std::shared_ptr<Tween>> hit;
  for (auto& t : State().tweens)
    if (t->active() && pred(*t)) hit.push_back(t);
  int killed = 0;
  for (auto& t : hit) {
    // A callback of an earlier kill may have ended this one already; it is then not counted.
    if (!t->active()) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

}  // namespace

TweenRef Tweens::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return {};
  // Step skips frames up to this one, so a tween added during Update or earlier in the frame first
  // advances on the next.
  tween->SetCreatedFrame(Time::frameCount());
  State().tweens.push_back(tween);
  return TweenRef(std::move(tween));
}

TweenRef Tweens::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  // The delay is the duration of a tween that writes nothing. fn goes in the finish slot, which
  // leaves OnComplete free for the caller; a completing kill runs fn at once, a plain kill drops
  // it.
  auto t = std::make_shared<Tween>(delay, nullptr, nullptr);
  t->SetEase(Ease::Linear);
  t->SetIgnoreTimeScale(ignoreTimeScale);
  t->SetOnFinish(std::move(fn));
  return Add(std::move(t));
}

TweenRef Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return Add(tween_detail::MakeValueTween<float>(std::move(get), std::move(set), to, duration));
}
TweenRef Tweens::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration) {
  return Add(tween_detail::MakeValueTween<Vec3>(std::move(get), std::move(set), to, duration));
}
TweenRef Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
  return Add(tween_detail::MakeValueTween<Color>(std::move(get), std::move(set), to, duration));
}

int Tweens::KillTweensOf(Object* obj, bool complete) {
  // Tweens without a target report null, so a null obj would otherwise match all of them.
  if (!obj) return 0;
  return KillWhere([obj](const Tween& t) { return t.target() == obj; }, complete);
}

// Works on a snapshot, so tweens started by completion callbacks survive.
int Tweens::KillAll(bool complete) {
  return KillWhere([](const Tween&) { return true; }, complete);
}

bool Tweens::IsTweening(Object* obj) {
  if (!obj) return false;
  return std::any_of(State().tweens.begin(), State().tweens.end(),
                     [obj](const auto& t) { return t->active() && t->target() == obj; });
}

int Tweens::ActiveCount() {
  auto& list = State().tweens;
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& t) { return t->active(); }));
}

}  // namespace engine
