#include "app/ScriptedAds.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BridgeController.h"

namespace app {

using Orbelt::Bridge::BridgeController;

ScriptedAds& ScriptedAds::Installed() {
  engine::Engine& e = engine::Engine::Current();
  BridgeController* facade = BridgeController::instance.get();
  if (!facade) {
    engine::GameObject* services = e.CreateGameObject("Services");
    services->SetActive(false);
    facade = services->AddComponent<BridgeController>();
    facade->analytics = e.CreateGameObject("AnalyticsManager", &services->transform())->AddComponent<AnalyticsManager>();
    services->SetActive(true);
    engine::DontDestroyOnLoad(services);
  }
  if (auto* ads = dynamic_cast<ScriptedAds*>(facade->AdsManager.get())) return *ads;
  engine::GameObject* holder = e.CreateGameObject("ScriptedAds", &facade->transform());
  auto* ads = holder->AddComponent<ScriptedAds>();
  facade->AdsManager = ads;
  return *ads;
}

void ScriptedAds::PresentInterstitial(std::string_view placement) {
  engine::Log::Info("ScriptedAds: interstitial \"{}\" shown", placement);
  StartCoroutine(CloseInterstitial());
}

void ScriptedAds::PresentRewarded(std::string_view placement) {
  engine::Log::Info("ScriptedAds: rewarded video \"{}\" shown", placement);
  StartCoroutine(CloseRewarded(rewarded));
}

engine::Routine ScriptedAds::CloseInterstitial() {
  co_await engine::Wait::Frame();
  OnInterstitialHidden();
}

engine::Routine ScriptedAds::CloseRewarded(RewardedBehaviour behaviour) {
  co_await engine::Wait::Frame();
  if (behaviour == RewardedBehaviour::Earn) OnRewardReceived();
  OnRewardedHidden();
}

}  // namespace app
