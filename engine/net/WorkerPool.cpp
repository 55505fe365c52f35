#include "engine/net/WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine::net {

struct WorkerPool::Shared {
  struct Job {
    Clock::time_point deadline;
    std::function<void()> fn;
  };
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  size_t size = 0;
  size_t threads = 0;
  size_t idle = 0;  // alive and not running a job (a new worker counts from its start)
  bool closed = false;
};

WorkerPool::WorkerPool(size_t size) : shared_(std::make_shared<Shared>()) { shared_->size = size ? size : 1; }

WorkerPool::~WorkerPool() {
  std::deque<Shared::Job> dropped;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    dropped.swap(shared_->queue);
  }
  shared_->wake.notify_all();
  // Idle workers leave now; one inside a job that never returns is left to the process's end
  // rather than joined, which would hang it.
}

void WorkerPool::Submit(Clock::time_point deadline, std::function<void()> job) {
  std::deque<Shared::Job> expired;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->closed) return;
    // While every worker is stuck the queue would only grow; jobs past their deadline have been
    // answered already and need no worker any more.
    const auto now = Clock::now();
    for (auto it = shared_->queue.begin(); it != shared_->queue.end();) {
      if (it->deadline <= now) {
        expired.push_back(std::move(*it));
        it = shared_->queue.erase(it);
      } else {
        ++it;
      }
    }
    shared_->queue.push_back({deadline, std::move(job)});
    if (shared_->queue.size() > shared_->idle && shared_->threads < shared_->size) {
      ++shared_->threads;
      ++shared_->idle;
      try {
        std::thread(Work, shared_).detach();
      } catch (const std::system_error&) {
        // No thread to be had: the job waits for a running worker, or its deadline answers it.
        --shared_->threads;
        --shared_->idle;
      }
    }
  }
  shared_->wake.notify_one();
}

size_t WorkerPool::size() const { return shared_->size; }

size_t WorkerPool::threads() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->threads;
}

size_t WorkerPool::queued() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->queue.size();
}

void WorkerPool::Work(std::shared_ptr<Shared> s) {
  std::unique_lock lock(s->mutex);
  for (;;) {
    s->wake.wait(lock, [&] { return s->closed || !s->queue.empty(); });
    if (s->closed) break;
    Shared::Job job = std::move(s->queue.front());
    s->queue.pop_front();
    const bool run = Clock::now() < job.deadline;
    if (run) --s->idle;
    lock.unlock();
    if (run) job.fn();
    job.fn = nullptr;  // what the job held goes before the lock is taken again
    lock.lock();
    if (run) ++s->idle;
  }
  --s->idle;
  --s->threads;
}

}  // namespace engine::net
