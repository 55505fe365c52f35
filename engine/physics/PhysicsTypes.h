// Value types shared by the physics components and queries, and the registration of the
// physics components under their scene-file names.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // m/s², over the next step, mass ignored
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, mass ignored
};

// Bit flags for Rigidbody::constraints (the values scene files use).
struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 2;
  static constexpr int FreezePositionY = 4;
  static constexpr int FreezePositionZ = 8;
  static constexpr int FreezeRotationX = 16;
  static constexpr int FreezeRotationY = 32;
  static constexpr int FreezeRotationZ = 64;
  static constexpr int FreezePosition = 14;
  static constexpr int FreezeRotation = 112;
  static constexpr int FreezeAll = 126;
};

// Pointers stay valid until their objects are destroyed; read them in the frame they come from.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  Transform* transform = nullptr;  // the body's transform, else the collider's
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;
};

// What OnCollisionEnter/OnCollisionExit receive; the fields describe the other side.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 relativeVelocity;  // the other side's velocity minus this side's at first contact
  std::vector<ContactPoint> contacts;  // empty on exit
};

struct WheelHit {
  Vec3 point;
  Vec3 normal;
  Vec3 forwardDir;
  Vec3 sidewaysDir;
  Collider* collider = nullptr;
  float force = 0;  // suspension force in newtons
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

void RegisterPhysicsComponents();

}  // namespace engine
