// Zones by the off-road routes that react to the vehicle (its collider tagged "autocol"): a road
// worker crosses the road, a toll barrier swings open; and the door through which the driver takes
// his seat.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class walkworker : public engine::Component {
 public:
  engine::Ref<engine::GameObject> worker;
  static void Reflect(engine::TypeBuilder<walkworker>& t);
  void OnTriggerEnter(engine::Collider& other) override;
};

class tollOpenTrigger : public engine::Component {
 public:
  engine::Ref<engine::GameObject> tollOpen;  // carries a rotation tweener
  engine::AudioClipPtr openSound;            // played through the barrier's audio source
  static void Reflect(engine::TypeBuilder<tollOpenTrigger>& t);
  void OnTriggerEnter(engine::Collider& other) override;
};

class doorAction : public engine::Component {
 public:
  engine::Ref<engine::GameObject> driver, joystickControl, vehiclecamera;
  int doorCount = 0;
  engine::AudioClipPtr openSound, closeSound;  // played through the vehicle's audio source
  static void Reflect(engine::TypeBuilder<doorAction>& t);
  void Start() override;
  void door();
  void offThirdPerson();
};
