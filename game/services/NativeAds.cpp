#include "game/services/NativeAds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AdPlayHold.h"
#include "game/services/BridgeController.h"

using Orbelt::Bridge::AdPlayHold;
using Orbelt::Bridge::BridgeController;

namespace Orbelt::Native {

engine::Ref<NativeAds> NativeAds::instance;
engine::Ref<NativeInterAds> NativeInterAds::instance;
engine::Ref<NativeAdsManager> NativeAdsManager::instance;
engine::Ref<NativeDontDestroy> NativeDontDestroy::instance;
// The comma expression makes the registration run during static initialisation. Once the callback
// has emptied the references, the instance tests in Awake accept a new object.
static const bool kResetInstances = (engine::RunStatics::Register([] {
                                       NativeAds::instance.Reset();
                                       NativeInterAds::instance.Reset();
                                       NativeAdsManager::instance.Reset();
                                       NativeDontDestroy::instance.Reset();
                                     }),
                                     true);

namespace {
bool NativeSwitchesOn() { return BridgeController::CanShowAds() && BridgeController::CanShowNativeAds(); }
// A view that holds a picture is drawn in a light tint; an empty one is clear.
void ShowPicture(engine::Image* view, bool filled) {
  if (view) view->color = filled ? engine::Color(0.78f, 0.84f, 0.95f, 1) : engine::Color(1, 1, 1, 0);
}
}  // namespace

// ---- The shared panel ----

float NativePanelBase::RetryDelay(int attempt) { return std::pow(2.0f, static_cast<float>(std::min(5, attempt))); }

void NativePanelBase::LoadNativeAds() {
  // Nothing is scheduled on this path, so the chain of refreshes ends here until LoadNativeAds is
  // called again.
  if (!NativeSwitchesOn()) return;
  if (RequestLogIsError()) engine::Log::Error(RequestLog());
  else engine::Log::Info(RequestLog());
  // The callback holds this reference and tests it, so an answer that finds it empty is dropped.
  engine::Ref<NativePanelBase> self(this);
  engine::MobileAdsSdk::LoadNative(adUnitId, alive_,
                                   [self](std::optional<engine::NativeAdData> ad, std::optional<engine::AdError> e) {
                                     if (self) self->OnLoaded(std::move(ad), std::move(e));
                                   });
  // Only the pending flag is cleared. The held ad and the pictures stay in place, so a visible
  // panel keeps its content until a new ad arrives.
  nativeAdLoaded = false;
}

void NativePanelBase::OnLoaded(std::optional<engine::NativeAdData> ad, std::optional<engine::AdError> error) {
  if (!ad) {
    engine::Log::Info(std::string(FailLog()) + (error ? error->message : std::string()));
    // Counted before the delay is worked out, so consecutive failures wait 2, 4, 8, 16 and then 32
    // seconds, where it stays. A successful load sets the count back to 0.
    ++retryAttemptNative;
    Invoke([this] { LoadNativeAds(); }, RetryDelay(retryAttemptNative), "LoadNativeAds");
    return;
  }
  engine::Log::Info(LoadedLog());
  // Drops any load still scheduled, so an older timer cannot replace this ad early; showNative
  // schedules the next one.
  CancelInvoke();
  nativeAdObject = std::move(ad);
  nativeAdLoaded = true;
  retryAttemptNative = 0;
}

// Emptying the two textures also makes the picture tests fail, so the panel cannot open until
// FillViews has run with an ad.
void NativePanelBase::ClearViews() {
  if (txtTitle) txtTitle->text.clear();
  if (txtDescription) txtDescription->text.clear();
  if (txtButton) txtButton->text.clear();
  mainTexture_.reset();
  iconTexture_.reset();
  ShowPicture(rawMainImage.get(), false);
  ShowPicture(rawIconImage.get(), false);
}

// A texture is kept only if its view exists, so a picture with nowhere to go does not count when a
// panel decides whether to open. Without a held ad the views stay as they are.
void NativePanelBase::FillViews() {
  if (!nativeAdObject) return;
  const engine::NativeAdData& ad = *nativeAdObject;
  if (rawMainImage) {
    // Reset first, so an ad without images leaves the view clear instead of keeping the previous
    // ad's picture.
    mainTexture_.reset();
    if (!ad.images.empty()) mainTexture_ = ad.images.front();
    ShowPicture(rawMainImage.get(), mainTexture_.has_value());
  }
  if (rawIconImage) {
    iconTexture_ = ad.icon;
    ShowPicture(rawIconImage.get(), iconTexture_.has_value());
  }
  if (txtTitle) txtTitle->text = ad.headline;
  if (txtDescription) txtDescription->text = ad.body;
  if (txtButton) txtButton->text = ad.callToAction;
}

void NativePanelBase::SetPanel(bool on) {
  if (nativeAds) nativeAds->SetActive(on);
  OnPanelChanged(on && nativeAds);
}

// ---- A screen's panel ----

void NativeAds::Reflect(engine::TypeBuilder<NativeAds>& t) {
  t.Field("adUnitId", &NativeAds::adUnitId)
      .Field("isIconNative", &NativeAds::isIconNative)
      .Field("nativeAds", &NativeAds::nativeAds)
      .Field("rawMainImage", &NativeAds::rawMainImage)
      .Field("rawIconImage", &NativeAds::rawIconImage)
      .Field("txtTitle", &NativeAds::txtTitle)
      .Field("txtDescription", &NativeAds::txtDescription)
      .Field("txtButton", &NativeAds::txtButton)
      .Handler("DisplayNativeAds", &NativeAds::DisplayNativeAds)
      .Handler("LoadNativeAds", &NativeAds::LoadNativeAds)
      .Handler("StopRequest", &NativeAds::StopRequest);
}

void NativeAds::Awake() {
  if (!instance) instance = this;
  SetPanel(false);
  isShowNativeAds = false;
  // Cleared before the request, so nothing set up in the scene shows as if it were an ad.
  ClearViews();
  LoadNativeAds();
}

void NativeAds::Update() {
  // An ad that arrives while the panel is not wanted stays pending, and its refresh timer does not
  // start until it is shown. Clearing the flag makes each load fill the views once.
  if (nativeAdLoaded && isShowNativeAds) {
    nativeAdLoaded = false;
    showNative();
  }
}

void NativeAds::showNative() {
  FillViews();
  engine::Log::Info("Success to register action ad asset");
  if (isShowNativeAds && ChosenImageFilled()) SetPanel(true);
  engine::Log::Info("native ad store: " + (nativeAdObject ? nativeAdObject->price : std::string()));
  // The refresh interval counts from the moment the ad was put into the views, not from when it
  // loaded.
  Invoke([this] { LoadNativeAds(); }, BridgeController::TimeRefreshNative(), "LoadNativeAds");
}

void NativeAds::DisplayNativeAds(bool enable) {
  // Hidden before the switches are tested, so the panel goes down even when ads are turned off.
  SetPanel(false);
  if (!NativeSwitchesOn()) return;
  if (!enable) {
    isShowNativeAds = false;
    SetPanel(false);
    return;
  }
  isShowNativeAds = true;
  // Opens at once if the picture chosen by isIconNative is already there. Otherwise the wish stays
  // in isShowNativeAds, and showNative opens the panel when an ad fills it.
  if (ChosenImageFilled()) SetPanel(true);
}

// A refresh already scheduled keeps running; its ad then waits until the panel is displayed again.
void NativeAds::OnClosed() {
  engine::Log::Info("Native ad Closed.");
  isShowNativeAds = false;
  SetPanel(false);
}

// ---- The overlay after interstitials ----

void NativeInterAds::Reflect(engine::TypeBuilder<NativeInterAds>& t) {
  t.Field("adUnitId", &NativeInterAds::adUnitId)
      .Field("nativeAds", &NativeInterAds::nativeAds)
      .Field("rawMainImage", &NativeInterAds::rawMainImage)
      .Field("rawIconImage", &NativeInterAds::rawIconImage)
      .Field("rawAdChoices", &NativeInterAds::rawAdChoices)
      .Field("txtTitle", &NativeInterAds::txtTitle)
      .Field("txtDescription", &NativeInterAds::txtDescription)
      .Field("txtButton", &NativeInterAds::txtButton)
      .Field("adAdvertiser", &NativeInterAds::adAdvertiser)
      .Field("maxWidth", &NativeInterAds::maxWidth)
      .Field("maxHeght", &NativeInterAds::maxHeght)
      .Handler("DisplayNativeAds", &NativeInterAds::DisplayNativeAds)
      .Handler("Close", &NativeInterAds::Close)
      .Handler("LoadNativeAds", &NativeInterAds::LoadNativeAds)
      .Handler("StopRequest", &NativeInterAds::StopRequest);
}

void NativeInterAds::Awake() {
  if (!instance) instance = this;
  SetPanel(false);
  isShowNativeAds = false;
  ClearViews();
  LoadNativeAds();
}

void NativeInterAds::OnPanelChanged(bool on) {
  if (on) AdPlayHold::Begin(AdPlayHold::Reason::NativeOverlay);
  else AdPlayHold::End(AdPlayHold::Reason::NativeOverlay);
}

void NativeInterAds::OnDestroy() {
  if (AdPlayHold::Held(AdPlayHold::Reason::NativeOverlay)) AdPlayHold::End(AdPlayHold::Reason::NativeOverlay);
}

void NativeInterAds::Update() {
  // Unlike a screen's panel, the overlay is filled even while hidden, so DisplayNativeAds finds
  // the pictures ready.
  if (nativeAdLoaded) {
    nativeAdLoaded = false;
    showNative();
  }
}

// With both limits at 200, a 400x200 image has ratio 2 and becomes 200x100, while 100x200 stays
// 100x200. A square takes the height branch. A size of zero or less gets the full box, which also
// avoids dividing by zero.
engine::Vec2 NativeInterAds::FittedSize(float w, float h) const {
  if (w <= 0 || h <= 0) return {maxWidth, maxHeght};
  float ratio = w / h;
  if (w > h) return {maxWidth, maxWidth / ratio};
  return {maxHeght * ratio, maxHeght};
}

void NativeInterAds::showNative() {
  // Leaving here also skips the scheduling at the end, so no further refresh follows from this ad.
  if (!BridgeController::CanShowAds()) return;
  FillViews();
  if (mainTexture_ && rawMainImage)
    if (auto* r = rawMainImage->gameObject().GetComponent<engine::RectTransform>())
      r->sizeDelta = FittedSize(static_cast<float>(mainTexture_->width), static_cast<float>(mainTexture_->height));
  if (adAdvertiser && nativeAdObject) adAdvertiser->text = nativeAdObject->advertiser;
  engine::Log::Info("Success to register action ad asset");
  if (isShowNativeAds && AnyImage()) SetPanel(true);
  engine::Log::Info("native ad overlay store: " + (nativeAdObject ? nativeAdObject->price : std::string()));
  Invoke([this] { LoadNativeAds(); }, BridgeController::TimeRefreshNative(), "LoadNativeAds");
}

void NativeInterAds::DisplayNativeAds(bool enable) {
  // Recorded before any test, so requests refused by the switches are listed too.
  displayRequests.push_back(enable);
  SetPanel(false);
  if (!NativeSwitchesOn()) return;
  BridgeController* facade = BridgeController::instance.get();
  if (enable) {
    engine::Log::Error("=====NativeOverlay Is Ready=====   {}", nativeAdLoaded ? "True" : "False");
    isShowNativeAds = true;
    // The banner and a visible MREC are taken down before the overlay's pictures are checked; the
    // banner is restored below if the overlay cannot open.
    if (facade) {
      facade->HideBanner();
      if (facade->IsMRECsShowing) facade->HideMRECs(false);
    }
    // Without a picture, control falls through to the closing steps and the wish is dropped. An ad
    // loaded later therefore does not open the overlay by itself; it has to be requested again.
    if (AnyImage()) {
      SetPanel(true);
      return;
    }
  }
  isShowNativeAds = false;
  SetPanel(false);
  if (facade && !facade->IsBannerShowing) facade->ShowBanner();
  // Stamped only for a real close, so a failed attempt to open does not restart the facade's
  // interval.
  if (!enable && facade) facade->lastTimeShowNativeOverlay = engine::Time::time();
}

void NativeInterAds::OnClosed() {
  engine::Log::Info("Native ad overlay Closed.");
  isShowNativeAds = false;
  SetPanel(false);
  // The interval restarts here as it does for Close, but no entry is added to displayRequests.
  if (BridgeController* facade = BridgeController::instance.get()) facade->lastTimeShowNativeOverlay = engine::Time::time();
}

// ---- The switch, the kept canvas, the canvas shape ----

void NativeAdsManager::Reflect(engine::TypeBuilder<NativeAdsManager>& t) {
  t.Field("nativePauseMenu", &NativeAdsManager::nativePauseMenu)
      .Field("nativeSetting", &NativeAdsManager::nativeSetting)
      .Field("nativeGameOver", &NativeAdsManager::nativeGameOver)
      .Field("nativeHome", &NativeAdsManager::nativeHome)
      .Handler("ShowNativeAdPauseMenu", &NativeAdsManager::ShowNativeAdPauseMenu)
      .Handler("ShowNativeAdSetting", &NativeAdsManager::ShowNativeAdSetting)
      .Handler("ShowNativeAdGameOver", &NativeAdsManager::ShowNativeAdGameOver)
      .Handler("ShowNativeAdHome", &NativeAdsManager::ShowNativeAdHome);
}

void NativeAdsManager::Awake() {
  if (!instance) instance = this;
}

// The pause menu and settings may each have several panels, and all of them get the same request;
// empty entries are skipped.
void NativeAdsManager::ShowNativeAdPauseMenu(bool enable) {
  for (auto& panel : nativePauseMenu)
    if (panel) panel->DisplayNativeAds(enable);
}
void NativeAdsManager::ShowNativeAdSetting(bool enable) {
  for (auto& panel : nativeSetting)
    if (panel) panel->DisplayNativeAds(enable);
}
void NativeAdsManager::ShowNativeAdGameOver(bool enable) {
  if (nativeGameOver) nativeGameOver->DisplayNativeAds(enable);
}
void NativeAdsManager::ShowNativeAdHome(bool enable) {
  if (nativeHome) nativeHome->DisplayNativeAds(enable);
}

void NativeDontDestroy::Reflect(engine::TypeBuilder<NativeDontDestroy>&) {}

void NativeDontDestroy::Awake() {
  // The first object stays. A later copy, such as one from a reloaded scene, destroys its whole
  // game object and returns before it can replace instance or be marked as kept.
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void CheckSizeCanvas::Reflect(engine::TypeBuilder<CheckSizeCanvas>& t) {
  t.Field("cam", &CheckSizeCanvas::cam).Field("canvasScaler", &CheckSizeCanvas::canvasScaler);
}

// 1920x1080 gives about 1.78 and so 1; 1024x768 gives about 1.33 and so 0.5. The casts prevent
// integer division, and a height of 0 falls to 0.5 without dividing.
float CheckSizeCanvas::MatchFor(int width, int height) {
  return height > 0 && static_cast<float>(width) / static_cast<float>(height) > 1.7f ? 1.0f : 0.5f;
}

void CheckSizeCanvas::Awake() {
  // A canvas set in the scene takes precedence over the one on this object. The match is set once
  // in Awake, so later changes of the screen's shape are not followed.
  if (!canvasScaler) canvasScaler = GetComponent<engine::Canvas>();
  if (canvasScaler) canvasScaler->matchWidthOrHeight = MatchFor(engine::Screen::width(), engine::Screen::height());
}

void TestClick::Reflect(engine::TypeBuilder<TestClick>& t) { t.Handler("OnClick", &TestClick::OnClick); }
void TestClick::OnClick() { engine::Log::Info("Native---- on click"); }

}  // namespace Orbelt::Native
