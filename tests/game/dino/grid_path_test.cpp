// The grid path search: Manhattan steps round blocked cells, nothing when the target is walled in.
#include <gtest/gtest.h>

#include "game/dino/FindingAStar.h"

namespace {

using A = FindingAStar;

// The grid is indexed by x first and then y, and each node is told its own position. Blocked cells
// are not range-checked, so they must lie inside the grid.
A::Grid MakeGrid(int w, int h, const std::vector<A::GridPos>& blocked) {
  A::Grid g(w, std::vector<A::Node>(h));
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) g[x][y].gridPos = {x, y};
  for (auto p : blocked) g[p.x][p.y].isWalkable = false;
  return g;
}

struct PathCase {
  const char* name;
  std::vector<A::GridPos> blocked;
  A::GridPos target;
  size_t length;  // nodes from the first step to the target; 0: no path
};

class GridPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(GridPath, FromTheFirstStepToTheTarget) {
  const PathCase& c = GetParam();
  A::Grid g = MakeGrid(5, 5, c.blocked);
  auto path = A::FindPath({0, 0}, c.target, g, {5, 5});
  ASSERT_EQ(path.size(), c.length);
  if (!path.empty()) {
    EXPECT_EQ(path.back()->gridPos, c.target);
    A::GridPos at{0, 0};
    for (auto* n : path) {
      // Starting from the origin, every step must change one coordinate by exactly one. This rules
      // out diagonals and gaps, and also a path that begins with the start cell itself.
      EXPECT_EQ(std::abs(n->gridPos.x - at.x) + std::abs(n->gridPos.y - at.y), 1);
      EXPECT_TRUE(n->isWalkable);
      at = n->gridPos;
    }
  }
}

// Open needs 4 + 4 = 8 steps. The wall leaves its gap at (2, 4), so the way is 4 up, 4 across and
// 4 down, 12 in all. WalledIn blocks both straight neighbours of the corner; the free diagonal
// cell (3, 3) does not help.
INSTANTIATE_TEST_SUITE_P(
    FindingAStar, GridPath,
    ::testing::Values(PathCase{"Open", {}, {4, 4}, 8},
                      PathCase{"RoundAWall", {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, {4, 0}, 12},
                      PathCase{"WalledIn", {{3, 4}, {4, 3}}, {4, 4}, 0},
                      PathCase{"OutsideTheGrid", {}, {7, 7}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
