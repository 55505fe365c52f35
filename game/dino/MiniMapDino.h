// Keeps the minimap camera above the car, looking straight down and turned with the car's heading.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class MiniMapDino : public engine::Component {
 public:
  static constexpr int kExecutionOrder = 50;  // after the level controller picked the car
  engine::Ref<engine::Transform> player;

  static void Reflect(engine::TypeBuilder<MiniMapDino>& t);

  void Awake() override;
  void LateUpdate() override;
};
