// A timeline player: a clip of fixed length that switches objects on over its spans and plays
// animator states at set times. It runs on game time or, for cut-scenes in a paused game, real
// time, and records each Play so tests can count them.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

// Object on from `start` to `end` seconds (end < 0: to the end of the clip), off before and after.
struct TimelineActivation {
  Ref<GameObject> target;
  float start = 0;
  float end = -1;
};

// At `at` seconds the animator plays the state.
struct TimelineAnimation {
  Ref<Animator> animator;
  std::string state;
  float at = 0;
};

class Timeline : public Component {
 public:
  float duration = 1;
  bool playOnAwake = false;
  bool loop = false;
  bool realTime = false;  // counts real time instead of game time
  std::vector<TimelineActivation> activations;
  std::vector<TimelineAnimation> animations;

  static void Reflect(TypeBuilder<Timeline>& t);

  // From the start; a Play while playing starts over.
  void Play();
  void Stop();  // ends at once, the spans' objects off
  void Pause();
  void Resume();

  bool isPlaying() const { return playing_ && !paused_; }
  float time() const { return static_cast<float>(time_); }
  int playCount() const { return playCount_; }

  void Start() override;
  void Update() override;

 private:
  void Apply(double from, double to);
  bool playing_ = false, paused_ = false;
  double time_ = 0;
  int playCount_ = 0;
};

template <>
struct FieldCodec<TimelineActivation> {
  static bool Read(const nlohmann::json& j, TimelineActivation& v, FieldContext& ctx);
  static void Remap(TimelineActivation& v, const Remapper& r) { FieldCodec<Ref<GameObject>>::Remap(v.target, r); }
};

template <>
struct FieldCodec<TimelineAnimation> {
  static bool Read(const nlohmann::json& j, TimelineAnimation& v, FieldContext& ctx);
  static void Remap(TimelineAnimation& v, const Remapper& r) { FieldCodec<Ref<Animator>>::Remap(v.animator, r); }
};

}  // namespace engine
