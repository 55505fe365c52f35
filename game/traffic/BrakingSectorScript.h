// A braking zone before a junction: a traffic car entering with something ahead of it and at speed brakes.
#pragma once
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class BrakingSectorScript : public engine::Component {
 public:
  float maxBreakTorque = 0;
  float minCarSpeed = 0;

  static void Reflect(engine::TypeBuilder<BrakingSectorScript>& t);
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
