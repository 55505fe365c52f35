// Transform tweens: moves, relative moves, scale, punch, rotation and paths.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Runs transform tweens on one object and compares its position, scale or rotation after a set
// number of frames. A frame is 1/60 s unless a test passes its own delta, so 30 frames are half a
// second. Exact comparisons mark places where the tween must write the end value itself;
// ExpectNear allows for rounding, component by component. The punch cases reuse the same fixture
// through a table of parameters.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTweens : public ::testing::Test {
 protected:
  TestEngine t;
  GameObject* obj = t.engine.CreateGameObject("Box");
  Transform& tr = obj->transform();
};

TEST_F(TransformTweens, MoveAndLocalMoveWorkInTheirOwnSpace) {
  GameObject* parent = t.engine.CreateGameObject("Parent");
  parent->transform().SetPosition({100, 0, 0});
  tr.SetParent(&parent->transform(), false);
  Tweens::LocalMove(tr, {0, 2, 0}, 0.5f).SetEase(Ease::Linear);
  t.Frames(30);
  ExpectNear(tr.position(), {100, 2, 0});
  Tweens::Move(tr, {0, 0, 0}, 0.5f).SetEase(Ease::InOutSine);
  t.Frames(30);
  EXPECT_EQ(tr.position(), Vec3(0, 0, 0));
  // World zero under a parent at x = 100 is local x = -100.
  ExpectNear(tr.localPosition(), {-100, 0, 0});
}

TEST_F(TransformTweens, MoveByIsRelativeToWhereTheTweenStarts) {
  tr.SetPosition({1, 1, 1});
  Tweens::MoveBy(tr, {0, 0, 4}, 1).SetDelay(0.5f);
  t.Frames(10);
  // Moved at frame 10 of a 30-frame delay: the offset of 4 is added to this position, not to the
  // one at the call. The 10 + 80 frames make up 0.5 s of delay and 1 s of motion.
  tr.SetPosition({2, 0, 0});
  t.Frames(80);
  ExpectNear(tr.position(), {2, 0, 4});
}

TEST_F(TransformTweens, MoveByWithIncrementalLoopsAddsEveryLoop) {
  Tweens::LocalMoveBy(tr, {1, 0, 0}, 0.25f).SetLoops(4, LoopType::Incremental);
  t.Frames(60);
  ExpectNear(tr.localPosition(), {4, 0, 0});
}

TEST_F(TransformTweens, ScaleToEasesToTheEndScale) {
  tr.SetLocalScale({2, 2, 2});
  Tweens::ScaleTo(tr, {1, 3, 1}, 0.5f).SetEase(Ease::OutBack);
  t.Frames(15);
  // Halfway in time OutBack is at about 1.0877, which puts y near 2 + 1.0877 = 3.09, beyond its
  // end value; linear easing would give 2.5.
  EXPECT_GT(tr.localScale().y, 2.5f);
  t.Frames(15);
  EXPECT_EQ(tr.localScale(), Vec3(1, 3, 1));
}

struct PunchCase {
  const char* name;
  Vec3 start, punch;
  float duration;
  int vibrato;
  float elasticity;
  float frame;  // frame delta: some do not divide the duration
  bool swingsBack;
};

