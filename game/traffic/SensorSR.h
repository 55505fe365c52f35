// A trigger sensor on a traffic car: its object's name picks the obstacle mark it sets on entry and
// clears on exit, once nothing it counts is left inside ("BRSensor" holds the car's braking and its
// backing up).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class AICarScript;
namespace engine {
template <typename T>
class TypeBuilder;
class Collider;
}

class SensorSR : public engine::Component {
 public:
  engine::Ref<AICarScript> aicarscript;

  static void Reflect(engine::TypeBuilder<SensorSR>& t);
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  // Whether something the mark counts is inside now (what was destroyed or switched off inside is not).
  bool Holds();

 private:
  void Mark(engine::Collider& other, bool value);

  std::vector<engine::Ref<engine::Collider>> held_;
};
