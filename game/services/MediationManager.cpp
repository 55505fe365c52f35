#include "game/services/MediationManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/services/BridgeController.h"
#include "game/services/MobileAdsController.h"

using Orbelt::Bridge::AdsEvent;
using Orbelt::Bridge::BridgeController;

namespace {
BridgeController* Facade() { return BridgeController::instance.get(); }
}  // namespace

void MediationManager::Reflect(engine::TypeBuilder<MediationManager>& t) { t.Field("isDebugger", &MediationManager::isDebugger); }

bool MediationManager::ShowInterstitial(std::string_view placement, engine::Callback onClose, engine::Callback onDone) {
  BridgeController* facade = Facade();
  if (facade) facade->LogEvent("inter_attempt");
  placementInter = std::string(placement);
  if (IsInterstitialAvailable()) {
    // A close still pending belongs to an ad that can no longer be on screen: every request's
    // close callback runs exactly once.
    if (callbackInter) std::exchange(callbackInter, nullptr)->Invoke();
    engine::Log::Info("Show inter");
    PresentInterstitial(placement);
    callbackInter = std::move(onClose);
    callbackInterOnDone = std::move(onDone);
    if (facade) facade->ShouldSkipAppOpenAd = true;
    return true;
  }
  LoadInterstitial();
  engine::InvokeCallback(onClose);
  return false;
}

void MediationManager::OnInterstitialHidden() {
  engine::Log::Info("Ads Hidden");
  BridgeController* facade = Facade();
  if (facade) facade->lastTimeShowAd = facade->lastTimeShowAdIngame = engine::Time::time();
  StartCoroutine(InvokeAction());
  if (callbackInterOnDone) std::exchange(callbackInterOnDone, nullptr)->Invoke();
  if ((facade = Facade())) {
    facade->ShowNativeOverlay();
    facade->isShowNativeOverlay = true;
  }
}

void MediationManager::OnInterstitialDisplayFailed(std::string_view errorCode) {
  StartCoroutine(InvokeAction());
  if (BridgeController* facade = Facade())
    facade->LogAdsEvent(AdsEvent::InterFail, std::string(), fmt::format("error_code_{}", errorCode));
}

engine::Routine MediationManager::InvokeAction() {
  if (callbackInter) std::exchange(callbackInter, nullptr)->Invoke();
  co_await engine::Wait::Frame();
  LoadInterstitial();
  if (BridgeController* facade = Facade()) facade->ShouldSkipAppOpenAd = false;
}

void MediationManager::ShowRewarded(std::string_view placement, engine::Callback earn, engine::Callback fail) {
  bool ready = IsRewardVideoAvailable();
  engine::Log::Info("Can Show Reward: {}", ready ? "True" : "False");
  BridgeController* facade = Facade();
  if (facade) facade->LogEvent("reward_attempt");
  placementReward = std::string(placement);
  if (!ready) {
    LoadRewardedAd();
    return;
  }
  engine::Log::Info("Show reward");
  PresentRewarded(placement);
  callbackVideoEarn = std::move(earn);
  callbackVideoFail = std::move(fail);
  if (facade) facade->ShouldSkipAppOpenAd = true;
}

void MediationManager::OnRewardReceived() {
  engine::Log::Info("Ads Reward Earn");
  if (BridgeController* facade = Facade()) facade->LogAdsEvent(AdsEvent::RewardComplete, "placement", "");
  engine::Callback earn = std::move(callbackVideoEarn);
  callbackVideoEarn = nullptr;
  callbackVideoFail = nullptr;
  engine::InvokeCallback(earn);
}

void MediationManager::OnRewardedHidden() {
  engine::Log::Info("Ads Reward Hidden");
  LoadRewardedAd();
  if (BridgeController* facade = Facade()) facade->ShouldSkipAppOpenAd = false;
}

void MediationManager::OnRewardedDisplayFailed(std::string_view errorCode) {
  LoadRewardedAd();
  if (BridgeController* facade = Facade()) {
    facade->LogAdsEvent(AdsEvent::RewardFail, "placement", fmt::format("error_code_{}", errorCode));
    facade->ShouldSkipAppOpenAd = false;
  }
}

void MediationManager::ShowBanner() {
  BridgeController* facade = Facade();
  if (!facade || facade->IsBannerShowing || !facade->canShowBanner) return;
  if (facade->DirectAds && facade->DirectAds->isShowing) return;
  if (!BridgeController::CanShowAds() || !isBannerAdsReady) return;
  if (!isFirstShowBanner) {
    isFirstShowBanner = true;
    facade->LogEvent("load_banner_first");
  }
  PresentBanner(true);
  facade->IsBannerShowing = true;
  if (facade->onBannerState && !facade->onBannerState->empty()) facade->onBannerState->Invoke(true);
}

void MediationManager::HideBanner() {
  PresentBanner(false);
  if (BridgeController* facade = Facade()) facade->IsBannerShowing = false;
}

void MediationManager::ShowMRECsAds() {
  BridgeController* facade = Facade();
  if (!facade || !BridgeController::CanShowMREC()) return;
  if (facade->DirectAds && facade->DirectAds->isShowing) return;
  if (facade->IsMRECsShowing || !BridgeController::CanShowAds() || !isMRECsAdsReady) return;
  PresentMREC(true);
  facade->IsMRECsShowing = true;
  facade->LogEvent("ad_mrec_show");
}

void MediationManager::HideMRECsAds() {
  BridgeController* facade = Facade();
  if (!facade || !facade->IsMRECsShowing) return;
  PresentMREC(false);
  facade->IsMRECsShowing = false;
}

void MediationManager::OnApplicationPause(bool paused) {
  // The app-open check of this return has already read the flag (it records it on the way out).
  if (!paused)
    if (BridgeController* facade = Facade()) facade->ShouldSkipAppOpenAd = false;
}
