#include "engine/net/NetState.h"

#include "engine/core/Time.h"

namespace engine::net {

NetState::NetState() : engine_(&Engine::Current()) {
  mailbox->engine = engine_;
  hook_ = engine_->AddHook(Hook::FrameBegin, [this] {
    if (!deadlines_.empty()) {
      const auto wall = WorkerPool::Clock::now();
      std::vector<std::function<void()>> passed;
      for (size_t i = 0; i < deadlines_.size();) {
        if (deadlines_[i].first <= wall) {
          passed.push_back(std::move(deadlines_[i].second));
          deadlines_[i] = std::move(deadlines_.back());
          deadlines_.pop_back();
        } else {
          ++i;
        }
      }
      for (auto& fn : passed) fn();
    }
    if (due_.empty()) return;
    double now = Time::State().realtime;
    long frame = Time::State().frameCount;
    std::vector<Due> ready;
    for (size_t i = 0; i < due_.size();) {
      if (due_[i].at <= now + 1e-9 && due_[i].frame < frame) {
        ready.push_back(std::move(due_[i]));
        due_.erase(due_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    for (auto& d : ready) d.fn();
  });
}

NetState::~NetState() {
  // Waits for a worker that is inside Post, so none reaches the engine afterwards.
  std::lock_guard lock(mailbox->mutex);
  mailbox->engine = nullptr;
}

void NetState::After(double delay, std::function<void()> fn) {
  due_.push_back({Time::State().realtime + delay, Time::State().frameCount, std::move(fn)});
}

void NetState::By(WorkerPool::Clock::time_point at, std::function<void()> fn) {
  deadlines_.emplace_back(at, std::move(fn));
}

NetState& Net() { return Engine::Current().Module<NetState>(); }

void Network::SetSimulated(bool s) { Net().simulated = s; }
bool Network::simulated() { return Net().simulated; }
void Network::SetDns(DnsBehaviour b, float delay) {
  Net().dns = b;
  Net().dnsDelay = delay < 0 ? 0 : delay;
}
DnsBehaviour Network::dns() { return Net().dns; }
void Network::SetWeb(WebBehaviour b) { Net().web = b; }
WebBehaviour Network::web() { return Net().web; }

}  // namespace engine::net
