// Keeps the minimap camera over the car (offset by 50 on x and z) and turns the minimap frame with
// the car's heading.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class Transform;
}

class MinimapSR : public engine::Component {
 public:
  engine::Ref<engine::Transform> playerCar;  // unset: the city level's car
  engine::Ref<engine::Transform> minimapUIObj;

  static void Reflect(engine::TypeBuilder<MinimapSR>& t);
  void Update() override;
};
