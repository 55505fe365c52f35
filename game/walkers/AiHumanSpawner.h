// Puts the city's pedestrians on the street when the level starts: one walker per spawn point, from
// the first or the second template by chance, registered with the level controller for its culling.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
template <typename T>
class TypeBuilder;
}  // namespace engine

class AiHumanSpawner : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> aiPrefab;  // only the first two are used
  engine::Ref<engine::Transform> parent;
  std::vector<engine::Ref<engine::Transform>> spawnPoint;

  static void Reflect(engine::TypeBuilder<AiHumanSpawner>& t);

  void Start() override;
  // With fewer than two templates: one error and no walkers.
  void SpawnAi();
};
