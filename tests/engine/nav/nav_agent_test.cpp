// Navigation agents: walking a path around a wall in scaled time, standing still at time scale 0,
// destinations off the mesh, an agent moved from outside, and the remaining distance after each
// change of the path.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "NavFixture.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {
namespace {

using nav_fixture::Yard;

NavMeshAgent* MakeAgent(Yard& y, Vec3 at, float speed = 5) {
  GameObject* g = y.t.engine.CreateGameObject("Walker");
  g->transform().SetPosition(at);
  auto* a = g->AddComponent<NavMeshAgent>();
  a->speed = speed;
  a->acceleration = 50;
  return a;
}

TEST(NavMeshAgent, WalksAroundTheWallToItsDestination) {
  Yard y;
  NavMeshAgent* a = MakeAgent(y, {-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  EXPECT_TRUE(a->hasPath());
  EXPECT_TRUE(a->isPathComplete());
  EXPECT_GT(a->remainingDistance(), 40);  // round the wall, not through it
  float widest = 0;
  bool crossedInside = false;
  bool arrived = y.t.RunUntil(
      [&] {
        Vec3 p = a->transform().position();
        widest = std::max(widest, std::abs(p.z));
        if (std::abs(p.x) < 0.5f && std::abs(p.z) < 20) crossedInside = true;
        return Vec3::Distance(p, {10, p.y, 0}) < 0.2f;
      },
      60 * 30);
  EXPECT_TRUE(arrived) << a->transform().position().x << " " << a->transform().position().z;
  EXPECT_GT(widest, 20);
  EXPECT_FALSE(crossedInside);
  EXPECT_NEAR(a->remainingDistance(), 0, 0.2f);
  // Its forward faces the way it walked last (+x toward the goal from the wall's end).
  EXPECT_GT(a->transform().forward().x, 0.3f);
}

TEST(NavMeshAgent, MovesAtItsSpeedInScaledTimeAndNotAtScale0) {
  Yard y(false);
  NavMeshAgent* a = MakeAgent(y, {-20, 0, 0}, 4);
  a->acceleration = 0;  // full speed at once
  ASSERT_TRUE(a->SetDestination({20, 0, 0}));
  Time::SetTimeScale(0);
  y.t.Frames(60);
  EXPECT_NEAR(a->transform().position().x, -20, 0.3f);
  EXPECT_EQ(a->velocity().Magnitude(), 0);
  Time::SetTimeScale(0.5f);
  y.t.Frames(120);  // 2 s real, 1 s of game time
  EXPECT_NEAR(a->transform().position().x, -16, 0.4f);
  Time::SetTimeScale(1);
  y.t.Frames(60);
  EXPECT_NEAR(a->transform().position().x, -12, 0.4f);
  EXPECT_NEAR(a->velocity().x, 4, 0.2f);
}

TEST(NavMeshAgent, DestinationOffTheMeshIsRefused) {
  Yard y;
  NavMeshAgent* a = MakeAgent(y, {-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({-5, 0, 5}));
  EXPECT_FALSE(a->SetDestination({400, 0, 0}));
  EXPECT_NEAR(a->destination().x, -5, 0.3f);  // kept
  NavMeshAgent* lost = MakeAgent(y, {300, 0, 300});
  EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
  EXPECT_FALSE(lost->isOnNavMesh());
}

TEST(NavMeshAgent, MovedFromOutsideItPlansAgainFromThere) {
  Yard y(false);
  NavMeshAgent* a = MakeAgent(y, {-20, 0, 0});
  ASSERT_TRUE(a->SetDestination({20, 0, 0}));
  y.t.Frames(10);
  a->transform().SetPosition({0, 0, 20});
  y.t.Frames(1);
  EXPECT_NEAR(a->transform().position().z, 20, 0.5f);
  bool arrived = y.t.RunUntil([&] { return Vec3::Distance(a->transform().position(), {20, 0, 0}) < 0.3f; }, 60 * 20);
  EXPECT_TRUE(arrived);
}

// The agent keeps its path's corners between changes: each change must show in the remaining
// distance at once, which on open ground is the flat distance to the destination.
TEST(NavMeshAgent, RemainingDistanceFollowsEveryChangeOfThePath) {
  Yard y(false);
  NavMeshAgent* a = MakeAgent(y, {-20, 0, 0}, 4);
  struct Step {
    std::string what;
    std::function<void()> change;
    bool hasPath;
  };
  const std::vector<Step> steps = {
      {"a destination", [&] { ASSERT_TRUE(a->SetDestination({20, 0, 0})); }, true},
      {"half a second's walk", [&] { y.t.Frames(30); }, true},
      {"a new destination", [&] { ASSERT_TRUE(a->SetDestination({-20, 0, 10})); }, true},
      {"a turn of the walk", [&] { y.t.Frames(1); }, true},
      {"a move from outside", [&] {
         a->transform().SetPosition({10, 0, -10});
         y.t.Frames(1);
       }, true},
      {"a warp", [&] { ASSERT_TRUE(a->Warp({0, 0, -20})); }, false},
      {"a destination after the warp", [&] { ASSERT_TRUE(a->SetDestination({0, 0, 20})); }, true},
      {"a reset", [&] { a->ResetPath(); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    ASSERT_EQ(a->hasPath(), s.hasPath);
    if (!s.hasPath) {
      EXPECT_TRUE(std::isinf(a->remainingDistance()));
      continue;
    }
    Vec3 at = a->transform().position(), to = a->destination();
    EXPECT_NEAR(a->remainingDistance(), std::hypot(to.x - at.x, to.z - at.z), 0.05f);
  }
}

}  // namespace
}  // namespace engine
