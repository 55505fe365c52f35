/*
 * Schedules one delayed call on the first physics step; that call switches the object off and
 * rearms the component for its next showing.
 */
#include "game/menus/HideLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

void HideLoading::Reflect(engine::TypeBuilder<HideLoading>& t) {
  t.Field("isLoadingON", &HideLoading::isLoadingON).Handler("HideLoadingMenu", &HideLoading::HideLoadingMenu);
}

void HideLoading::FixedUpdate() {
  if (isLoadingON) return;
  // Set before scheduling, so later steps return early instead of queuing more calls.
  isLoadingON = true;
  Invoke([this] { HideLoadingMenu(); }, 7.0f, "HideLoadingMenu");
}

void HideLoading::HideLoadingMenu() {
  gameObject().SetActive(false);
  isLoadingON = false;
}
