// The roof trigger of a traffic car: a car or wheel landing on the roof puts the car back on its loop
// at once, without waiting for the scene-wide lock.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AICarScript;
namespace engine {
template <typename T>
class TypeBuilder;
}

class Respawn : public engine::Component {
 public:
  engine::Ref<AICarScript> AICarObj;

  static void Reflect(engine::TypeBuilder<Respawn>& t);
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void spawnCar();
};
