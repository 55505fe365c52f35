/*
 * Static front of the current engine's physics world: each call forwards to World::Get() and no
 * state is kept here. Both Raycast forms and RaycastAll share one world query, whose last argument
 * chooses between the nearest hit and every hit.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::World;

// Fetching the world is enough to install it, so the result is dropped.
void Physics::Install() { World::Get(); }

Vec3 Physics::gravity() { return World::Get().gravity(); }
void Physics::SetGravity(Vec3 g) { World::Get().SetGravity(g); }

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
  auto hits = World::Get().Raycast(origin, direction, maxDistance, layerMask, hitTriggers, true);
  // On a miss the caller's hit keeps its old value.
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, bool hitTriggers) {
  return !World::Get().Raycast(origin, direction, maxDistance, layerMask, hitTriggers, true).empty();
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            bool hitTriggers) {
  return World::Get().Raycast(origin, direction, maxDistance, layerMask, hitTriggers, false);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  World::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return World::Get().IsIgnored(layerA, layerB); }

void Physics::SyncTransforms() { World::Get().Sync(); }

}  // namespace engine
