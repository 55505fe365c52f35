// An event with one whole-number argument: the countdowns raise it with the seconds left. Calls set in a
// scene receive the number as their argument; listeners added in code receive it too.
#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/SceneEvent.h"

class MyIntEvent {
 public:
  engine::SceneEvent calls;  // scene-set

  int AddListener(std::function<void(int)> fn) { return listeners_.AddListener(std::move(fn)); }
  void RemoveListener(int id) { listeners_.RemoveListener(id); }
  void Invoke(int value) const {
    calls.Invoke(engine::Arg(value));
    listeners_.Invoke(value);
  }

 private:
  engine::Event<int> listeners_;
};
