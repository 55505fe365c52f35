#include "game/walkers/WalkerTypes.h"

#include "engine/core/Reflect.h"
#include "game/walkers/AiDog.h"
#include "game/walkers/AiHuman.h"
#include "game/walkers/AiHumanSpawner.h"

void RegisterWalkerComponents() {
  engine::RegisterComponent<AiHuman>("AiHuman");
  engine::RegisterComponent<AiDog>("AiDog");
  engine::RegisterComponent<AiHumanSpawner>("AiHumanSpawner");
}
