// Real-time frames are paced to the target frame rate: one slot apart, the default rate when the
// game sets none, and no rush to catch up after a long frame.
#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace {

using app::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

TEST(FramePacer, GivesEachFrameItsSlotAtTheTargetRate) {
  FramePacer p;
  Clock::time_point t0{};
  p.Start(t0);
  EXPECT_NEAR(Ms(p.NextSlot(t0 + milliseconds(5), 30) - t0), 33.33, 0.01);
  EXPECT_NEAR(Ms(p.NextSlot(t0 + milliseconds(40), 30) - t0), 66.67, 0.01) << "a slightly late frame keeps the beat";
}

TEST(FramePacer, UsesTheDefaultWhenTheGameSetsNoRate) {
  for (int unset : {-1, 0}) {
    FramePacer p;
    Clock::time_point t0{};
    p.Start(t0);
    EXPECT_NEAR(Ms(p.NextSlot(t0, unset) - t0), 16.67, 0.01);
    EXPECT_NEAR(Ms(p.NextSlot(t0, unset, 25) - t0), 56.67, 0.01);
  }
}

TEST(FramePacer, AfterAFrameFarTooLongItStartsCountingFromNow) {
  FramePacer p;
  Clock::time_point t0{};
  p.Start(t0);
  Clock::time_point late = t0 + milliseconds(500);
  EXPECT_EQ(p.NextSlot(late, 60), late);
  EXPECT_NEAR(Ms(p.NextSlot(late, 60) - late), 16.67, 0.01);
}

}  // namespace
