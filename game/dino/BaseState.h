// One state of a StateMachine<Estate>: the machine enters it, updates it each frame while it names
// itself as the next state, and leaves it when it names another.
#pragma once
#include <type_traits>

template <typename Estate>
  requires std::is_enum_v<Estate>
class BaseState {
 public:
  // Fixed when the state is made: the machine files the state under this key.
  const Estate stateKey;

  explicit BaseState(Estate key) : stateKey(key) {}
  BaseState(const BaseState&) = delete;
  BaseState& operator=(const BaseState&) = delete;
  virtual ~BaseState() = default;

  virtual void EnterState() = 0;
  virtual void ExitState() = 0;
  virtual void UpdateState() = 0;
  // Asked every frame; returning stateKey keeps the state, any other key switches to it.
  virtual Estate GetNextState() = 0;
};
