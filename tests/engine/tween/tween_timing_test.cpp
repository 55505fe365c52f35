// Tween clocks: game time against real time, delays, delayed calls and loops.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// A float the tweens drive.
struct Value {
  float v = 0;
  // The getter and setter hold this, so a Value must stay where it is until its tween has ended.
  TweenRef To(float to, float duration) {
    return Tweens::To([this] { return v; }, [this](float x) { v = x; }, to, duration).SetEase(Ease::Linear);
  }
};

struct ClockCase {
  const char* name;
  float timeScale;
  bool ignoreTimeScale;
  int frames;
  float expected;  // value of a 0 -> 10 tween over one second
};

class TweenClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TweenClock, AdvancesOnItsClock) {
  const ClockCase& c = GetParam();
  TestEngine t;
  Time::SetTimeScale(c.timeScale);
  Value x;
  x.To(10, 1).SetUpdate(c.ignoreTimeScale);
  t.Frames(c.frames);
  EXPECT_NEAR(x.v, c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenClock,
    ::testing::Values(ClockCase{"GameTimeStandsAtScale0", 0, false, 30, 0},
                      ClockCase{"RealTimeRunsAtScale0", 0, true, 30, 5},
                      ClockCase{"GameTimeHalfAtScaleHalf", 0.5f, false, 60, 5},
                      ClockCase{"GameTimeEndsLateAtScaleHalf", 0.5f, false, 120, 10},
                      ClockCase{"RealTimeFullAtScaleHalf", 0.5f, true, 60, 10},
                      ClockCase{"GameTimeAtScale1", 1, false, 45, 7.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts its tween from inside a frame, before the tweens of that frame run.
struct Starter : Component {
  Value* x = nullptr;
  void Update() override {
    if (Time::frameCount() == 3) x->To(10, 1);
  }
};

TEST(Tween, StartsCountingOnTheFrameAfterItWasMade) {
  TestEngine t;
  Value x;
  t.engine.CreateGameObject("Starter")->AddComponent<Starter>()->x = &x;
  // The third frame makes the tween, so it is active but has written nothing; one more frame moves
  // it by 1/60 of 10.
  t.Frames(3);
  EXPECT_EQ(x.v, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  t.Frames(1);
  EXPECT_NEAR(x.v, 10.0f / 60, 1e-4f);
}

TEST(Tween, ReadsItsStartValueWhenItsDelayIsOver) {
  TestEngine t;
  Value x;
  x.To(10, 1).SetDelay(0.5f);
  t.Frames(10);
  x.v = 4;  // moved by someone else during the delay
  // Completes the 30-frame delay. The start value is read only then, so the tween runs from 4 and
  // is at 4 + 3 = 7 halfway.
  t.Frames(20);
  EXPECT_NEAR(x.v, 4, 1e-5f);
  t.Frames(30);
  EXPECT_NEAR(x.v, 7, 1e-3f);
  t.Frames(30);
  EXPECT_EQ(x.v, 10);
}

TEST(Tween, EndsOnTheExactEndValueOnTheFrameItsTimeIsUp) {
  TestEngine t;
  Value x;
  int done = 0;
  x.To(3.3f, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ++done; });
  // One frame short of 0.5 s. OutBack is then close to its target but not on it, so the last frame
  // has to write the end value itself.
  t.Frames(29);
  EXPECT_EQ(done, 0);
  EXPECT_NE(x.v, 3.3f);
  t.Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(x.v, 3.3f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(DelayedCall, FiresOnceOnTheFrameItIsDue) {
  TestEngine t;
  int calls = 0;
  long firedAt = 0;
  DelayedCall(0.5f, [&] {
    ++calls;
    firedAt = Time::frameCount();
  });
  t.Frames(29);
  EXPECT_EQ(calls, 0);
  t.Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(firedAt, 30);
  t.Frames(120);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(DelayedCall, IgnoresTheTimeScaleUnlessAskedNotTo) {
  TestEngine t;
  Time::SetTimeScale(0);
  int real = 0, game = 0;
  Tweens::DelayedCall(0.25f, [&] { ++real; });
  Tweens::DelayedCall(0.25f, [&] { ++game; }, false);
  // At scale 0 these frames add nothing to the game-time call, which still needs its whole 0.25 s,
  // or 15 frames, once the scale is 1.
  t.Frames(60);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(game, 0);
  Time::SetTimeScale(1);
  t.Frames(15);
  EXPECT_EQ(game, 1);
}

TEST(DelayedCall, ZeroDelayFiresOnTheNextFrameAndAnEmptyActionIsHarmless) {
  TestEngine t;
  int calls = 0;
  DelayedCall(0, [&] { ++calls; });
  // A negative delay counts as already due, so this call too is gone after one frame.
  DelayedCall(-3, nullptr);
  EXPECT_EQ(calls, 0);
  t.Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(TweenLoops, RestartRunsFromTheStartEachLoop) {
  TestEngine t;
  Value x;
  int done = 0;
  x.To(10, 1).SetLoops(2, LoopType::Restart).OnComplete([&] { ++done; });
  // A quarter into the second loop, counted again from the start value: 2.5. Completion comes once
  // for the whole tween, not once per loop.
  t.Frames(60 + 15);
  EXPECT_NEAR(x.v, 2.5f, 1e-3f);
  t.Frames(45);
  EXPECT_EQ(x.v, 10);
  EXPECT_EQ(done, 1);
}

TEST(TweenLoops, YoyoComesBackAndAnEvenCountEndsAtTheStart) {
  TestEngine t;
  Value x;
  x.v = 2;
  x.To(10, 1).SetLoops(2, LoopType::Yoyo);
  t.Frames(60);
  EXPECT_NEAR(x.v, 10, 1e-3f);
  // A quarter of the way back over a span of 8 gives 10 - 2 = 8.
  t.Frames(15);
  EXPECT_NEAR(x.v, 8, 1e-3f);
  t.Frames(45);
  EXPECT_EQ(x.v, 2);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(TweenLoops, IncrementalKeepsGoingFromTheLastEnd) {
  TestEngine t;
  Value x;
  x.To(10, 1).SetLoops(3, LoopType::Incremental);
  // One and a half loops: 10 from the first plus half of the second.
  t.Frames(90);
  EXPECT_NEAR(x.v, 15, 1e-3f);
  t.Frames(90);
  EXPECT_NEAR(x.v, 30, 1e-3f);
  EXPECT_FALSE(Tweens::ActiveCount());
}

TEST(TweenLoops, ForeverNeverCompletesAndALongFrameCrossesSeveralLoops) {
  TestEngine t;
  Value x;
  int done = 0;
  TweenRef r = x.To(1, 0.1f).SetLoops(-1, LoopType::Restart).OnComplete([&] { ++done; });
  // 600 frames are 10 s, a whole 100 loops, so the long tick below starts at a loop boundary and
  // ends halfway through a loop. The wider tolerance there leaves room for rounding added up over
  // the frames.
  t.Frames(600);
  EXPECT_TRUE(r.IsActive());
  t.engine.Tick(0.25f);  // two and a half loops in one frame
  EXPECT_NEAR(x.v, 0.5f, 2e-3f);
  EXPECT_EQ(done, 0);
  r.Kill();
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
