// Scene markers of the traffic that carry no behaviour: a zone of traffic, and a stand whose trigger
// only looks at what touches it.
#pragma once
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class AICarZones : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<AICarZones>&) {}
};

class AutoStand : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<AutoStand>&) {}
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
