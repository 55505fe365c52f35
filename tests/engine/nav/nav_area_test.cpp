// Navigation areas marked on the walkable geometry: queries and paths honour the area mask.
#include <gtest/gtest.h>

#include <vector>

#include "NavFixture.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshArea.h"

namespace engine {
namespace {

using nav_fixture::Box;

// Two slabs side by side: plain ground west of x = 0, and east of it a group whose area is `area`.
struct TwoAreas {
  testing_support::TestEngine t;
  explicit TwoAreas(int area) {
    RegisterPhysicsComponents();
    RegisterNavComponents();
    // West covers x from -30 to 0 and East from 0 to 30, both with their top at y = 0, so the
    // slabs meet without a gap.
    Box(t.engine, "West", {-15, -0.5f, 0}, {30, 1, 20});
    GameObject* group = t.engine.CreateGameObject("Marked");
    group->SetActive(false);
    group->AddComponent<NavMeshArea>()->area = area;
    group->SetActive(true);
    // The area sits on the parent and the collider on its child, so the tests also rely on an area
    // reaching the geometry below it. This must be done before the surface is switched on.
    Box(t.engine, "East", {15, -0.5f, 0}, {30, 1, 20})->transform().SetParent(&group->transform());
    GameObject* g = t.engine.CreateGameObject("NavMesh");
    g->SetActive(false);
    auto* surface = g->AddComponent<NavMeshSurface>();
    surface->cellSize = 0.5f;
    surface->tileSize = 32;
    g->SetActive(true);
  }
};

TEST(NavArea, SamplingKeepsToTheAllowedAreas) {
  TwoAreas scene(3);
  ASSERT_NE(NavMesh::Active(), nullptr);
  struct Case {
    const char* what;
    float x;
    int mask;
    bool found;
    int areaBit;
  } cases[] = {
      {"ground, mask 1", -10, 1, true, 1},
      {"marked, mask 1", 10, 1, false, 0},
      {"marked, its own bit", 10, 1 << 3, true, 1 << 3},
      {"marked, all areas", 10, kAllAreas, true, 1 << 3},
      {"ground, the marked bit only", -10, 1 << 3, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit hit;
    // The points lie 10 m from the border and the radius is 2, so a refused area can not be
    // replaced by a hit on the other slab.
    EXPECT_EQ(NavMesh::SamplePosition({c.x, 0, 0}, hit, 2, c.mask), c.found);
    if (c.found) {
      EXPECT_EQ(hit.mask, c.areaBit);
    }
  }
}

TEST(NavArea, PathsCrossIntoAMarkedAreaOnlyWhenItsBitIsAllowed) {
  TwoAreas scene(3);
  std::vector<Vec3> corners;
  EXPECT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, kAllAreas, corners));
  EXPECT_NEAR(corners.back().x, 10, 0.5f);
  EXPECT_FALSE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, 1, corners));
}

TEST(NavArea, AnAreaOutOfRangeIsOneErrorAndCountsAsGround) {
  // 16 is one past the last area, and the slab must then answer to mask 1 like ground.
  TwoAreas scene(16);
  EXPECT_EQ(Log::Count("is not 0 to 15"), 1u);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({10, 0, 0}, hit, 2, 1));
  EXPECT_EQ(hit.mask, 1);
}

}  // namespace
}  // namespace engine
