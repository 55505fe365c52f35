// Time: scaled and unscaled frame deltas, game and real time, the fixed physics step, time scale 0.
#include "CoreTestKit.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Drives the engine with chosen frame lengths, time scales and physics steps, and compares what
// components saw with the values expected. A Clock notes the deltas inside its callbacks, and a
// Waiter runs equal delays on game time and on real time. The table tests measure a single frame
// or one second, and the last test stops game time and starts it again.
class TimeTest : public core_test::CoreTest {};

class Clock : public Component {
 public:
  int frames = 0, steps = 0;
  // -1 marks a callback that has not run, since a real delta can be 0 but not negative.
  float delta = -1, unscaled = -1, stepDelta = -1;
  void Update() override {
    ++frames;
    delta = Time::deltaTime();
    unscaled = Time::unscaledDeltaTime();
  }
  void FixedUpdate() override {
    ++steps;
    // The same call as in Update, but inside a physics step it has to give the step's length, so
    // the two are kept apart.
    stepDelta = Time::deltaTime();
  }
};

// Waits on both clocks and counts a delayed call, so a test can see which of them move.
class Waiter : public Component {
 public:
  bool gameWaitOver = false, realWaitOver = false, invoked = false;
  // All three delays last half a second, so they differ only in the clock they follow.
  void Start() override {
    StartCoroutine(GameWait());
    StartCoroutine(RealWait());
    Invoke([this] { invoked = true; }, 0.5f);
  }
  Routine GameWait() {
    co_await Wait::Seconds(0.5f);
    gameWaitOver = true;
  }
  Routine RealWait() {
    co_await Wait::Realtime(0.5f);
    realWaitOver = true;
  }
};

TEST_F(TimeTest, FrameDeltaIsScaledAndUnscaled) {
  struct Case {
    float dt, scale, delta;
  };
  const Case cases[] = {
      {1 / 60.0f, 1, 1 / 60.0f}, {1 / 60.0f, 0.5f, 1 / 120.0f}, {1 / 60.0f, 2, 1 / 30.0f},
      {1 / 60.0f, 0, 0},         {0.5f, 1, 1 / 3.0f},  // a long frame counts as at most a third of a second
      {0, 1, 0},
  };
  Clock* clock = E().CreateGameObject("Clock")->AddComponent<Clock>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " scale " << c.scale);
    Time::SetTimeScale(c.scale);
    float time0 = Time::time(), real0 = Time::realtimeSinceStartup();
    long frame0 = Time::frameCount();
    t.Frames(1, c.dt);
    EXPECT_FLOAT_EQ(clock->delta, c.delta);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.delta);
    // In the half-second row the game delta stops at 1/3, while the unscaled delta and real time
    // still take the full 0.5.
    EXPECT_FLOAT_EQ(clock->unscaled, c.dt);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.scale);
    EXPECT_NEAR(Time::time() - time0, c.delta, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup() - real0, c.dt, 1e-6);
    EXPECT_EQ(Time::frameCount(), frame0 + 1);
  }
  Time::SetTimeScale(-1);
  EXPECT_EQ(Time::timeScale(), 0) << "a negative scale is no scale";
}

TEST_F(TimeTest, FixedStepsPerSimulatedSecond) {
  struct Case {
    float dt, scale, step;
    int steps;
  };
  // The steps in one second are scale divided by step, whatever the frame length: 0.5 / 0.02 gives
  // 25, and frames of 0.1 s have to run five steps each.
  const Case cases[] = {
      {1 / 60.0f, 1, 0.02f, 50}, {1 / 30.0f, 1, 0.02f, 50},  {0.1f, 1, 0.02f, 50},      {1 / 60.0f, 0.5f, 0.02f, 25},
      {1 / 60.0f, 2, 0.02f, 100}, {1 / 60.0f, 0, 0.02f, 0},   {1 / 60.0f, 1, 0.01f, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " scale " << c.scale << " step " << c.step);
    // A new engine for each row, so no part of a step is carried over from the row before.
    testing_support::TestEngine fresh;
    Clock* clock = fresh.engine.CreateGameObject("Clock")->AddComponent<Clock>();
    Time::SetTimeScale(c.scale);
    Time::SetFixedDeltaTime(c.step);
    fresh.Seconds(1.0f, c.dt);
    EXPECT_EQ(clock->steps, c.steps);
    if (c.steps > 0) {
      EXPECT_FLOAT_EQ(clock->stepDelta, c.step) << "deltaTime inside a step is the step";
    }
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.step);
  }
}

TEST_F(TimeTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  GameObject* o = E().CreateGameObject("Waiter");
  Waiter* w = o->AddComponent<Waiter>();
  Clock* clock = o->AddComponent<Clock>();
  // Its delayed destruction follows game time as well, so it must outlast the freeze.
  Ref<GameObject> doomed(E().CreateGameObject("Doomed"));
  Destroy(doomed.get(), 0.5f);
  t.Frames(1);  // starts
  Time::SetTimeScale(0);
  float frozen = Time::time();

  t.Seconds(2);
  EXPECT_FLOAT_EQ(Time::time(), frozen);
  EXPECT_EQ(Time::deltaTime(), 0);
  EXPECT_GT(Time::unscaledDeltaTime(), 0);
  EXPECT_EQ(clock->steps, 0);
  EXPECT_GT(clock->frames, 100) << "frame callbacks go on";
  EXPECT_FALSE(w->gameWaitOver);
  EXPECT_FALSE(w->invoked);
  EXPECT_TRUE(doomed);
  EXPECT_TRUE(w->realWaitOver);
  EXPECT_GT(Time::realtimeSinceStartup(), 2.0f);

  Time::SetTimeScale(1);
  // Longer than the half-second delays, and 0.6 / 0.02 is 30 steps, so the bound of 24 below
  // leaves some slack.
  t.Seconds(0.6f);
  EXPECT_TRUE(w->gameWaitOver);
  EXPECT_TRUE(w->invoked);
  EXPECT_FALSE(doomed);
  EXPECT_GE(clock->steps, 24);
}

}  // namespace
