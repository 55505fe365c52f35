#include "game/hud/MinimapSR.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/shared/CityLevel.h"

void MinimapSR::Reflect(engine::TypeBuilder<MinimapSR>& t) {
  t.Field("playerCar", &MinimapSR::playerCar).Field("minimapUIObj", &MinimapSR::minimapUIObj);
}

void MinimapSR::Update() {
  if (!playerCar)
    if (ICityLevel* level = CityLevels::Running()) playerCar = level->PlayerCar();
  const engine::Transform* car = playerCar.get();
  if (!car) return;
  engine::Transform& self = transform();
  const engine::Vec3 p = car->position();
  self.SetPosition({p.x + 50, self.position().y, p.z + 50});
  if (minimapUIObj) minimapUIObj->SetRotation(engine::Quat::Euler(0, 0, car->eulerAngles().y));
}
