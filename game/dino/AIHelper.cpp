/*
 * Picks a random point in a sphere around a start position and moves it onto the navigation mesh.
 */
#include "game/dino/AIHelper.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"

engine::Vec3 AIHelper::GetRandomNavMeshPoint(engine::Vec3 startPos, float radius) {
  engine::Vec3 candidate = startPos + engine::Random::insideUnitSphere() * radius;
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(candidate, hit, radius, 1)) return hit.position;
  return {0, 0, 0};
}
