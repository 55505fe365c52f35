#include "game/hud/BIkeRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void BIkeRotation::Reflect(engine::TypeBuilder<BIkeRotation>& t) { t.Field("target", &BIkeRotation::target); }

void BIkeRotation::Start() {
  engine::GameObject* point = engine::GameObject::Find("Point");
  target = point ? &point->transform() : nullptr;
}

void BIkeRotation::Update() {
  if (target) transform().RotateAround(target->position(), engine::Vec3::up(), -50 * engine::Time::deltaTime());
}
