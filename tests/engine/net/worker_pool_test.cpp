// The workers behind look-ups and requests: never more threads than the pool's size however many
// jobs wait, queued jobs run as workers come free, a job whose deadline passes while it waits is
// never run, and the pool's end does not wait for a job that never returns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/WorkerPool.h"

namespace {

using engine::net::WorkerPool;
using namespace std::chrono_literals;

// Holds every job that waits on it until it opens.
class Gate {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    open_.wait(lock, [this] { return isOpen_; });
  }
  void Open() {
    {
      std::lock_guard lock(mutex_);
      isOpen_ = true;
    }
    open_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable open_;
  bool isOpen_ = false;
};

// Polls `pred` for up to `limit` of wall time.
template <class Pred>
bool Eventually(Pred pred, std::chrono::milliseconds limit = 5000ms) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

struct Counters {
  std::atomic<int> started{0}, finished{0}, running{0}, mostAtOnce{0};
};

std::function<void()> CountedJob(std::shared_ptr<Counters> c, std::shared_ptr<Gate> gate) {
  return [c, gate] {
    ++c->started;
    int now = ++c->running;
    for (int seen = c->mostAtOnce.load(); now > seen && !c->mostAtOnce.compare_exchange_weak(seen, now);) {
    }
    gate->Wait();
    --c->running;
    ++c->finished;
  };
}

TEST(WorkerPool, RunsAtMostItsSizeAtOnceAndTheRestAsWorkersComeFree) {
  auto c = std::make_shared<Counters>();
  auto gate = std::make_shared<Gate>();
  WorkerPool pool(3);
  const auto far = WorkerPool::Clock::now() + 60s;
  for (int i = 0; i < 20; ++i) pool.Submit(far, CountedJob(c, gate));
  ASSERT_TRUE(Eventually([&] { return c->started == 3; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(c->started, 3);
  EXPECT_EQ(pool.threads(), 3u);
  EXPECT_EQ(pool.queued(), 17u);
  gate->Open();
  ASSERT_TRUE(Eventually([&] { return c->finished == 20; }));
  EXPECT_EQ(c->mostAtOnce, 3);
  EXPECT_EQ(pool.threads(), 3u) << "the workers stay for the next jobs";
}

TEST(WorkerPool, AJobWhoseDeadlinePassesWhileItWaitsIsNeverRun) {
  auto c = std::make_shared<Counters>();
  auto gate = std::make_shared<Gate>();
  auto late = std::make_shared<std::atomic<int>>(0);
  {
    WorkerPool pool(2);
    const auto now = WorkerPool::Clock::now();
    pool.Submit(now + 60s, CountedJob(c, gate));
    pool.Submit(now + 60s, CountedJob(c, gate));
    for (int i = 0; i < 50; ++i) pool.Submit(now + 20ms, [late] { ++*late; });
    ASSERT_TRUE(Eventually([&] { return c->started == 2; }));
    std::this_thread::sleep_for(40ms);
    // A new job clears the expired ones from the queue, so a stuck pool does not pile them up.
    pool.Submit(WorkerPool::Clock::now() + 60s, [late] { ++*late; });
    EXPECT_EQ(pool.queued(), 1u);
    gate->Open();
    ASSERT_TRUE(Eventually([&] { return c->finished == 2 && *late == 1; }));
  }
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(*late, 1);
}

TEST(WorkerPool, ItsEndDoesNotWaitForAJobThatNeverReturns) {
  auto c = std::make_shared<Counters>();
  auto gate = std::make_shared<Gate>();
  auto pool = std::make_unique<WorkerPool>(2);
  const auto far = WorkerPool::Clock::now() + 60s;
  for (int i = 0; i < 5; ++i) pool->Submit(far, CountedJob(c, gate));
  ASSERT_TRUE(Eventually([&] { return c->started == 2; }));
  const auto before = std::chrono::steady_clock::now();
  pool.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
  // The stuck workers finish their jobs once they return, and start none of the queued ones.
  gate->Open();
  ASSERT_TRUE(Eventually([&] { return c->finished == 2; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(c->started, 2);
}

}  // namespace
