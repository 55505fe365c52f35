// Holds the checkpoint groups of one level list (CheckPoint levels, or Parking levels 5..9) and
// shows the group of the current level; the finish counts once its last checkpoint is passed.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class VehicleController;

class CheckPointManger : public engine::Component {
 public:
  // One group per level id; a group's children, in order, are its checkpoints.
  std::vector<engine::Ref<engine::GameObject>> checkpoints;
  engine::Ref<VehicleController> playrcar;
  // The HUD strip; its child n + 6 (CheckPoint) or n + 5 (Parking) marks checkpoint n.
  engine::Ref<engine::GameObject> checkPointBG;
  bool isAllCheckPTchecked = false;

  static void Reflect(engine::TypeBuilder<CheckPointManger>& t);

  void Start() override;

  // The group of the running level, or null (with one error) when the scene has none for it.
  engine::GameObject* CurrentGroup() const;
  // Hides the strip's indicator at that child index; a missing one is a scene error.
  void HideIndicator(int childIndex) const;
};
