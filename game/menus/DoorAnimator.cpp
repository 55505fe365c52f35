/*
 * Searches an object's components with dynamic_cast, since the interface itself is not a component
 * type.
 */
#include "game/menus/DoorAnimator.h"

#include "engine/core/GameObject.h"

IDoorAnimator* FindDoorAnimator(engine::GameObject* obj) {
  if (!obj) return nullptr;
  for (auto* c : obj->GetComponents<engine::Component>())
    if (auto* animator = dynamic_cast<IDoorAnimator*>(c)) return animator;
  return nullptr;
}
