// Statics of game types that must start afresh with every new engine (every run, every test).
#pragma once
#include <functional>

namespace engine {

class RunStatics {
 public:
  // Registers a reset, usually from a function-local static: `static bool r = (RunStatics::Register(...), true);`
  static void Register(std::function<void()> reset);
  static void ResetAll();
};

}  // namespace engine
