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
  // `leaveOut`, when given, is a body whose own colliders the casts pass by (the caster's own car).
  class RayGate {
   public:
    RayGate(Vec3 boxMin, Vec3 boxMax, const Rigidbody* leaveOut = nullptr);
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       int layerMask = kAllLayers, bool hitTriggers = false) const;
    // How many colliders' objects the box holds (bodies count once).
    size_t candidates() const { return objects_.size(); }

   private:
    Vec3 min_, max_;
    const Rigidbody* leaveOut_ = nullptr;
    uint64_t generation_ = 0;
    std::vector<const void*> objects_;
  };

  // Brings colliders added, changed or moved by code into the world now, the field edits of static
  // colliders included; steps and queries bring in what was added, moved or switched on themselves.
  static void SyncTransforms();
};

}  // namespace engine
