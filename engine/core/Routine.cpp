/*
 * Turns what a routine awaits into a WaitState kept in its promise. The Wait functions build the
 * state, await_transform wraps it and await_suspend stores it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::WaitAwaiter::await_suspend(Handle h) noexcept {
  h.promise().wait = std::move(wait);
  // Stamped at suspension, so a state built earlier still counts from its co_await.
  h.promise().wait.frame = Time::frameCount();
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const AsyncOperationPtr& op) {
  WaitState w;
  w.kind = WaitState::Kind::Async;
  w.op = op;
  return WaitAwaiter{std::move(w)};
}

bool Routine::ChildAwaiter::await_suspend(Handle h) {
  Engine& e = Engine::Current();
  // Starting the child runs it to its first wait, so it may already be over when asked below.
  RoutineHandle child = e.StartRoutine(h.promise().owner, std::move(*child_ptr()));
  if (!e.IsRoutineRunning(child)) return false;  // finished at once: carry on
  WaitState w;
  w.kind = WaitState::Kind::Child;
  w.child = child.id;
  w.frame = Time::frameCount();
  h.promise().wait = std::move(w);
  return true;
}

void Routine::promise_type::unhandled_exception() noexcept {
  // Swallowing the exception lets the coroutine go on to final_suspend, as if it had returned.
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::Error("Exception in routine: {}", ex.what());
  } catch (...) {
    Log::Error("Exception in routine");
  }
}

namespace Wait {
WaitState Frame() {
  WaitState w;
  w.kind = WaitState::Kind::Frame;
  return w;
}
WaitState Seconds(float seconds) {
  WaitState w;
  w.kind = WaitState::Kind::GameTime;
  // Absolute time, fixed when Seconds is called: at 10.0, Seconds(2) gives 12.0.
  w.target = Time::timeAsDouble() + seconds;
  return w;
}
WaitState Realtime(float seconds) {
  WaitState w;
  w.kind = WaitState::Kind::RealTime;
  w.target = Time::State().realtime + seconds;
  return w;
}
WaitState Until(std::function<bool()> predicate) {
  WaitState w;
  w.kind = WaitState::Kind::Until;
  w.predicate = std::move(predicate);
  return w;
}
WaitState While(std::function<bool()> predicate) {
  return Until([p = std::move(predicate)] { return !p(); });
}
}  // namespace Wait

}  // namespace engine
