// Creature lists for the dinosaur levels, and the spawner that spreads them over a coarse grid of
// the map when its scene starts: one creature a cell, hunting ones first.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

// A data asset in the scene: templates (prefab names in assets/prefabs/) and how many of each kind.
class DinoLevelInfoSO : public engine::Component {
 public:
  int level = 0;
  std::vector<std::string> friendlyCreaturePrefabs, huntingCreaturePrefabs;
  int friendlySpawnAmount = 0, huntingSpawnAmount = 0;

  static void Reflect(engine::TypeBuilder<DinoLevelInfoSO>& t);
};

class DinoSpawner : public engine::Component {
 public:
  // Its creatures exist before the level controller lists the group's creatures at start.
  static constexpr int kExecutionOrder = -200;
  static constexpr const char* kNotEnoughCells = "Không đủ ô spawn để đặt toàn bộ sinh vật!";

  engine::Ref<DinoLevelInfoSO> dinoLevelInfoSO;
  engine::Ref<engine::Transform> huntingParent, friendlyParent;
  std::vector<engine::Ref<engine::GameObject>> enemyList;
  int huntingCreatureAmount = 0, friendlyCreatureAmount = 0;
  const int maxPosX = 1400, maxPosY = 1400, minPosX = -1400, minPosY = -1400;

  static void Reflect(engine::TypeBuilder<DinoSpawner>& t);

  DinoSpawner() = default;
  DinoSpawner(const DinoSpawner& o);

  // The grid's cell centres before the shuffle, for F + H creatures.
  std::vector<engine::Vec3> Cells(int friendly, int hunting) const;
  void SpawnDinoRandom();

  void Start() override;

 private:
  bool spawned_ = false;
};
