// An event set in a scene file: calls to handlers by name on target objects, each with an optional
// constant argument, followed by listeners added at run time (button clicks, slider changes).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class GameObject;

struct PersistentCall {
  Ref<GameObject> target;
  std::string component;  // empty: the first component of the target with that handler
  std::string handler;
  Arg arg;
  bool hasArg = false;
};

class SceneEvent {
 public:
  std::vector<PersistentCall> calls;

  int AddListener(std::function<void()> fn) { return runtime_.AddListener(std::move(fn)); }
  void RemoveListener(int id) { runtime_.RemoveListener(id); }
  void RemoveAllListeners() { runtime_.RemoveAllListeners(); }
  size_t listenerCount() const { return runtime_.size(); }
  // dynamicArg is what a call without a constant argument receives (a slider's value).
  void Invoke(const Arg& dynamicArg = {}) const;

 private:
  Event<> runtime_;
};

// Calls handler on the component (by type name, or the first that has it) of target.
// Returns false when there is no such handler.
bool CallHandler(GameObject& target, std::string_view component, std::string_view handler, const Arg& arg);

}  // namespace engine
