/*
 * Writes the error messages of the StateMachine template from plain functions, so the header needs
 * no logging include. They only log: the caller refuses the request or returns early by itself,
 * and also limits repeats.
 */
#include "game/dino/StateMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace dino_detail {

// The key is the enum's underlying value widened to long long, which lets one function serve every
// Estate type.
void LogMissingState(const engine::Component& machine, long long key) {
  engine::Log::Error("{} on '{}': no state registered under key {}; staying in the current state",
                     machine.typeName(), machine.gameObject().name, key);
}

void LogNoCurrentState(const engine::Component& machine) {
  engine::Log::Error("{} on '{}': no current state was set at creation; the machine does nothing",
                     machine.typeName(), machine.gameObject().name);
}

// Reached when a state's ExitState or EnterState itself calls TransitionToState.
void LogNestedTransition(const engine::Component& machine, long long key) {
  engine::Log::Error("{} on '{}': switch to key {} asked while another switch runs; ignored",
                     machine.typeName(), machine.gameObject().name, key);
}

void LogNullState(const engine::Component& machine) {
  engine::Log::Error("{} on '{}': refused a null state", machine.typeName(), machine.gameObject().name);
}

void LogDuplicateState(const engine::Component& machine, long long key) {
  engine::Log::Error("{} on '{}': refused a second state under key {}; the first one stays", machine.typeName(),
                     machine.gameObject().name, key);
}

}  // namespace dino_detail
