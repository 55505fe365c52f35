#include "game/services/MobileAdsController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "game/services/BridgeController.h"

using Orbelt::Bridge::AdsEvent;
using Orbelt::Bridge::BridgeController;

namespace NuskMobileAds {

engine::Ref<MobileAdsController> MobileAdsController::instance;
static const bool kResetInstance = (engine::RunStatics::Register([] { MobileAdsController::instance.Reset(); }), true);

void MobileAdsController::Reflect(engine::TypeBuilder<MobileAdsController>& t) {
  t.Field("_testAds", &MobileAdsController::_testAds);
}

void MobileAdsController::Awake() { instance = this; }

void MobileAdsController::ShowInterAds(std::string_view placement, engine::Callback onClose, engine::Callback onDone) {
  // A close still pending belongs to an ad that can no longer be on screen: every request's
  // close callback runs exactly once.
  if (onIntersitialClose) std::exchange(onIntersitialClose, nullptr)->Invoke();
  onIntersitialClose = std::move(onClose);
  placementInter = std::string(placement);
  callbackInterOnDone = std::move(onDone);
  if (IsInterAdsReady()) {
    engine::Log::Info("Showing interstitial ad.");
    if (BridgeController* facade = BridgeController::instance.get()) facade->ShouldSkipAppOpenAd = true;
    PresentInterstitial();
    return;
  }
  engine::Log::Error("Interstitial ad is not ready yet.");
  StartCoroutine(InvokeAction());
}

void MobileAdsController::OnInterstitialClosed() {
  engine::Log::Info("Interstitial ad full screen content closed.");
  if (BridgeController* facade = BridgeController::instance.get())
    facade->lastTimeShowAd = facade->lastTimeShowAdIngame = engine::Time::time();
  StartCoroutine(InvokeAction());
  if (callbackInterOnDone) std::exchange(callbackInterOnDone, nullptr)->Invoke();
  if (BridgeController* facade = BridgeController::instance.get()) {
    facade->ShowNativeOverlay();
    facade->isShowNativeOverlay = true;
  }
}

void MobileAdsController::OnInterstitialFailedToShow(std::string_view errorMessage) {
  engine::Log::Error("Interstitial ad failed to open full screen content with error : {}", errorMessage);
  if (BridgeController* facade = BridgeController::instance.get())
    facade->LogAdsEvent(AdsEvent::InterDirectFail, placementInter, fmt::format("error_code_{}", errorMessage));
  StartCoroutine(InvokeAction());
}

engine::Routine MobileAdsController::InvokeAction() {
  if (onIntersitialClose) std::exchange(onIntersitialClose, nullptr)->Invoke();
  co_await engine::Wait::Frame();
  LoadInterstitial();
  if (BridgeController* facade = BridgeController::instance.get()) facade->ShouldSkipAppOpenAd = false;
}

void MobileAdsController::HideBanner() {
  engine::Log::Info("Hiding banner view.");
  DestroyBannerView();
  isShowing = false;
}

}  // namespace NuskMobileAds
