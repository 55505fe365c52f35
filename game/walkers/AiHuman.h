// A pedestrian of the city: it wanders on the navigation mesh from one random point to the next until
// the player's car runs into it, which costs health and takes it off the street for good.
#pragma once
#include "game/walkers/AiWalker.h"

class AiHuman : public AiWalker {
 public:
  static constexpr int kMinPriority = 1, kMaxPriority = 98;

  static void Reflect(engine::TypeBuilder<AiHuman>& t);

  void Start() override;
  // One frame of the wander: once the agent is done, the next random point within 50 units.
  void Wander();
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  engine::Routine MovingRandom() override;
};
