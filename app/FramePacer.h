// Paces real-time frames to a frame rate: each frame has its slot, 1/fps after the one before, and
// the loop waits for it; a loop that fell more than a slot behind starts counting again from now
// instead of rushing to catch up.
#pragma once
#include <chrono>

namespace app {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  void Start(Clock::time_point now) { next_ = now; }
  // When the frame after this one may start; fps <= 0 means the default.
  Clock::time_point NextSlot(Clock::time_point now, int fps, int defaultFps = 60) {
    if (fps <= 0) fps = defaultFps;
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    next_ += period;
    if (next_ < now - period) next_ = now;
    return next_;
  }

 private:
  Clock::time_point next_;
};

}  // namespace app
