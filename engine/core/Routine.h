// Routines: C++20 coroutines started from a component. Starting one runs it up to its first wait;
// the engine resumes it on the frame its wait is over. Waits:
//   co_await Wait::Frame();          next frame
//   co_await Wait::Seconds(s);       s seconds of game time (stands still at time scale 0)
//   co_await Wait::Realtime(s);      s real seconds
//   co_await Wait::Until(pred);      the first frame pred() is true
//   co_await operation;              an AsyncOperationPtr is done
//   co_await OtherRoutine();         a nested routine has finished
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Async.h"

namespace engine {

class Component;

struct WaitState {
  enum class Kind { None, Frame, GameTime, RealTime, Until, Async, Child };
  Kind kind = Kind::None;
  long frame = 0;
  double target = 0;
  std::function<bool()> predicate;
  AsyncOperationPtr op;
  uint64_t child = 0;
};

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    WaitState wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct ChildAwaiter {
    Routine* child;
    Routine* child_ptr() const { return child; }
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle h);
    void await_resume() const noexcept {}
  };

  struct promise_type {
    WaitState wait;
    Component* owner = nullptr;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(WaitState w) { return WaitAwaiter{std::move(w)}; }
    WaitAwaiter await_transform(const AsyncOperationPtr& op);
    ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{&child}; }
    ChildAwaiter await_transform(Routine& child) { return ChildAwaiter{&child}; }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  Handle Release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

namespace Wait {
WaitState Frame();
WaitState Seconds(float seconds);
WaitState Realtime(float seconds);
WaitState Until(std::function<bool()> predicate);
WaitState While(std::function<bool()> predicate);
}  // namespace Wait

}  // namespace engine
