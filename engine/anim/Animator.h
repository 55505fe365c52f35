// A state-based animator: named states with clip lengths, Play and CrossFade by name or hash, a
// normalised time that grows by one per pass of the clip in scaled time, and trigger, bool, float
// and integer parameters that scene-set transitions read. There is no skeleton: a state may name a
// pose object that is shown exactly while that state is current, so a drawn model can change pose.
// Every call from outside is recorded (calls()), so tests and scripts can read what was asked.
//
// One layer (0). A cross-fade makes the target the current state at once, from its start; the
// state it left stays readable as the fading one until the blend ends.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

struct AnimatorState {
  AnimatorState() = default;
  AnimatorState(std::string stateName, float seconds, bool loops = true) : name(std::move(stateName)), length(seconds), loop(loops) {}
  std::string name;
  float length = 1;   // seconds of one pass of the clip at speed 1
  float speed = 1;
  bool loop = true;   // a clip that does not loop holds its last pose; its normalised time still grows
  Ref<GameObject> pose;  // optional: shown while this state is current, hidden otherwise
};

// Taken when every named condition holds: the trigger is set (and is then used up), the bool has
// the wanted value, the exit time (normalised time of the source state, when >= 0) has passed.
// A transition with no condition at all is never taken.
struct AnimatorTransition {
  AnimatorTransition() = default;
  AnimatorTransition(std::string f, std::string t, std::string trig, std::string b, bool bv, float exit, float dur)
      : from(std::move(f)), to(std::move(t)), trigger(std::move(trig)), boolName(std::move(b)), boolValue(bv), exitTime(exit), duration(dur) {}
  std::string from;  // "" or "Any": from every state but the target
  std::string to;
  std::string trigger;
  std::string boolName;
  bool boolValue = true;
  float exitTime = -1;
  float duration = 0.1f;  // normalised, a fraction of the target state's length
};

struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;    // the same as shortNameHash: one layer, no sub-machines
  float normalizedTime = 0;  // passes so far; its fraction is the place within the current pass
  float length = 0;
  float speed = 1;
  bool loop = true;
  bool IsName(std::string_view name) const;
};

struct AnimatorCall {
  enum class Kind { Play, CrossFade, SetTrigger, ResetTrigger, SetBool, SetFloat, SetInteger, Transition };
  Kind kind;
  std::string name;  // state or parameter name (a hash with no known state reads as "#<hash>")
  float value = 0;   // the bool (0/1), float or integer; for Play the start time; for CrossFade the duration
  long frame = 0;
};

class Animator : public Component {
 public:
  std::vector<AnimatorState> states;            // scene field "states"
  std::vector<AnimatorTransition> transitions;  // scene field "transitions"
  std::string defaultState;                     // "" means the first state
  float speed = 1;
  bool unscaledTime = false;  // runs while the game is paused (menus)

  static void Reflect(TypeBuilder<Animator>& t);

  // The hash that Play, CrossFade and the state infos use (stable across runs: 32-bit FNV-1a).
  static int StringToHash(std::string_view name);

  // Layer -1 or 0 (the only layer); normalizedTime < 0 keeps the place when the state is already
  // current and starts from 0 otherwise. An unknown state or layer is one warning and no change.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1);
  void Play(int stateHash, int layer = -1, float normalizedTime = -1);
  // Blends from the current state to the target over normalizedDuration × the target's length.
  void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);
  // The handler "Play" (buttons, events, scripts): Play(stateName).
  void PlayByName(std::string_view stateName) { Play(stateName); }
  void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;  // set and not yet used by a transition
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state being faded out during a cross-fade (empty info otherwise).
  AnimatorStateInfo GetPreviousAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // 0 at the start of a cross-fade, 1 once the target has the whole weight.
  float transitionWeight() const { return blendDuration_ > 0 ? blendTime_ / blendDuration_ : 1.0f; }
  bool HasState(int stateHash, int layer = 0) const;
  // "" before the first state is entered or when there are no states.
  const std::string& currentStateName() const;
  const std::string& previousStateName() const;

  const std::vector<AnimatorCall>& calls() const { return calls_; }
  // How many times the state was entered by Play, CrossFade or a transition.
  int EnterCount(std::string_view stateName) const;
  void ClearCalls() { calls_.clear(); }

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  // Enters the default state the first time there are states (set in code after creation).
  void EnsureState();
  int IndexOf(int hash) const;
  void PlayImpl(int stateHash, std::string name, int layer, float normalizedTime);
  void CrossFadeImpl(int stateHash, std::string name, float normalizedDuration, int layer, float normalizedTimeOffset);
  bool LayerOk(int layer, const char* what) const;
  void Enter(int index, float normalizedTime, float blendNormalized);
  void Record(AnimatorCall::Kind kind, std::string name, float value);
  std::string NameOf(int hash) const;
  void ShowPoses();
  void RunTransitions();
  AnimatorStateInfo InfoOf(int index, double normalizedTime) const;

  std::vector<AnimatorCall> calls_;
  std::map<std::string, bool, std::less<>> triggers_, bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  int current_ = -1, previous_ = -1;
  double time_ = 0, previousTime_ = 0;  // normalised
  float blendTime_ = 0, blendDuration_ = 0;  // seconds
};

template <>
struct FieldCodec<AnimatorState> {
  static bool Read(const nlohmann::json& j, AnimatorState& v, FieldContext& ctx);
  static void Remap(AnimatorState& v, const Remapper& r) { FieldCodec<Ref<GameObject>>::Remap(v.pose, r); }
};

template <>
struct FieldCodec<AnimatorTransition> {
  static bool Read(const nlohmann::json& j, AnimatorTransition& v, FieldContext& ctx);
};

}  // namespace engine
