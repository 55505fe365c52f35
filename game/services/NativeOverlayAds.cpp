/*
 * Carries one template ad through load, display and release, keeping the banner, the close panel
 * and the facade's app-open flag in step with it. LoadAd requests an ad, OnLoaded stores it and
 * Subscribe attaches its events; RenderAd, ShowAd and HideAd do nothing until an ad is held.
 * DestroyAd releases the ad and calls LoadAd again, so closing the full-screen content also begins
 * the next load. The facade is looked up at each use and may be absent, in which case only its
 * updates are skipped.
 */
#include "game/services/NativeOverlayAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/services/BridgeController.h"
#include "game/services/MobileAdsController.h"

namespace Orbelt::Native {

using Bridge::BridgeController;
using NuskMobileAds::MobileAdsController;

void NativeOverlayAds::Reflect(engine::TypeBuilder<NativeOverlayAds>& t) {
  t.Field("_adUnitId", &NativeOverlayAds::_adUnitId)
      .Field("_adUnitIdTest", &NativeOverlayAds::_adUnitIdTest)
      .Field("pnlAdsClose", &NativeOverlayAds::pnlAdsClose)
      .Handler("LoadAd", &NativeOverlayAds::LoadAd)
      .Handler("RenderAd", &NativeOverlayAds::RenderAd)
      .Handler("ShowAd", &NativeOverlayAds::ShowAd)
      .Handler("HideAd", &NativeOverlayAds::HideAd)
      .Handler("DestroyAd", &NativeOverlayAds::DestroyAd);
}

void NativeOverlayAds::Awake() { engine::DontDestroyOnLoad(&gameObject()); }

void NativeOverlayAds::Start() {
  SetClosePanel(false);
  LoadAd();
}

void NativeOverlayAds::SetClosePanel(bool on) {
  if (pnlAdsClose) pnlAdsClose->SetActive(on);
}

void NativeOverlayAds::LoadAd() {
  // Destroying a held ad starts the next load itself; loading here as well would ask for two ads.
  if (_nativeOverlayAd) {
    // This cannot loop: DestroyAd clears the pointer before it calls LoadAd, so the nested call
    // passes this test and sends the one request.
    DestroyAd();
    return;
  }
  engine::Log::Info("Loading native overlay ad.");
  // The callback below holds a raw this, so a weak pointer goes with the request: it expires when
  // the component, which owns alive_, is destroyed.
  std::weak_ptr<int> alive = alive_;
  engine::MobileAdsSdk::LoadNativeOverlay(
      _adUnitIdTest, Option, alive,
      [this](std::shared_ptr<engine::NativeOverlayAd> ad, std::optional<engine::AdError> error) {
        OnLoaded(std::move(ad), std::move(error));
      });
}

void NativeOverlayAds::OnLoaded(std::shared_ptr<engine::NativeOverlayAd> ad, std::optional<engine::AdError> error) {
  if (error) {
    engine::Log::Error("Native Overlay ad failed to load an ad  with error: " + error->ToString());
    // A failed request is retried after TimeRefreshNative, whereas the null-ad case below only
    // logs and schedules nothing.
    Invoke([this] { LoadAd(); }, BridgeController::TimeRefreshNative(), "LoadAd");
    return;
  }
  if (!ad) {
    engine::Log::Error("Unexpected error: Native Overlay ad load event  fired with null ad and null error.");
    return;
  }
  engine::Log::Info("Native Overlay ad loaded with response : " + ad->responseInfo);
  _nativeOverlayAd = std::move(ad);
  Subscribe(*_nativeOverlayAd);
}

void NativeOverlayAds::Subscribe(engine::NativeOverlayAd& ad) {
  std::weak_ptr<int> alive = alive_;
  // Wraps a handler so that it runs only while the component lives; self arrives as an argument,
  // so the handlers need no captures of their own.
  auto guarded = [this, alive](auto f) {
    return [this, alive, f](auto&&... args) {
      if (!alive.expired()) f(this, args...);
    };
  };
  ad.onPaid = guarded([](NativeOverlayAds* self, int64_t micros, const std::string& currency) {
    engine::Log::Info("Native Overlay ad paid {} {}.", micros, currency);
    if (MobileAdsController* ads = MobileAdsController::instance.get())
      ads->ImpressionSuccessEvent(micros, "Native", self->_adUnitId);
  });
  ad.onImpressionRecorded =
      guarded([](NativeOverlayAds*) { engine::Log::Info("Native Overlay ad recorded an impression."); });
  ad.onClicked = guarded([](NativeOverlayAds*) { engine::Log::Info("Native Overlay ad was clicked."); });
  ad.onFullScreenOpened = guarded([](NativeOverlayAds* self) {
    engine::Log::Info("Native Overlay ad full screen content opened.");
    self->SetClosePanel(true);
    if (BridgeController* facade = BridgeController::instance.get()) {
      facade->HideBanner();
      facade->ShouldSkipAppOpenAd = true;
    }
  });
  ad.onFullScreenClosed = guarded([](NativeOverlayAds* self) {
    engine::Log::Info("Native Overlay ad full screen content closed.");
    self->DestroyAd();
  });
}

void NativeOverlayAds::RenderAd() {
  if (!_nativeOverlayAd) return;
  engine::Log::Info("Rendering Native Overlay ad.");
  _nativeOverlayAd->RenderTemplate(Style, "Bottom");
  SetClosePanel(true);
  if (BridgeController* facade = BridgeController::instance.get()) facade->HideBanner();
}

void NativeOverlayAds::ShowAd() {
  if (!_nativeOverlayAd) return;
  BridgeController* facade = BridgeController::instance.get();
  // Raised before Show, so the flag is already set when the overlay appears; HideAd and DestroyAd
  // lower it again.
  if (facade) facade->ShouldSkipAppOpenAd = true;
  engine::Log::Info("Showing Native Overlay ad.");
  _nativeOverlayAd->Show();
  SetClosePanel(true);
  if (facade) facade->HideBanner();
}

// The ad stays held after hiding, so ShowAd can bring it back without a new load.
void NativeOverlayAds::HideAd() {
  if (!_nativeOverlayAd) return;
  engine::Log::Info("Hiding Native Overlay ad.");
  _nativeOverlayAd->Hide();
  SetClosePanel(false);
  if (BridgeController* facade = BridgeController::instance.get()) {
    facade->ShouldSkipAppOpenAd = false;
    facade->lastTimeShowNativeOverlay = engine::Time::time();
    facade->ShowBanner();
  }
}

void NativeOverlayAds::DestroyAd() {
  BridgeController* facade = BridgeController::instance.get();
  // Cleared ahead of the null test, so the flag is lowered even when no ad is held.
  if (facade) facade->ShouldSkipAppOpenAd = false;
  // Without a held ad a load is already under way (or waiting to retry): nothing to destroy or reload.
  if (!_nativeOverlayAd) return;
  engine::Log::Info("Destroying native overlay ad.");
  _nativeOverlayAd->Destroy();
  _nativeOverlayAd.reset();
  SetClosePanel(false);
  if (facade) facade->lastTimeShowNativeOverlay = engine::Time::time();
  LoadAd();
  if (facade) facade->ShowBanner();
}

}  // namespace Orbelt::Native
