/*
 * Expands the cheapest open node until the target is reached, writing costs and parent links into
 * the caller's grid. The returned pointers refer to that grid, so it must outlive the path and not
 * be resized.
 */
#include "game/dino/FindingAStar.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {
int Manhattan(FindingAStar::GridPos a, FindingAStar::GridPos b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
}  // namespace

std::vector<FindingAStar::Node*> FindingAStar::FindPath(GridPos start, GridPos target, Grid& grid, GridPos size) {
  // Checks the real column lengths as well as the given size, so an uneven grid is not read out of
  // bounds.
  auto inside = [&](GridPos p) {
    return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y && p.x < static_cast<int>(grid.size()) &&
           p.y < static_cast<int>(grid[p.x].size());
  };
  if (!inside(start) || !inside(target)) return {};
  Node* startNode = &grid[start.x][start.y];
  Node* targetNode = &grid[target.x][target.y];
  std::vector<Node*> open{startNode};
  std::set<Node*> closed;
  while (!open.empty()) {
    size_t best = 0;
    // Equal totals are settled by the lower hCost, the node nearer the target.
    for (size_t i = 1; i < open.size(); ++i)
      if (open[i]->fCost() < open[best]->fCost() ||
          (open[i]->fCost() == open[best]->fCost() && open[i]->hCost < open[best]->hCost))
        best = i;
    Node* current = open[best];
    open.erase(open.begin() + static_cast<long>(best));
    closed.insert(current);
    if (current == targetNode) {
      std::vector<Node*> path;
      // Stops before the start node: (0,0) to (2,0) on open ground gives (1,0), (2,0). Equal start
      // and target give an empty path.
      for (Node* n = targetNode; n && n != startNode; n = n->parent) path.push_back(n);
      std::reverse(path.begin(), path.end());
      return path;
    }
    GridPos p = current->gridPos;
    for (GridPos q : {GridPos{p.x - 1, p.y}, GridPos{p.x, p.y - 1}, GridPos{p.x, p.y + 1}, GridPos{p.x + 1, p.y}}) {
      if (!inside(q)) continue;
      Node* n = &grid[q.x][q.y];
      if (!n->isWalkable || closed.count(n)) continue;
      int g = current->gCost + Manhattan(p, q);
      bool isOpen = std::find(open.begin(), open.end(), n) != open.end();
      if (g < n->gCost || !isOpen) {
        n->gCost = g;
        n->hCost = Manhattan(q, target);
        n->parent = current;
        if (!isOpen) open.push_back(n);
      }
    }
  }
  return {};
}
