#include "game/city/GiftIconHinding.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

void GiftIconHinding::Reflect(engine::TypeBuilder<GiftIconHinding>& t) {
  t.Field("gifticonsbaseObj", &GiftIconHinding::gifticonsbaseObj).Field("checkpointNo", &GiftIconHinding::checkpointNo);
}

void GiftIconHinding::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") && !other.CompareTag("playercollider")) return;
  engine::GameObject* base = gifticonsbaseObj.get();
  if (!base) {
    engine::Log::Error("GiftIconHinding on '{}': gifticonsbaseObj is not set", gameObject().name);
    return;
  }
  int index = checkpointNo + kFirstHint;
  engine::Transform* hint = base->transform().GetChild(index);
  if (!hint) {
    engine::Log::Error("GiftIconHinding on '{}': '{}' has no child {} (it has {})", gameObject().name, base->name,
                       index, base->transform().childCount());
    return;
  }
  hint->gameObject().SetActive(false);
}
