/*
 * Adopts the city level's car if none was set, then moves its own transform after it on every
 * update, and does nothing while there is no car.
 */
#include "game/driving/MinimapSR.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/driving/LevelManager.h"

void MinimapSR::Reflect(engine::TypeBuilder<MinimapSR>& t) {
  t.Field("playerCar", &MinimapSR::playerCar).Field("minimapUIObj", &MinimapSR::minimapUIObj);
}

void MinimapSR::Update() {
  if (!playerCar)
    if (LevelManager* level = LevelManager::StaticInstance.get()) playerCar = level->playerCar;
  const engine::Transform* car = playerCar.get();
  if (!car) return;
  engine::Transform& self = transform();
  const engine::Vec3 p = car->position();
  // Height stays its own: a car at (100, 2, 30) puts a camera at height 80 at (150, 80, 80).
  self.SetPosition({p.x + 50, self.position().y, p.z + 50});
  if (minimapUIObj) minimapUIObj->SetRotation(engine::Quat::Euler(0, 0, car->eulerAngles().y));
}
