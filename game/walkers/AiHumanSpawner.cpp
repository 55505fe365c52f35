#include "game/walkers/AiHumanSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "game/shared/CityLevel.h"

using engine::Log;

void AiHumanSpawner::Reflect(engine::TypeBuilder<AiHumanSpawner>& t) {
  t.Field("aiPrefab", &AiHumanSpawner::aiPrefab)
      .Field("parent", &AiHumanSpawner::parent)
      .Field("spawnPoint", &AiHumanSpawner::spawnPoint)
      .Handler("SpawnAi", &AiHumanSpawner::SpawnAi);
}

void AiHumanSpawner::Start() { SpawnAi(); }

void AiHumanSpawner::SpawnAi() {
  if (aiPrefab.size() < 2 || !aiPrefab[0] || !aiPrefab[1]) {
    Log::Error("AiHumanSpawner on '{}': it needs two walker templates in aiPrefab; no walkers are made",
               gameObject().name);
    return;
  }
  ICityLevel* level = CityLevels::Running();
  if (!level) Log::Error("AiHumanSpawner on '{}': there is no level controller to hand the walkers to", gameObject().name);
  int skipped = 0;
  for (const auto& point : spawnPoint) {
    if (!point) {
      ++skipped;
      continue;
    }
    const engine::GameObject& from = *aiPrefab[static_cast<size_t>(engine::Random::Range(0, 2))];
    engine::GameObject* walker =
        engine::Instantiate(from, point->position(), engine::Quat::identity(), parent.get());
    if (!walker) continue;
    walker->SetActive(true);
    if (level) level->AddWalker(*walker);
  }
  if (skipped) Log::Warning("AiHumanSpawner on '{}': {} spawn points are gone", gameObject().name, skipped);
}
