// Scene queries and world settings of the current engine's physics world. The world steps inside
// each fixed step (Hook::PhysicsStep, after the FixedUpdate callbacks) and then delivers trigger
// and contact callbacks; it installs itself when the first body or collider is enabled.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kAllLayers = -1;

  // Hooks the simulation into the current engine now (otherwise done on first use).
  static void Install();

  static Vec3 gravity();
  static void SetGravity(Vec3 g);

  // Nearest hit along the ray; direction need not be unit length. Triggers only when asked.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, bool hitTriggers = false);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, int layerMask = kAllLayers,
                      bool hitTriggers = false);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            int layerMask = kAllLayers, bool hitTriggers = false);

  // Layers 0..31. Pairs of ignored layers neither touch nor trigger each other.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // Casts that all stay within one box (a car's sensor rays, say): the box is looked up in the world once
  // and each cast then tests only what the box holds. Every cast gives exactly what RaycastAll would;
  // one that leaves the box, or comes after a step or after colliders came or went, is cast in full.
  // `leaveOut`, when given, is a body whose own colliders (its riding triggers too) the casts pass by (the
  // caster's own car). A gate kept from one look-up to the next (Look) keeps its buffers.
  class RayGate {
   public:
    RayGate() = default;
    RayGate(Vec3 boxMin, Vec3 boxMax, const Rigidbody* leaveOut = nullptr) { Look(boxMin, boxMax, leaveOut); }
    // Looks up what a new box holds, forgetting the last box.
    void Look(Vec3 boxMin, Vec3 boxMax, const Rigidbody* leaveOut = nullptr);
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       int layerMask = kAllLayers, bool hitTriggers = false) const;
    // A cast's ray with the end point the full cast works out for it (at most 1e6 away), worked out once:
    // for the box round a set of rays and for the cast.
    struct Ray {
      Ray(Vec3 origin, Vec3 direction, float maxDistance = kInfinity);
      Vec3 origin, direction, end;
      float maxDistance;
      bool cast;  // false for a ray of no direction or length, which meets nothing
    };
    // The first hit of RaycastAll that `passBy(hit)` does not pass by, without building the list (`passBy`
    // casts through another gate, if at all: the gate keeps the hits it sorts through).
    template <typename PassBy>
    bool Raycast(const Ray& ray, RaycastHit& hit, int layerMask, bool hitTriggers, const PassBy& passBy) const {
      return Nearest(ray, hit, layerMask, hitTriggers,
                     [](const void* f, const RaycastHit& h) { return (*static_cast<const PassBy*>(f))(h); }, &passBy);
    }
    bool Raycast(const Ray& ray, RaycastHit& hit, int layerMask = kAllLayers, bool hitTriggers = false) const {
      return Nearest(ray, hit, layerMask, hitTriggers, nullptr, nullptr);
    }
    // How many colliders' objects the box holds that a cast could meet (bodies count once).
    size_t candidates() const { return candidates_.size(); }

    // What the box holds of one simulation object, as the world's gated casts read it.
    struct Candidate {
      const void* object;
      Vec3 min, max;  // the bounds of its shape where it stood at the look-up
      bool trigger;
    };

    // The part of the world at rest round the box (the broadphase's tree of objects that did not move
    // lately: road and buildings, parked bodies), kept from one look-up to the next in a room a few
    // metres larger than the box while nothing that tree holds in the room comes, goes or moves.
    struct Resting {
      struct Leaf {
        const void* proxy;
        Vec3 min, max;  // the box the tree keeps for it
      };
      std::vector<Leaf> leaves;  // every one whose box meets the room
      Vec3 roomMin, roomMax;
      uint64_t seen = 0;  // how many changes to that tree the room has been checked against
      uint64_t world = 0;  // whose tree; none yet at 0
    };

   private:
    bool Nearest(const Ray& ray, RaycastHit& hit, int layerMask, bool hitTriggers,
                 bool (*passBy)(const void*, const RaycastHit&), const void* context) const;
    // Whether the cast stays in the box and the look-up is still current in a world at `generation`.
    bool Gated(const Ray& ray, uint64_t generation) const;
    Vec3 min_, max_;
    const Rigidbody* leaveOut_ = nullptr;
    uint64_t generation_ = 0;
    std::vector<Candidate> candidates_;
    Resting resting_;
    size_t solid_ = 0;  // the candidates that are not triggers
    mutable std::vector<RaycastHit> hits_;  // scratch of the nearest-hit casts
  };

  // Brings colliders added, changed or moved by code into the world now, the field edits of static
  // colliders included; steps and queries bring in what was added, moved or switched on themselves.
  static void SyncTransforms();
};

}  // namespace engine
