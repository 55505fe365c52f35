// A dog of the city: every 1 or 2 s it runs after its target at a new speed; while the target is
// switched off it wanders the plain walkable ground (area mask 1) instead. The player's car hitting
// it costs health and switches it off.
#pragma once
#include "engine/core/Transform.h"
#include "game/walkers/AiWalker.h"

class AiDog : public AiWalker {
 public:
  static constexpr int kMinSpeed = 3, kMaxSpeed = 7;
  static constexpr int kMinPause = 1, kMaxPause = 2;  // whole seconds between passes
  static constexpr int kWanderMask = 1;

  engine::Ref<engine::Transform> target;

  static void Reflect(engine::TypeBuilder<AiDog>& t);

  // One pass of the routine: a new speed, after the target, or a wander while the target is off.
  void ChasePass();
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  engine::Routine MovingRandom() override;
};