class PunchScale : public TransformTweens, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchScale, SwingsAndEndsExactlyAtTheStartScale) {
  const PunchCase& c = GetParam();
  tr.SetLocalScale(c.start);
  int done = 0;
  Tweens::PunchScale(tr, c.punch, c.duration, c.vibrato, c.elasticity).OnComplete([&] { ++done; });
  float biggest = 0, smallest = 0;
  // The cap keeps a punch that never completes from hanging the test. With 0.023 s frames a 0.37 s
  // punch ends on the 17th, since 16 frames make only 0.368 s.
  for (int i = 0; i < 1000 && !done; ++i) {
    t.Frames(1, c.frame);
    Vec3 d = tr.localScale() - c.start;
    // Signed size of the change along the punch direction: positive goes with the punch, negative
    // is a swing to the other side.
    float along = Vec3::Dot(d, c.punch.Normalized());
    biggest = std::max(biggest, along);
    smallest = std::min(smallest, along);
  }
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tr.localScale(), c.start);
  EXPECT_GT(biggest, c.punch.Magnitude() * 0.3f);
  if (c.swingsBack) EXPECT_LT(smallest, 0);
  else EXPECT_GE(smallest, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, PunchScale,
    ::testing::Values(PunchCase{"Defaults", {1, 1, 1}, {0.2f, 0.2f, 0.2f}, 0.5f, 10, 1, 1 / 60.0f, true},
                      PunchCase{"OddStartAndFrames", {1.3f, 0.7f, 2.1f}, {0.5f, -0.25f, 0}, 0.37f, 7, 0.5f, 0.023f, true},
                      PunchCase{"NoElasticity", {0.9f, 0.9f, 0.9f}, {0.3f, 0.3f, 0.3f}, 0.6f, 4, 0, 1 / 30.0f, false},
                      PunchCase{"SillyArguments", {1, 1, 1}, {1, 0, 0}, 0.4f, -5, 7, 1 / 60.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTweens, PunchKilledCompletingSnapsBackToTheStart) {
  tr.SetLocalScale({1.5f, 1.5f, 1.5f});
  TweenRef r = Tweens::PunchScale(tr, {1, 1, 1}, 1);
  t.Frames(7);
  EXPECT_NE(tr.localScale(), Vec3(1.5f, 1.5f, 1.5f));
  // A punch ends where it began, so completing it early restores the start scale instead of adding
  // the punch to it.
  r.Kill(true);
  EXPECT_EQ(tr.localScale(), Vec3(1.5f, 1.5f, 1.5f));
}

TEST_F(TransformTweens, RotateTakesTheShortWayOrCountsWholeTurns) {
  Tweens::Rotate(tr, {0, 90, 0}, 0.5f).SetEase(Ease::Linear);
  t.Frames(15);
  EXPECT_NEAR(Quat::Angle(tr.rotation(), Quat::Euler(0, 45, 0)), 0, 0.1f);
  t.Frames(15);
  EXPECT_NEAR(Quat::Angle(tr.rotation(), Quat::Euler(0, 90, 0)), 0, 1e-3f);

  // 90 -> 450 is no move the short way, one whole turn angle by angle.
  Tweens::LocalRotate(tr, {0, 450, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  t.Frames(30);
  // Halfway through a 360 degree turn is 180 past 90, hence 270; the short way would still show
  // 90.
  EXPECT_NEAR(Quat::Angle(tr.localRotation(), Quat::Euler(0, 270, 0)), 0, 0.1f);
  t.Frames(30);
  EXPECT_NEAR(Quat::Angle(tr.localRotation(), Quat::Euler(0, 90, 0)), 0, 0.1f);
}

TEST_F(TransformTweens, PathRunsThroughEveryPointAtAnEvenSpeed) {
  tr.SetPosition({0, 0, 0});
  int done = 0;
  // The start position counts as the first point, so the length is 10 + 10 + 20 = 40 over 4 s. At
  // 10 units per second, 0.5 s reaches x = 5 and 1.5 s reaches z = 5 on the second leg. Equal time
  // per leg would put the object elsewhere.
  Tweens::Path(tr, {{10, 0, 0}, {10, 0, 10}, {10, 0, 30}}, 4, true).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  t.Frames(30);
  ExpectNear(tr.position(), {5, 0, 0});
  ExpectNear(tr.forward(), {1, 0, 0});
  t.Frames(60);
  ExpectNear(tr.position(), {10, 0, 5});
  ExpectNear(tr.forward(), {0, 0, 1});
  t.Frames(150);
  EXPECT_EQ(tr.position(), Vec3(10, 0, 30));
  EXPECT_EQ(done, 1);
}

TEST_F(TransformTweens, AnEmptyPathLogsOnceStaysAndStillCompletes) {
  tr.SetPosition({3, 4, 5});
  int done = 0;
  Tweens::Path(tr, {}, 0.5f).OnComplete([&] { ++done; });
  EXPECT_EQ(Log::Count("has no points"), 1u);
  t.Frames(40);
  EXPECT_EQ(tr.position(), Vec3(3, 4, 5));
  EXPECT_EQ(done, 1);
}

TEST_F(TransformTweens, TweensOnATransformDestroyedAtOnceWriteNothing) {
  Tweens::Move(tr, {1, 1, 1}, 1);
  Tweens::PunchScale(tr, {1, 1, 1}, 1);
  Tweens::Path(tr, {{1, 0, 0}}, 1);
  t.Frames(5);
  // Three kinds of tween are still running on the transform when it goes; each has to drop out of
  // the active count.
  DestroyImmediate(obj);
  t.Frames(5);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
