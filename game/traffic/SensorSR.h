// A trigger sensor on a traffic car: its object's name picks the obstacle mark it sets on entry and
// clears on exit ("BRSensor" holds the car's braking and its backing up).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AICarScript;
namespace engine {
template <typename T>
class TypeBuilder;
}

class SensorSR : public engine::Component {
 public:
  engine::Ref<AICarScript> aicarscript;

  static void Reflect(engine::TypeBuilder<SensorSR>& t);
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Mark(engine::Collider& other, bool value);
};
