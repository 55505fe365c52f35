#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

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

void Physics::RayGate::Look(Vec3 boxMin, Vec3 boxMax, const Rigidbody* leaveOut) {
  min_ = {std::min(boxMin.x, boxMax.x), std::min(boxMin.y, boxMax.y), std::min(boxMin.z, boxMax.z)};
  max_ = {std::max(boxMin.x, boxMax.x), std::max(boxMin.y, boxMax.y), std::max(boxMin.z, boxMax.z)};
  leaveOut_ = leaveOut;
  World::Get().ObjectsIn(min_, max_, leaveOut, candidates_, generation_, resting_);
  solid_ = static_cast<size_t>(std::count_if(candidates_.begin(), candidates_.end(),
                                             [](const Candidate& c) { return !c.trigger; }));
}

Physics::RayGate::Ray::Ray(Vec3 origin_, Vec3 direction_, float maxDistance_)
    : origin(origin_), direction(direction_), end(origin_), maxDistance(maxDistance_) {
  float len = direction.Magnitude();
  cast = len > 1e-9f && std::isfinite(len) && maxDistance > 0;
  if (cast) end = origin + direction / len * std::min(maxDistance, 1e6f);
}

bool Physics::RayGate::Gated(const Ray& ray, uint64_t generation) const {
  auto inside = [this](Vec3 p) {
    return p.x >= min_.x && p.y >= min_.y && p.z >= min_.z && p.x <= max_.x && p.y <= max_.y && p.z <= max_.z;
  };
  // A segment with both ends in the box stays in it.
  return generation == generation_ && ray.cast && inside(ray.origin) && inside(ray.end);
}

std::vector<RaycastHit> Physics::RayGate::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                     bool hitTriggers) const {
  World& w = World::Get();
  std::vector<RaycastHit> hits;
  if (!Gated(Ray(origin, direction, maxDistance), w.generation())) {
    hits = w.Raycast(origin, direction, maxDistance, layerMask, hitTriggers, false);
    if (leaveOut_) std::erase_if(hits, [this](const RaycastHit& h) { return h.rigidbody == leaveOut_; });
    return hits;
  }
  w.RaycastAmong(candidates_, origin, direction, maxDistance, layerMask, hitTriggers, hits);
  World::SortHits(hits);
  return hits;
}

bool Physics::RayGate::Nearest(const Ray& ray, RaycastHit& hit, int layerMask, bool hitTriggers,
                               bool (*passBy)(const void*, const RaycastHit&), const void* context) const {
  World& w = World::Get();
  if (!Gated(ray, w.generation())) {
    for (const RaycastHit& h : RaycastAll(ray.origin, ray.direction, ray.maxDistance, layerMask, hitTriggers)) {
      if (passBy && passBy(context, h)) continue;
      hit = h;
      return true;
    }
    return false;
  }
  if (!hitTriggers && solid_ == 0) return false;  // nothing a cast of no triggers could meet
  hits_.clear();
  w.RaycastAmong(candidates_, ray.origin, ray.direction, ray.maxDistance, layerMask, hitTriggers, hits_);
  // The hits in the order RaycastAll sorts them, taken one at a time until one is not passed by: the
  // nearest, at one distance the earliest registered, and of two alike the one found first.
  while (!hits_.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < hits_.size(); ++i)
      if (World::HitBefore(hits_[i], hits_[best])) best = i;
    if (!passBy || !passBy(context, hits_[best])) {
      hit = hits_[best];
      return true;
    }
    hits_.erase(hits_.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return false;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  World::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return World::Get().IsIgnored(layerA, layerB); }

void Physics::SyncTransforms() { World::Get().Sync(); }

}  // namespace engine
