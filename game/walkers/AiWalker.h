// What the city's pedestrians and dogs share: their agent and animator, the wander routine's handle,
// the latest destination, the "Blend" parameter fed from the agent's speed, random points on the
// navigation mesh, and leaving the level controller's list when the player's car hits them.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMesh.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
template <typename T>
class TypeBuilder;
}  // namespace engine

class AiWalker : public engine::Component {
 public:
  static constexpr float kWanderRadius = 50;
  static constexpr float kMaxBlend = 1;
  static constexpr float kArrivalAllowance = 0.05f;  // metres

  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<engine::Animator> animator;
  engine::RoutineHandle movingRandom;
  engine::Vec3 nextPos;
  int speedToHash = 0;
  bool isDie = false;
  // Scene-set, optional: a source outside the walker (it is switched off when hit) that cries out.
  engine::Ref<engine::AudioSource> hitSound;

  // A random point of the mesh near startPos on the allowed areas; the world origin when the
  // random spot has no mesh point within `radius`.
  static engine::Vec3 GetRandomPoint(engine::Vec3 startPos, float radius, int areaMask = engine::kAllAreas);
  // The agent has nowhere left to go: no path, or within its stopping distance of the end.
  static bool Arrived(const engine::NavMeshAgent& agent);

  void StartMoving();

  AiWalker() = default;
  // A copy (a walker made from a template) starts afresh: no routine, not started.
  AiWalker(const AiWalker& o)
      : Component(o), nextPos(o.nextPos), speedToHash(o.speedToHash), isDie(o.isDie), hitSound(o.hitSound) {}

  void OnEnable() override;
  void Start() override;
  void Update() override;

 protected:
  virtual engine::Routine MovingRandom() = 0;
  // The car's hit: costs health through the level controller's damage entry and takes the walker
  // out of the controller's list, so the distance culling never switches it on again.
  void HitByPlayer();

 private:
  bool started_ = false;
  float blend_ = -1;  // "Blend" as last written; written again only when it changes
};
