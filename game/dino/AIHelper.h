// Random points on the navigation mesh for the creatures' patrols.
#pragma once
#include "engine/core/Math.h"

class AIHelper {
 public:
  // A random point within `radius` of startPos, moved to the nearest mesh point of the first area;
  // the world origin when there is none.
  static engine::Vec3 GetRandomNavMeshPoint(engine::Vec3 startPos, float radius);
};
