// Ending tweens: kills with and without completing, dying with the target, and completion
// callbacks that start or kill tweens.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Checks the ways a tween can end and what is left behind: its value, its handle, the completion
// count and the number of active tweens. Drive makes a linear tween on a plain float, so the
// expected value follows from the frame count at 60 frames per second. Killing with true jumps to
// the end value and runs the completion callback; killing without it leaves the value where it is
// and stays silent. Several tests start or kill tweens from inside a callback or setter, while the
// tween system is still working through that tween.
class TweenLifetime : public ::testing::Test {
 protected:
  // The getter and setter keep a reference to v, so the float has to outlive the tween.
  TweenRef Drive(float& v, float to, float duration) {
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, to, duration).SetEase(Ease::Linear);
  }
  TestEngine t;
  float v = 0;
  int completions = 0;
};

struct KillCase {
  const char* name;
  bool complete;
  int framesBefore;  // 0: killed before it ever ran
  float expected;
  int completions;
};

class TweenKill : public TweenLifetime, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKill, StopsWhereItIsOrJumpsToTheEnd) {
  const KillCase& c = GetParam();
  v = 1;
  TweenRef r = Drive(v, 11, 1).OnComplete([&] { ++completions; });
  t.Frames(c.framesBefore);
  r.Kill(c.complete);
  EXPECT_NEAR(v, c.expected, 1e-3f);
  EXPECT_FALSE(r.IsActive());
  EXPECT_FALSE(r.IsPlaying());
  r.Kill(true);  // a second kill does nothing
  // More than the full second, so a tween that was still running would show in the value or the
  // count.
  t.Frames(90);
  EXPECT_NEAR(v, c.expected, 1e-3f);
  EXPECT_EQ(completions, c.completions);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// From 1 to 11 in one second, 30 frames reach 6. A completing kill gives 11 and one callback even
// when no frame has run.
INSTANTIATE_TEST_SUITE_P(Tween, TweenKill,
                         ::testing::Values(KillCase{"Midway", false, 30, 6, 0},
                                           KillCase{"MidwayCompleting", true, 30, 11, 1},
                                           KillCase{"BeforeStart", false, 0, 1, 0},
                                           KillCase{"BeforeStartCompleting", true, 0, 11, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenLifetime, AnEmptyHandleTakesEveryCall) {
  TweenRef none;
  none.SetEase(Ease::OutBack).SetLoops(3).SetDelay(1).SetUpdate(true).OnComplete([&] { ++completions; }).Kill(true);
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenLifetime, PausedTweenHoldsStillUntilPlayed) {
  TweenRef r = Drive(v, 10, 1);
  t.Frames(30);
  r.Pause();
  EXPECT_TRUE(r.IsActive());
  EXPECT_FALSE(r.IsPlaying());
  // Paused frames use up no duration: 30 before and 30 after the pause make the full second.
  t.Frames(30);
  EXPECT_NEAR(v, 5, 1e-3f);
  r.Play();
  t.Frames(30);
  EXPECT_EQ(v, 10);
}

TEST_F(TweenLifetime, DiesWithItsTargetWithoutCompleting) {
  GameObject* obj = t.engine.CreateGameObject("Crate");
  GameObject* other = t.engine.CreateGameObject("Other");
  TweenRef move = Tweens::Move(obj->transform(), {5, 0, 0}, 1).OnComplete([&] { ++completions; });
  TweenRef value = Drive(v, 10, 1).SetTarget(obj).OnComplete([&] { ++completions; });
  float u = 0;
  TweenRef untouched = Drive(u, 10, 5).SetTarget(other);
  t.Frames(10);
  Destroy(obj);  // gone at the end of this frame
  t.Frames(1);
  // Taken after the frame that removes the object, so a write made during that frame does not
  // upset the comparison below.
  float at = v;
  t.Frames(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  EXPECT_TRUE(untouched.IsActive());
  EXPECT_FALSE(move.IsComplete());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  untouched.Kill();
  t.Frames(60);
  EXPECT_EQ(v, at);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenLifetime, KillTweensOfTouchesOnlyThatTarget) {
  GameObject* a = t.engine.CreateGameObject("A");
  GameObject* b = t.engine.CreateGameObject("B");
  Tweens::Move(a->transform(), {1, 0, 0}, 1);
  Tweens::ScaleTo(a->transform(), 2, 1).OnComplete([&] { ++completions; });
  Tweens::Move(b->transform(), {1, 0, 0}, 1);
  Drive(v, 1, 1).SetTarget(a);
  EXPECT_TRUE(Tweens::IsTweening(&a->transform()));
  // A GameObject and its transform are separate targets: this ends the move and the scale, while
  // the float tween tied to the object itself is left for the next call.
  EXPECT_EQ(KillTweensOf(&a->transform(), true), 2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(a->transform().localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(Tweens::KillTweensOf(a), 1);
  EXPECT_FALSE(Tweens::IsTweening(&a->transform()));
  EXPECT_TRUE(Tweens::IsTweening(&b->transform()));
  EXPECT_EQ(Tweens::KillTweensOf(nullptr), 0);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenLifetime, CompletionStartsTheNextTweenOfAChain) {
  float w = 0;
  Drive(v, 1, 0.5f).OnComplete([&] {
    ++completions;
    Drive(w, 1, 0.5f).OnComplete([&] { ++completions; });
  });
  t.Frames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(w, 0);  // the new tween waits for the next frame
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  t.Frames(30);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLifetime, CompletionMayKillOtherTweensAndItself) {
  float w = 0;
  TweenRef self;
  TweenRef later = Drive(w, 1, 2).OnComplete([&] { ++completions; });
  self = Drive(v, 1, 0.5f).OnComplete([&] {
    // Its completion is already under way, so this must not run the callback again. The final
    // count of 2 is one from the later tween, completed by the next line, and one from this
    // callback.
    self.Kill(true);
    later.Kill(true);
    Tweens::KillAll();
    ++completions;
  });
  t.Frames(30);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLifetime, KillAllCompletingRunsCallbacksThatStartMoreTweens) {
  Drive(v, 5, 1).OnComplete([&] {
    ++completions;
    Tweens::DelayedCall(0.1f, [&] { ++completions; });
  });
  // The result counts only the tween that was there at the call. The delayed call started by its
  // callback is neither counted nor killed, and fires after 6 frames, 0.1 s.
  EXPECT_EQ(Tweens::KillAll(true), 1);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  t.Frames(6);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenLifetime, ASetterThatKillsItsTweenEndsItQuietly) {
  // Declared before the tween is made so that the setter can capture the handle and kill through
  // it.
  TweenRef r;
  r = Tweens::To([&] { return v; },
                 [&](float x) {
                   v = x;
                   // At 1/60 per frame the value passes 0.5 around frame 31, so the last one
                   // written is about 0.52, well under the 0.6 checked below.
                   if (x > 0.5f) r.Kill();
                 },
                 1, 1)
          .SetEase(Ease::Linear)
          .OnComplete([&] { ++completions; });
  t.Frames(120);
  EXPECT_FALSE(r.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_LT(v, 0.6f);
}

TEST_F(TweenLifetime, TweensEndWithTheirEngine) {
  TweenRef kept;
  {
    // While this engine lives, new tweens and the active count belong to it.
    TestEngine other;
    kept = Tweens::DelayedCall(1, [&] { ++completions; });
    EXPECT_EQ(Tweens::ActiveCount(), 1);
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0);  // back on this fixture's engine
  kept.Kill(true);  // still safe to hold and kill
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace engine
