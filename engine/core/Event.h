// A list of listeners invoked in the order they were added. Listeners may add or remove listeners
// (or destroy the event's owner) while it runs: Invoke works on a snapshot.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(Listener l) { AddListener(std::move(l)); }

  int AddListener(Listener l) {
    int id = ++nextId_;
    listeners_.push_back({id, std::make_shared<Listener>(std::move(l))});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }
  size_t size() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    auto snapshot = listeners_;
    for (auto& e : snapshot)
      if (*e.fn) (*e.fn)(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 0;
};

// A parameter that may be absent: invoking an absent callback does nothing.
using Callback = std::shared_ptr<Event<>>;
inline Callback MakeCallback(std::function<void()> fn) { return std::make_shared<Event<>>(std::move(fn)); }
inline void InvokeCallback(const Callback& cb) {
  if (cb) cb->Invoke();
}

}  // namespace engine
