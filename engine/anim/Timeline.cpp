/*
 * Runs a clock and applies what the clip holds at each new time: Play resets the clock, Update
 * advances it, and both hand a time range to Apply. Activation spans are states worked out from
 * the end of that range, while animation marks are events fired when the range crosses them. The
 * codecs read both from JSON and fail on unknown keys or wrong types.
 */
#include "engine/anim/Timeline.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Timeline::Reflect(TypeBuilder<Timeline>& t) {
  t.Field("duration", &Timeline::duration)
      .Field("playOnAwake", &Timeline::playOnAwake)
      .Field("loop", &Timeline::loop)
      .Field("realTime", &Timeline::realTime)
      .Field("activations", &Timeline::activations)
      .Field("animations", &Timeline::animations)
      .Handler("Play", &Timeline::Play)
      .Handler("Stop", &Timeline::Stop);
}

void Timeline::Start() {
  // A Play called before Start is left running instead of being started over.
  if (playOnAwake && !playing_) Play();
}

void Timeline::Play() {
  ++playCount_;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  // The range starts below zero so that marks at 0 fire; with from = 0 the half-open test would
  // skip them.
  Apply(-1, 0);
}

void Timeline::Stop() {
  // A paused timeline still has playing_ set, so it can be stopped; one that has ended leaves its
  // objects as they are.
  if (!playing_) return;
  playing_ = paused_ = false;
  time_ = 0;
  for (auto& a : activations)
    if (GameObject* g = a.target.get()) g->SetActive(false);
}

// Pausing a stopped timeline leaves it unpaused, so the flag cannot hold back a later run.
void Timeline::Pause() { paused_ = playing_; }
void Timeline::Resume() { paused_ = false; }

// Spans follow the clock at `to`; animations fire for marks in (from, to].
void Timeline::Apply(double from, double to) {
  for (auto& a : activations) {
    GameObject* g = a.target.get();
    if (!g) continue;
    double end = a.end < 0 ? duration : a.end;
    bool on = to >= a.start && to < end;
    // SetActive is called on a change only, so an object already in the right state is not touched
    // in each frame.
    if (g->activeSelf() != on) g->SetActive(on);
  }
  for (auto& a : animations)
    if (a.at > from && a.at <= to)
      if (Animator* an = a.animator.get()) an->Play(a.state, -1, 0);
}

void Timeline::Update() {
  if (!playing_ || paused_) return;
  double dt = realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  double from = time_;
  time_ += dt;
  // A zero, negative or NaN duration becomes 0, and such a clip ends on its first unpaused Update,
  // even when it loops.
  double length = duration > 0 ? duration : 0;
  if (time_ >= length) {
    // Plays out the tail before wrapping. With length 2, a step from 1.9 to 2.2 applies (1.9, 2],
    // then wraps to 0.2 and applies (-1, 0.2], so marks at 2 and at 0 both fire.
    Apply(from, length);
    if (loop && length > 0) {
      time_ = std::fmod(time_, length);
      Apply(-1, time_);
      return;
    }
    playing_ = false;
    time_ = length;
    // Apply at the full length leaves on a span whose end lies past the duration, so the objects
    // are switched off here as well.
    for (auto& a : activations)
      if (GameObject* g = a.target.get()) g->SetActive(false);
    return;
  }
  Apply(from, time_);
}

bool FieldCodec<TimelineActivation>::Read(const nlohmann::json& j, TimelineActivation& v, FieldContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected {\"target\", \"start\", \"end\"}, got " + j.dump());
  for (auto& [key, value] : j.items()) {
    if (key == "target") {
      if (!FieldCodec<Ref<GameObject>>::Read(value, v.target, ctx)) return false;
    } else if (key == "start" || key == "end") {
      if (!value.is_number()) return ctx.Fail("expected a number for \"" + key + "\"");
      (key == "start" ? v.start : v.end) = value.get<float>();
    } else {
      return ctx.Fail("unknown timeline span field \"" + key + "\"");
    }
  }
  return true;
}

bool FieldCodec<TimelineAnimation>::Read(const nlohmann::json& j, TimelineAnimation& v, FieldContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected {\"animator\", \"state\", \"at\"}, got " + j.dump());
  for (auto& [key, value] : j.items()) {
    if (key == "animator") {
      if (!FieldCodec<Ref<Animator>>::Read(value, v.animator, ctx)) return false;
    } else if (key == "state") {
      if (!value.is_string()) return ctx.Fail("expected a string for \"state\"");
      v.state = value.get<std::string>();
    } else if (key == "at") {
      if (!value.is_number()) return ctx.Fail("expected a number for \"at\"");
      v.at = value.get<float>();
    } else {
      return ctx.Fail("unknown timeline animation field \"" + key + "\"");
    }
  }
  return true;
}

}  // namespace engine
