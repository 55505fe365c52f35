/*
 * Runs a one-layer state machine over a list of named states, keeping the current state, its
 * normalised time and, during a blend, the state being left. Play, CrossFade and the transitions
 * find their target by name hash and end in Enter, which switches state and refreshes the pose
 * objects. Parameter setters only store and record a value; LateUpdate advances the times and then
 * tests the transitions, so a trigger has no effect until then. The starting state is picked
 * lazily by whichever of Awake, Play, CrossFade or LateUpdate first finds states in the list.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The name getters return a reference, so "no state" needs a string that outlives the call.
const std::string kEmpty;
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return shortNameHash == Animator::StringToHash(name); }

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("states", &Animator::states)
      .Field("transitions", &Animator::transitions)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Handler("Play", &Animator::PlayByName)
      .Handler("SetTrigger", &Animator::SetTrigger)
      .Handler("ResetTrigger", &Animator::ResetTrigger);
}

// The arithmetic is in uint32_t because overflow wraps there by definition, and the bytes are read
// as unsigned char so that values above 127 are not sign-extended, which would change the hash.
// The result may be negative as an int.
int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::Awake() {
  // The test is written as !(length > 0) so that NaN is caught along with zero and negative
  // lengths; LateUpdate divides by this value.
  for (auto& s : states)
    if (!(s.length > 0) || !std::isfinite(s.length)) {
      Log::Warning("Animator on '{}': state '{}' has length {}; using 1 s", gameObject().name, s.name, s.length);
      s.length = 1;
    }
  // These checks only report. The transitions stay in the list, and RunTransitions passes over one
  // without a target.
  for (const auto& t : transitions) {
    if (IndexOf(StringToHash(t.to)) < 0)
      Log::Warning("Animator on '{}': a transition leads to '{}', which is no state; it is never taken", gameObject().name, t.to);
    if (!t.from.empty() && t.from != "Any" && IndexOf(StringToHash(t.from)) < 0)
      Log::Warning("Animator on '{}': a transition starts at '{}', which is no state", gameObject().name, t.from);
  }
  EnsureState();
  ShowPoses();
}

// Does nothing once a state is current, so each entry point can call it freely; this also covers
// states added in code after Awake. An unknown defaultState falls back to the first state.
void Animator::EnsureState() {
  if (current_ < 0 && !states.empty()) {
    int index = 0;
    if (!defaultState.empty()) {
      index = IndexOf(StringToHash(defaultState));
      if (index < 0) {
        Log::Warning("Animator on '{}': no state '{}' to start in; starting in '{}'", gameObject().name, defaultState,
                     states[0].name);
        index = 0;
      }
    }
    current_ = index;
    time_ = 0;
  }
}

void Animator::OnEnable() { ShowPoses(); }

// A linear search that hashes each name as it goes. The first match wins, so a later state with
// the same name is never found.
int Animator::IndexOf(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (StringToHash(states[i].name) == hash) return static_cast<int>(i);
  return -1;
}

bool Animator::HasState(int stateHash, int layer) const { return layer == 0 && IndexOf(stateHash) >= 0; }

std::string Animator::NameOf(int hash) const {
  int i = IndexOf(hash);
  return i >= 0 ? states[i].name : "#" + std::to_string(hash);
}

// -1 passes because it is the default layer argument of Play and CrossFade.
bool Animator::LayerOk(int layer, const char* what) const {
  if (layer == -1 || layer == 0) return true;
  Log::Warning("Animator.{} on '{}': there is no layer {}", what, gameObject().name, layer);
  return false;
}

// The list grows until ClearCalls empties it.
void Animator::Record(AnimatorCall::Kind kind, std::string name, float value) {
  calls_.push_back({kind, std::move(name), value, Time::frameCount()});
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  PlayImpl(StringToHash(stateName), std::string(stateName), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  PlayImpl(stateHash, NameOf(stateHash), layer, normalizedTime);
}

void Animator::PlayImpl(int stateHash, std::string name, int layer, float normalizedTime) {
  // Recorded before the checks, so a request that is then refused still shows in calls().
  Record(AnimatorCall::Kind::Play, name, normalizedTime);
  if (!LayerOk(layer, "Play")) return;
  int index = IndexOf(stateHash);
  if (index < 0) {
    Log::Warning("Animator.Play on '{}': no state {}", gameObject().name, name);
    return;
  }
  EnsureState();
  // Returning here also leaves a running blend alone, which Enter would end.
  if (index == current_ && normalizedTime < 0) return;
  Enter(index, normalizedTime < 0 ? 0 : normalizedTime, 0);
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float normalizedTimeOffset) {
  CrossFadeImpl(StringToHash(stateName), std::string(stateName), normalizedDuration, layer, normalizedTimeOffset);
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
  CrossFadeImpl(stateHash, NameOf(stateHash), normalizedDuration, layer, normalizedTimeOffset);
}

// Unlike Play, a cross-fade to the state that is already current restarts it at the offset, and
// without a blend, since Enter does not blend a state with itself.
void Animator::CrossFadeImpl(int stateHash, std::string name, float normalizedDuration, int layer,
                             float normalizedTimeOffset) {
  Record(AnimatorCall::Kind::CrossFade, name, normalizedDuration);
  if (!LayerOk(layer, "CrossFade")) return;
  int index = IndexOf(stateHash);
  if (index < 0) {
    Log::Warning("Animator.CrossFade on '{}': no state {}", gameObject().name, name);
    return;
  }
  // Without a current state there would be nothing to fade from, and Enter would switch at once.
  EnsureState();
  // A NaN, infinite or negative duration becomes 0, an instant switch; a bad offset likewise
  // becomes the start of the clip.
  float d = std::isfinite(normalizedDuration) && normalizedDuration > 0 ? normalizedDuration : 0;
  float offset = std::isfinite(normalizedTimeOffset) && normalizedTimeOffset > 0 ? normalizedTimeOffset : 0;
  Enter(index, offset, d);
}

// The blend is given as a fraction of the target's length and kept in seconds: 0.25 into a 2 s
// state gives 0.5 s. Only one fading state is held, so a cross-fade begun during another fades
// from the state then current and drops the older one.
void Animator::Enter(int index, float normalizedTime, float blendNormalized) {
  if (blendNormalized > 0 && current_ >= 0 && current_ != index) {
    previous_ = current_;
    previousTime_ = time_;
    blendDuration_ = blendNormalized * states[index].length;
    blendTime_ = 0;
  } else {
    previous_ = -1;
    blendDuration_ = blendTime_ = 0;
  }
  current_ = index;
  time_ = normalizedTime;
  ShowPoses();
}

// Looks only at calls since the last ClearCalls. The test on the kind keeps out a parameter that
// shares the state's name.
int Animator::EnterCount(std::string_view stateName) const {
  int n = 0;
  for (const auto& c : calls_)
    if (c.name == stateName && (c.kind == AnimatorCall::Kind::Play || c.kind == AnimatorCall::Kind::CrossFade ||
                                c.kind == AnimatorCall::Kind::Transition))
      ++n;
  return n;
}

// The trigger stays set until a transition uses it or ResetTrigger clears it, so it can wait many
// frames for a state whose transition reads it.
void Animator::SetTrigger(std::string_view name) {
  Record(AnimatorCall::Kind::SetTrigger, std::string(name), 1);
  triggers_[std::string(name)] = true;
}
void Animator::ResetTrigger(std::string_view name) {
  Record(AnimatorCall::Kind::ResetTrigger, std::string(name), 0);
  triggers_[std::string(name)] = false;
}
// The maps compare with std::less<>, so find takes the string_view without building a string. A
// name that was never set reads as false here, and as 0 in the number getters.
bool Animator::GetTrigger(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}
void Animator::SetBool(std::string_view name, bool value) {
  Record(AnimatorCall::Kind::SetBool, std::string(name), value ? 1.0f : 0.0f);
  bools_[std::string(name)] = value;
}
bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
void Animator::SetFloat(std::string_view name, float value) {
  Record(AnimatorCall::Kind::SetFloat, std::string(name), value);
  floats_[std::string(name)] = value;
}
float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  Record(AnimatorCall::Kind::SetInteger, std::string(name), static_cast<float>(value));
  ints_[std::string(name)] = value;
}
int Animator::GetInteger(std::string_view name) const {
  auto it = ints_.find(name);
  return it != ints_.end() ? it->second : 0;
}

// An index outside the list, such as -1 before any state is entered, gives a default info with
// hash 0 and length 0.
AnimatorStateInfo Animator::InfoOf(int index, double normalizedTime) const {
  AnimatorStateInfo info;
  if (index < 0 || index >= static_cast<int>(states.size())) return info;
  const auto& s = states[index];
  info.shortNameHash = info.fullPathHash = StringToHash(s.name);
  info.normalizedTime = static_cast<float>(normalizedTime);
  info.length = s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer != 0) return {};
  return InfoOf(current_, time_);
}

AnimatorStateInfo Animator::GetPreviousAnimatorStateInfo(int layer) const {
  if (layer != 0 || !IsInTransition(0)) return {};
  return InfoOf(previous_, previousTime_);
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && previous_ >= 0 && blendTime_ < blendDuration_; }

const std::string& Animator::currentStateName() const {
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[current_].name : kEmpty;
}
const std::string& Animator::previousStateName() const {
  return IsInTransition(0) && previous_ < static_cast<int>(states.size()) ? states[previous_].name : kEmpty;
}

// A pose several states share stays shown while any of them is current.
void Animator::ShowPoses() {
  GameObject* shown = current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[current_].pose.get() : nullptr;
  for (size_t i = 0; i < states.size(); ++i)
    if (GameObject* pose = states[i].pose.get()) {
      bool show = pose == shown;
      // Calls SetActive only where the flag differs, so refreshing unchanged poses does nothing.
      if (pose->activeSelf() != show) pose->SetActive(show);
    }
}

// Takes the first transition in list order whose conditions all hold, so the order of the list is
// the priority.
void Animator::RunTransitions() {
  if (current_ < 0) return;
  const std::string& here = states[current_].name;
  for (const auto& t : transitions) {
    bool any = t.from.empty() || t.from == "Any";
    if (!any && t.from != here) continue;
    // Otherwise an any-state transition whose bool stays true would re-enter its own target every
    // frame.
    if (any && t.to == here) continue;
    bool hasCondition = false;
    if (!t.trigger.empty()) {
      hasCondition = true;
      if (!GetTrigger(t.trigger)) continue;
    }
    if (!t.boolName.empty()) {
      hasCondition = true;
      if (GetBool(t.boolName) != t.boolValue) continue;
    }
    if (t.exitTime >= 0) {
      hasCondition = true;
      // time_ counts passes and does not wrap: 0.9 in a 2 s state at speed 1 is met after 1.8 s,
      // and 2.5 waits for two and a half passes.
      if (time_ < t.exitTime) continue;
    }
    // The scene reader rejects such transitions, but ones built in code can get this far.
    if (!hasCondition) continue;
    int target = IndexOf(StringToHash(t.to));
    if (target < 0) continue;  // reported at load
    // Used up only once every condition holds and the target exists, so a transition that is
    // passed over leaves the trigger set for others.
    if (!t.trigger.empty()) triggers_[t.trigger] = false;
    Record(AnimatorCall::Kind::Transition, states[target].name, t.duration);
    Enter(target, 0, t.duration);
    return;  // one transition a frame
  }
}

void Animator::LateUpdate() {
  EnsureState();
  if (current_ < 0 || states.empty()) return;
  float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
  // A negative speed on the component therefore holds the animation still instead of running it
  // backwards.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  const auto& s = states[current_];
  // Seconds over clip length gives passes: 0.02 s in a 0.5 s state at speed 1 adds 0.04.
  time_ += dt * s.speed / (s.length > 0 ? s.length : 1.0f);
  if (previous_ >= 0) {
    const auto& p = states[previous_];
    previousTime_ += dt * p.speed / (p.length > 0 ? p.length : 1.0f);
    // The blend runs on the component's speed but not on the speed of either state.
    blendTime_ += dt;
    if (blendTime_ >= blendDuration_) {
      previous_ = -1;
      blendTime_ = blendDuration_ = 0;
    }
  }
  // Tested after the times advance, so an exit time reached in this frame is acted on in this
  // frame.
  RunTransitions();
}

}  // namespace engine
