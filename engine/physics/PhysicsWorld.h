// The physics world of one engine (an engine module): keeps the bodies and colliders that are
// enabled, mirrors them into the simulation, steps it inside each fixed step and delivers trigger
// and contact callbacks. Internal to the physics module; game code uses Physics and the components.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class WheelCollider;
}

namespace engine::physics_detail {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current engine's world, created and hooked into the fixed step on first use.
  static World& Get();

  void Add(Rigidbody* rb);
  void Remove(Rigidbody* rb);
  void Add(Collider* c);
  void Remove(Collider* c);

  Vec3 gravity() const;
  void SetGravity(Vec3 g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool IsIgnored(int a, int b) const;

  // Brings every change of components and transforms into the simulation, field edits of static
  // colliders included (a step sees those only with a move of the collider or its switching on).
  void Sync();
  std::vector<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                  bool hitTriggers, bool nearestOnly);
  // The simulation objects whose bounds touch the box, for casts that stay inside it, into `out`; `generation`
  // tells when the list goes stale (a step, colliders coming or going). What no cast could meet is left out:
  // `leaveOut`'s own objects (its riding triggers too) and bodies without a part to hit. What rests round the
  // box is read through `resting`, kept by the caller from one look-up to the next.
  void ObjectsIn(Vec3 boxMin, Vec3 boxMax, const Rigidbody* leaveOut, std::vector<Physics::RayGate::Candidate>& out,
                 uint64_t& generation, Physics::RayGate::Resting& resting);
  uint64_t generation() const;
  // Raycast against `objects` only (from ObjectsIn, still current), appending every hit to `out` in the
  // order found (SortHits puts them in RaycastAll's order).
  void RaycastAmong(const std::vector<Physics::RayGate::Candidate>& objects, Vec3 origin, Vec3 direction,
                    float maxDistance, int layerMask, bool hitTriggers, std::vector<RaycastHit>& out);
  // Nearest first; hits at one distance in registration order, so the order of the search does not show.
  static void SortHits(std::vector<RaycastHit>& out) { SortHits(out, false); }
  // Whether SortHits puts `a` before `b`; of two alike in both distance and collider, it keeps the one found first first.
  static bool HitBefore(const RaycastHit& a, const RaycastHit& b);
  void Step(float dt);

 private:
  // Nearest first; hits at one distance in registration order, so the order of the search does not show.
  static void SortHits(std::vector<RaycastHit>& out, bool nearestOnly);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics_detail
