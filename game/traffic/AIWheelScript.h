// A traffic car's wheel model: spins, steers and rides on the suspension of the wheel collider it follows.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class WheelCollider;
template <typename T>
class TypeBuilder;
}  // namespace engine

class AIWheelScript : public engine::Component {
 public:
  engine::Ref<engine::WheelCollider> myWheelCollider;

  static void Reflect(engine::TypeBuilder<AIWheelScript>& t);
  void FixedUpdate() override;
};
