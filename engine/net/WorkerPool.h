// A few worker threads for jobs that may block for good (a resolver that never answers): jobs wait
// in a queue, at most `size` of them run at once, and one whose deadline passes while it waits is
// dropped unrun. A job that never returns keeps its worker for good, so a hung resolver costs at
// most `size` threads however many jobs are queued; the callers are answered by their own
// deadlines meanwhile. The pool's end does not wait for running jobs: their workers end when the
// jobs return, or with the process.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace engine::net {

class WorkerPool {
 public:
  using Clock = std::chrono::steady_clock;

  explicit WorkerPool(size_t size);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `job` on a worker, unless `deadline` has passed by the time one is free.
  void Submit(Clock::time_point deadline, std::function<void()> job);

  size_t size() const;
  // Worker threads alive now (never more than size()).
  size_t threads() const;
  // Jobs waiting for a worker.
  size_t queued() const;

 private:
  struct Shared;
  // Holds the shared state, not the pool: a worker outlives a pool that ends while its job runs.
  static void Work(std::shared_ptr<Shared> s);
  std::shared_ptr<Shared> shared_;
};

}  // namespace engine::net
