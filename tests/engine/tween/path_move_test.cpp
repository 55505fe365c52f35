// Walks along point lists and named paths: timing, facing, the completion message, replacement.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/tween/PathMove.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Sends a walker object along point lists and named paths, advances the test engine's clock and
// checks where it stands. The fixture's home object carries a Receiver whose counter shows how
// often the completion message came. Errors counts logged errors, which tells a silent outcome
// from a reported one.
int Errors() {
  int n = 0;
  for (const auto& line : Log::Captured()) n += line.level == LogLevel::Error;
  return n;
}

struct Receiver : Component {
  int arrived = 0;
  void Arrived() { ++arrived; }
  // The name registered here is the one the walks pass as their message; a name without a handler,
  // such as Nobody, reaches nothing.
  static void Reflect(TypeBuilder<Receiver>& t) { t.Handler("Arrived", &Receiver::Arrived); }
};

class PathMove : public ::testing::Test {
 protected:
  PathMove() {
    RegisterComponent<Receiver>("PathReceiver");
    RegisterTweenComponents();
  }
  // The engine comes first because the members below create their objects in it. All of them are
  // built before the constructor body registers the component types.
  TestEngine t;
  GameObject* walker = t.engine.CreateGameObject("Walker");
  GameObject* home = t.engine.CreateGameObject("Home");
  Receiver* receiver = home->AddComponent<Receiver>();
};

TEST_F(PathMove, WalksThePointsInItsTimeFacingAheadAndSendsItsMessageOnce) {
  MoveAlongPath(walker->transform(), {{0, 0, 10}, {10, 0, 10}},
                {2, home, "Arrived"});
  t.Seconds(1.0f);
  // Half the time is half the 20 m: the corner, facing +z or, just past it, +x.
  EXPECT_NEAR(walker->transform().position().z, 10, 0.5f);
  t.Seconds(0.5f);
  // The speed is 20 m in 2 s, so 1.5 s covers 15 m: 10 along z to the corner, then 5 along x.
  EXPECT_NEAR(walker->transform().position().x, 5, 0.5f);
  EXPECT_NEAR(walker->transform().forward().x, 1, 1e-3f);
  EXPECT_EQ(receiver->arrived, 0);
  t.Seconds(0.6f);
  EXPECT_EQ(walker->transform().position(), Vec3(10, 0, 10));
  EXPECT_EQ(receiver->arrived, 1);
  t.Seconds(1);
  EXPECT_EQ(receiver->arrived, 1);
}

TEST_F(PathMove, AMessageNothingAnswersIsSilent) {
  MoveAlongPath(walker->transform(), {{1, 0, 0}}, {0.2f, home, "Nobody"});
  t.Seconds(0.5f);
  EXPECT_EQ(walker->transform().position(), Vec3(1, 0, 0));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(PathMove, ANewWalkReplacesTheRunningOneWithoutItsMessage) {
  MoveAlongPath(walker->transform(), {{0, 0, 10}}, {1, home, "Arrived"});
  t.Seconds(0.5f);
  MoveAlongPath(walker->transform(), {{-4, 0, 0}}, PathMoveOptions(0.5f));
  // Outlasts the 0.5 s the first walk had left, so if it were still running its message would have
  // come by now.
  t.Seconds(1.5f);
  EXPECT_EQ(walker->transform().position(), Vec3(-4, 0, 0));
  EXPECT_EQ(receiver->arrived, 0);
}

TEST_F(PathMove, NamedPathsTakeTheirNodesOrChildrenAndAnUnknownNameMovesNothing) {
  GameObject* path = t.engine.CreateGameObject("Path");
  path->AddComponent<TweenPath>()->pathName = "workerpath";
  // No node list is set on the path, so its children are walked in order: x = 3, then 6.
  for (float x : {3.0f, 6.0f}) t.engine.CreateGameObject("Node", &path->transform())->transform().SetPosition({x, 0, 0});
  MoveAlongNamedPath(walker->transform(), "workerpath", PathMoveOptions(0.5f));
  t.Seconds(1);
  EXPECT_EQ(walker->transform().position(), Vec3(6, 0, 0));
  MoveAlongNamedPath(walker->transform(), "nopath", PathMoveOptions(0.5f));
  t.Seconds(1);
  EXPECT_EQ(walker->transform().position(), Vec3(6, 0, 0));
  EXPECT_EQ(Errors(), 1);
}

}  // namespace
}  // namespace engine
