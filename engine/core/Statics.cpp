/*
 * Runs registered reset callbacks in registration order and keeps them, so each later ResetAll
 * runs them again.
 */
#include "engine/core/Statics.h"

#include <vector>

namespace engine {

// Built on first call, so registration works during static initialization.
static std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> v;
  return v;
}

void RunStatics::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void RunStatics::ResetAll() {
  for (auto& r : Resets()) r();
}

}  // namespace engine
