/*
 * Makes sure an ad facade exists, building one with its analytics and two ad controllers as
 * children when there is none, and keeping it across scene loads.
 */
#include "app/ScriptedAds.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BridgeController.h"
#include "game/services/MediationManager.h"
#include "game/services/MobileAdsController.h"

namespace app {

using Orbelt::Bridge::BridgeController;

void ScriptedAds::EnsureFacade() {
  if (BridgeController::instance) return;
  engine::Engine& e = engine::Engine::Current();
  engine::GameObject* services = e.CreateGameObject("Services");
  // The group stays switched off until all three fields of the facade are filled; activating it
  // comes after the last of them.
  services->SetActive(false);
  auto* facade = services->AddComponent<BridgeController>();
  facade->analytics = e.CreateGameObject("AnalyticsManager", &services->transform())->AddComponent<AnalyticsManager>();
  facade->AdsManager = e.CreateGameObject("MediationManager", &services->transform())->AddComponent<MediationManager>();
  facade->DirectAds =
      e.CreateGameObject("MobileAdsController", &services->transform())->AddComponent<NuskMobileAds::MobileAdsController>();
  services->SetActive(true);
  engine::DontDestroyOnLoad(services);
}

}  // namespace app
