/*
 * Spreads a level's creatures over the map once, when the scene starts. Cells builds a square grid
 * with room for the total, SpawnDinoRandom shuffles it, and each creature made uses up the next
 * cell, so no two share one. The hunting kind is placed before the friendly kind from the same
 * list.
 */
#include "game/dino/DinoSpawner.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"

void DinoLevelInfoSO::Reflect(engine::TypeBuilder<DinoLevelInfoSO>& t) {
  t.Field("level", &DinoLevelInfoSO::level)
      .Field("friendlyCreaturePrefabs", &DinoLevelInfoSO::friendlyCreaturePrefabs)
      .Field("huntingCreaturePrefabs", &DinoLevelInfoSO::huntingCreaturePrefabs)
      .Field("friendlySpawnAmount", &DinoLevelInfoSO::friendlySpawnAmount)
      .Field("huntingSpawnAmount", &DinoLevelInfoSO::huntingSpawnAmount);
}

void DinoSpawner::Reflect(engine::TypeBuilder<DinoSpawner>& t) {
  t.Field("dinoLevelInfoSO", &DinoSpawner::dinoLevelInfoSO)
      .Field("huntingParent", &DinoSpawner::huntingParent)
      .Field("friendlyParent", &DinoSpawner::friendlyParent);
}

// Copies only the configuration; the creature list, counters and spawned_ start fresh, so a copied
// spawner does its own spawning.
DinoSpawner::DinoSpawner(const DinoSpawner& o)
    : engine::Component(o), dinoLevelInfoSO(o.dinoLevelInfoSO), huntingParent(o.huntingParent),
      friendlyParent(o.friendlyParent) {}

// Rounds the square root of the total up to get the grid side, and negative counts add nothing.
// For 10 friendly and 7 hunting, 17 gives side 5 and 25 cells, each 2800 / 5 = 560 wide, with
// centres from -1120 to 1120.
std::vector<engine::Vec3> DinoSpawner::Cells(int friendly, int hunting) const {
  std::vector<engine::Vec3> cells;
  int total = std::max(0, friendly) + std::max(0, hunting);
  int g = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(total))));
  if (g <= 0) return cells;
  int w = (maxPosX - minPosX) / g, h = (maxPosY - minPosY) / g;
  for (int j = 0; j < g; ++j)
    for (int k = 0; k < g; ++k)
      cells.push_back({static_cast<float>(minPosX + w / 2 + j * w), 0, static_cast<float>(minPosY + h / 2 + k * h)});
  return cells;
}

void DinoSpawner::Start() { SpawnDinoRandom(); }

void DinoSpawner::SpawnDinoRandom() {
  if (spawned_) return;
  spawned_ = true;
  DinoLevelInfoSO* info = dinoLevelInfoSO.get();
  if (!info) return;
  int F = info->friendlySpawnAmount, H = info->huntingSpawnAmount;
  std::vector<engine::Vec3> cells = Cells(F, H);
  // Swaps each cell with a random one at or after it, so taking cells in order gives random
  // places.
  for (size_t i = 0; i < cells.size(); ++i) std::swap(cells[i], cells[engine::Random::Range(static_cast<int>(i), static_cast<int>(cells.size()))]);
  size_t next = 0;
  // Places one random template on the next cell. False ends the loop of that kind, and a template
  // that fails to load uses up no cell.
  auto place = [&](const std::vector<std::string>& templates, engine::Transform* parent) {
    if (templates.empty()) {
      engine::Log::Error("DinoSpawner: a creature count is above 0 but its template list is empty");
      return false;
    }
    const std::string& name = templates[engine::Random::Range(0, static_cast<int>(templates.size()))];
    engine::GameObject* tmpl = engine::Resources::Load(name);
    if (!tmpl) return false;
    engine::GameObject* made = engine::Instantiate(*tmpl, cells[next++], engine::Quat::identity(), parent);
    if (made) enemyList.emplace_back(made);
    return made != nullptr;
  };
  while (huntingCreatureAmount < H && next < cells.size()) {
    if (!place(info->huntingCreaturePrefabs, huntingParent.get())) break;
    ++huntingCreatureAmount;
  }
  while (friendlyCreatureAmount < F) {
    if (next >= cells.size()) {
      engine::Log::Warning(kNotEnoughCells);
      break;
    }
    if (!place(info->friendlyCreaturePrefabs, friendlyParent.get())) break;
    ++friendlyCreatureAmount;
  }
  if (huntingCreatureAmount < H) engine::Log::Warning(kNotEnoughCells);
}
