#include "game/dino/MiniMapDino.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/city/VehicleController.h"

void MiniMapDino::Reflect(engine::TypeBuilder<MiniMapDino>& t) { t.Field("player", &MiniMapDino::player); }

void MiniMapDino::Awake() {
  // A car found here replaces the player set in the scene.
  if (VehicleController* v = engine::FindObjectOfType<VehicleController>())
    player = engine::Ref<engine::Transform>(&v->transform());
}

void MiniMapDino::LateUpdate() {
  engine::Transform* p = player.get();
  if (!p) return;
  engine::Vec3 at = p->position();
  transform().SetPosition({at.x, transform().position().y, at.z});
  transform().SetRotation(engine::Quat::Euler(90, p->eulerAngles().y, 0));
}
