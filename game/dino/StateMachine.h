// A scene component that runs one BaseState<Estate> at a time. A subclass registers its states
// (AddState, or States directly) and picks currentState at creation; each frame the current state
// names the state that should be current and the machine updates it or switches. No queue, no
// history: a state that wants to leave says so from GetNextState.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "game/dino/BaseState.h"

namespace dino_detail {
// Set-up faults of a machine. The machine reports a missing key once, so a state that names it
// every frame leaves one line.
void LogMissingState(const engine::Component& machine, long long key);
void LogNoCurrentState(const engine::Component& machine);
void LogNestedTransition(const engine::Component& machine, long long key);
void LogNullState(const engine::Component& machine);
void LogDuplicateState(const engine::Component& machine, long long key);
}  // namespace dino_detail

template <typename Estate>
  requires std::is_enum_v<Estate>
class StateMachine : public engine::Component {
 public:
  StateMachine() = default;
  // A copy starts without states: they point at their own object's parts, so the copy's creation
  // code builds its own.
  StateMachine(const StateMachine& o) : engine::Component(o) {}

  // Exits the current state and enters the one under stateKey in the same call. Refused (with an
  // error, the current state kept) for a key with no state and while another switch is running.
  void TransitionToState(Estate stateKey) {
    auto it = States.find(stateKey);
    if (it == States.end() || !it->second) {
      if (reportedMissing_.insert(stateKey).second) dino_detail::LogMissingState(*this, Key(stateKey));
      return;
    }
    if (isTransitioningState) {
      dino_detail::LogNestedTransition(*this, Key(stateKey));
      return;
    }
    isTransitioningState = true;
    if (currentState) currentState->ExitState();
    currentState = it->second.get();
    currentState->EnterState();
    isTransitioningState = false;
  }

  // Engine callbacks.
  void Start() override {
    if (!currentState) {
      ReportNoCurrentState();
      return;
    }
    currentState->EnterState();
  }

  void Update() override {
    if (!currentState) {
      ReportNoCurrentState();
      return;
    }
    // Asked even when the answer is ignored: states may count on being polled every frame.
    Estate next = currentState->GetNextState();
    if (isTransitioningState) return;
    if (next == currentState->stateKey)
      currentState->UpdateState();
    else
      TransitionToState(next);
  }

 protected:
  // Files state under its own key; a null state or a key already taken is refused with an error.
  void AddState(std::unique_ptr<BaseState<Estate>> state) {
    if (!state) {
      dino_detail::LogNullState(*this);
      return;
    }
    Estate key = state->stateKey;
    if (!States.emplace(key, std::move(state)).second)
      dino_detail::LogDuplicateState(*this, Key(key));
  }

  std::map<Estate, std::unique_ptr<BaseState<Estate>>> States;
  BaseState<Estate>* currentState = nullptr;
  bool isTransitioningState = false;

 private:
  static long long Key(Estate e) { return static_cast<long long>(static_cast<std::underlying_type_t<Estate>>(e)); }
  void ReportNoCurrentState() {
    if (reportedNoCurrent_) return;
    reportedNoCurrent_ = true;
    dino_detail::LogNoCurrentState(*this);
  }

  std::set<Estate> reportedMissing_;
  bool reportedNoCurrent_ = false;
};
