// A turntable: turns its object around the scene's "Point" at 50 degrees a second.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class Transform;
}

class BIkeRotation : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;

  static void Reflect(engine::TypeBuilder<BIkeRotation>& t);
  void Start() override;
  void Update() override;
};
