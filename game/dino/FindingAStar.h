// A grid path search (4-neighbour A* with Manhattan costs), kept for tools and tests; the creatures
// walk the navigation mesh instead. Each search needs fresh nodes: their costs are not reset.
#pragma once
#include <memory>
#include <vector>

class FindingAStar {
 public:
  struct GridPos {
    int x = 0, y = 0;
    bool operator==(const GridPos&) const = default;
  };
  struct Node {
    GridPos gridPos;
    bool isWalkable = true;
    int gCost = 0, hCost = 0;
    Node* parent = nullptr;
    int fCost() const { return gCost + hCost; }
  };
  // grid[x][y]; gridSize = {width, height}.
  using Grid = std::vector<std::vector<Node>>;

  // From the first node after the start to the target; empty when there is no path.
  static std::vector<Node*> FindPath(GridPos start, GridPos target, Grid& grid, GridPos gridSize);
};
