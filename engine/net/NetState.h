// The network module's per-engine state: the simulation switches, answers due later, and the
// mailbox through which worker threads hand results to the main thread.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/Dns.h"
#include "engine/net/Network.h"
#include "engine/net/WorkerPool.h"

namespace engine::net {

// Worker threads keep this; the engine's end closes it, after which results are dropped.
struct Mailbox {
  std::mutex mutex;
  Engine* engine = nullptr;
  void Post(std::function<void()> fn) {
    std::lock_guard lock(mutex);
    if (engine) engine->Post(std::move(fn));
  }
};

struct NetState {
  NetState();
  ~NetState();
  bool simulated = true;  // nothing leaves the machine unless the app asks for the real network
  DnsBehaviour dns = DnsBehaviour::Ok;
  float dnsDelay = 0;
  WebBehaviour web = WebBehaviour::Ok;
  Dns::Resolver resolver;
  float dnsTimeout = Dns::kDefaultTimeout;
  std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
  // Look-ups and requests have pools of their own, so hung look-ups never hold up requests.
  WorkerPool lookups{Dns::kWorkers};
  WorkerPool requests{kRequestWorkers};
  static constexpr size_t kRequestWorkers = 8;

  // Runs fn on the main thread once `delay` seconds of real time have passed (at least one frame).
  void After(double delay, std::function<void()> fn);
  // Runs fn on the main thread at the start of the first frame once the steady clock has reached
  // `at`: a worker's job gets its answer by then, whatever the worker does.
  void By(WorkerPool::Clock::time_point at, std::function<void()> fn);

 private:
  struct Due {
    double at;
    long frame;
    std::function<void()> fn;
  };
  std::vector<Due> due_;
  std::vector<std::pair<WorkerPool::Clock::time_point, std::function<void()>>> deadlines_;
  int hook_ = 0;
  Engine* engine_ = nullptr;
};

NetState& Net();

}  // namespace engine::net
