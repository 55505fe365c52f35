#include "game/services/MobileAdsController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/services/AppServices.h"
#include "engine/services/AttributionSdk.h"
#include "engine/services/MobileAdsSdk.h"
#include "game/services/AdPlayHold.h"
#include "game/services/BridgeController.h"
#include "game/services/ConnectInternetManager.h"
#include "game/services/MediationManager.h"
#include "game/services/RemoteConfig.h"

using engine::AdKind;
using Orbelt::Bridge::AdPlayHold;
using Orbelt::Bridge::AdsEvent;
using Orbelt::Bridge::BridgeController;

namespace NuskMobileAds {

engine::Ref<MobileAdsController> MobileAdsController::instance;
// The comma expression yields true, so a static initialiser can register the reset that empties
// the instance for a new run.
static const bool kResetInstance = (engine::RunStatics::Register([] { MobileAdsController::instance.Reset(); }), true);

namespace {
BridgeController* Facade() { return BridgeController::instance.get(); }

// Maps the ad type names used in this code to the numbers put in the attribution record; a name
// outside the table gives 0.
int AdTypeCode(std::string_view adType) {
  static const std::pair<const char*, int> kCodes[] = {{"Reward", 1}, {"AOA", 2},    {"Inter", 3},
                                                       {"Banner", 5}, {"Native", 6}, {"MREC", 10}};
  for (auto& [name, code] : kCodes)
    if (adType == name) return code;
  return 0;
}

// Days since 1970-01-01 of a civil date.
long long DaysFromCivil(int y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the year's end. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
  // 135080; 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}
}  // namespace

// Subtracting the UTC offset makes the result independent of the time zone, so travelling does not
// shorten or stretch an ad's life. 1970-01-01 07:00 at an offset of 420 minutes gives 25200 -
// 25200 = 0.
double MobileAdsController::DeviceNow() {
  engine::LocalTime t = engine::Clock::Now();
  return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 +
         t.second - t.utcOffsetMinutes() * 60.0;
}

void MobileAdsController::Reflect(engine::TypeBuilder<MobileAdsController>& t) {
  t.Field("_testAds", &MobileAdsController::_testAds)
      .Handler("InitializeAds", &MobileAdsController::InitializeAds)
      .Handler("LoadBanner", &MobileAdsController::LoadBanner);
}

void MobileAdsController::Awake() {
  instance = this;
  engine::MobileAdsSdk::SetListener(this);
}

void MobileAdsController::SyncPlayHold() {
  if (IsFullScreenAdShowing()) AdPlayHold::Begin(AdPlayHold::Reason::MobileAdsFullScreen);
  else AdPlayHold::End(AdPlayHold::Reason::MobileAdsFullScreen);
}

void MobileAdsController::OnDisable() {
  if (AdPlayHold::Held(AdPlayHold::Reason::MobileAdsFullScreen)) AdPlayHold::End(AdPlayHold::Reason::MobileAdsFullScreen);
}

void MobileAdsController::OnDestroy() {
  if (engine::MobileAdsSdk::Listener() == this) engine::MobileAdsSdk::SetListener(nullptr);
  DestroyBannerView();
}

// ---- Start ----

void MobileAdsController::InitializeAds() {
  // Registers again, so SDK events come here even if another listener was set after Awake.
  engine::MobileAdsSdk::SetListener(this);
  engine::MobileAdsSdk::SetiOSAppPauseOnBackground(true);
  engine::MobileAdsSdk::RaiseAdEventsOnUnityMainThread(true);
  engine::Ref<MobileAdsController> self(this);
  engine::MobileAdsSdk::Initialize([self] {
    // In the next engine update.
    engine::Engine::Current().Post([self] {
      // The Ref is tested when the posted work runs, because the controller may be gone by then.
      // The initialized flag is set before the loads and is what lets OnAppStateChanged show an
      // ad.
      if (!self) return;
      self->initialized = true;
      self->LoadInterstitial();
      self->RequestAndLoadAppOpenAd();
    });
  });
}

void MobileAdsController::OnAppStateChanged(engine::AppState state) {
  engine::Log::Info("App State is {}", engine::AppStateName(state));
  BridgeController* facade = Facade();
  if (state == engine::AppState::Background) {
    // The skip flag is read on leaving, since InvokeAction or a closing ad may have lowered it by
    // the time the return is handled. Without this copy, coming back from an ad could bring up an
    // app-open ad.
    skipWhenLeft_ = facade && facade->ShouldSkipAppOpenAd;
    return;
  }
  // Copied into the lambda by value, so another trip to the background before the post runs cannot
  // change the decision for this return.
  bool skip = skipWhenLeft_;
  engine::Ref<MobileAdsController> self(this);
  engine::Engine::Current().Post([self, skip] {
    if (!self) return;
    BridgeController* f = Facade();
    if (self->initialized && f && !skip && f->isLoadGameSuccess) self->ShowAppOpenAd("backtogame_aoa");
  });
}

// ---- App-open ad ----

bool MobileAdsController::IsAppOpenAdAvailable() const {
  // All conditions must hold, and the expiry test is strict: at the exact second of expiry the ad
  // already counts as unavailable. An ad on screen is not available either, which blocks a second
  // show.
  return appOpenAd && !isShowingAppOpenAd && engine::MobileAdsSdk::CanShow(AdKind::AppOpen) && appOpenExpireTime &&
         DeviceNow() < *appOpenExpireTime;
}

void MobileAdsController::ShowAppOpenAd(std::string_view placement) {
  BridgeController* facade = Facade();
  if (!facade || facade->testGame || !RemoteConfig::instance) return;
  // Never over an ad that is still on screen (a video the player went out and back during).
  if (facade->IsFullScreenAdShowing()) return;
  auto* net = Quorvyn::ConnectInternetManager::instance.get();
  if (!facade->isCheckAppServices || !BridgeController::CanShowAOA() || !BridgeController::CanShowAds() || !net ||
      !net->isOnline)
    return;
  if (IsAppOpenAdAvailable()) {
    placementAOA = std::string(placement);
    engine::Log::Info("Show AOA");
    isShowingAppOpenAd = true;
    SyncPlayHold();
    engine::MobileAdsSdk::Show(AdKind::AppOpen, placementAOA);
    return;
  }
  if (!appOpenExpireTime || DeviceNow() >= *appOpenExpireTime) RequestAndLoadAppOpenAd();
}

// Does nothing while a usable ad is held, so repeated calls do not throw it away. A held ad that
// cannot be used is destroyed before the new request.
void MobileAdsController::RequestAndLoadAppOpenAd() {
  if (IsAppOpenAdAvailable()) return;
  if (appOpenAd) DestroyAppOpenAd();
  engine::Log::Info("Requesting App Open ad");
  // Stays false until the answer, success or failure, has been posted to the engine; code polling
  // isDoneRequest() sees either as done.
  isDoneRequest_ = false;
  engine::MobileAdsSdk::Load(AdKind::AppOpen, openAdsId);
}

// Leaves appOpenExpireTime untouched; it still describes the last loaded ad, and appOpenAd alone
// tells whether one is held.
void MobileAdsController::DestroyAppOpenAd() {
  engine::MobileAdsSdk::Destroy(AdKind::AppOpen);
  appOpenAd = false;
}

// Turns a failed app-open load into a delayed retry, but waits until the network is reachable, so
// no attempts are spent offline.
void MobileAdsController::Update() {
  if (failedToLoadAOA &&
      engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) {
    // Lowered before scheduling, otherwise each frame would queue another load.
    failedToLoadAOA = false;
    // The failure has been counted by now, so a count of 1 waits 2 seconds, 3 waits 8, and 5 or
    // more waits 32.
    float delay = std::pow(2.0f, static_cast<float>(std::min(5, currentRetryAppOpenAds)));
    Invoke([this] { RequestAndLoadAppOpenAd(); }, delay, "RequestAndLoadAppOpenAd");
  }
}

// ---- SDK events ----

void MobileAdsController::OnAdLoaded(AdKind kind, const std::string& responseInfo) {
  BridgeController* facade = Facade();
  if (kind == AdKind::AppOpen) {
    engine::Log::Info("App open ad loaded with response : {}", responseInfo);
    appOpenAd = true;
    // The life is counted from the moment of loading: 4 * 3600 = 14400 seconds from now.
    appOpenExpireTime = DeviceNow() + APPOPEN_TIMEOUT;
    engine::Ref<MobileAdsController> self(this);
    engine::Engine::Current().Post([self] {
      if (!self) return;
      engine::Log::Info("Done Request.");
      self->isDoneRequest_ = true;
      engine::Log::Info("App Open ad loaded. Please background the app and return.");
    });
    // Drops a retry that Update has not scheduled yet, since an ad is now held.
    failedToLoadAOA = false;
    if (facade) facade->LogAdsEvent(AdsEvent::AoaLoad, std::nullopt, "");
  } else if (kind == AdKind::Interstitial) {
    // The next failure starts again from the shortest delay.
    retryAttemptInter = 0;
    engine::Log::Info("Interstitial ad loaded with response : {}", responseInfo);
    interstitialAd = true;
    if (facade) facade->LogAdsEvent(AdsEvent::InterDirectLoad, std::nullopt, "");
  }
}

void MobileAdsController::OnAdLoadFailed(AdKind kind, const engine::AdError& error) {
  BridgeController* facade = Facade();
  if (kind == AdKind::AppOpen) {
    engine::Ref<MobileAdsController> self(this);
    // The posted lambda runs after this handler has returned, so it takes its own copy of the text
    // instead of the reference.
    std::string message = error.message;
    engine::Engine::Current().Post([self, message] {
      if (!self) return;
      engine::Log::Info("Done Request.");
      self->isDoneRequest_ = true;
      engine::Log::Info("App Open ad failed to load with error: {}", message);
    });
    engine::Log::Error("App open ad failed to load an ad with error : {}", error.ToString());
    // Just marks the failure; Update picks the moment of the retry. The interstitial branch below
    // schedules its own at once, without looking at the network.
    failedToLoadAOA = true;
    ++currentRetryAppOpenAds;
    if (facade) facade->LogAdsEvent(AdsEvent::AoaFail, placementAOA, fmt::format("error_code_{}", error.code));
  } else if (kind == AdKind::Interstitial) {
    engine::Log::Error("Interstitial ad failed to load an ad with error : {}", error.ToString());
    if (facade) facade->LogAdsEvent(AdsEvent::InterDirectFail, std::string(), "error_code_" + error.message);
    ++retryAttemptInter;
    // Doubles from 2 seconds at the first failure to a ceiling of 64 from the sixth on.
    float delay = std::pow(2.0f, static_cast<float>(std::min(6, retryAttemptInter)));
    Invoke([this] { LoadInterstitial(); }, delay, "LoadInterstitial");
  }
}

void MobileAdsController::OnAdLoadEmpty(AdKind kind) {
  // Nothing held, nothing to retry: the answer is only reported.
  if (kind == AdKind::AppOpen)
    engine::Log::Error("Unexpected error: App open ad load event fired with  null ad and null error.");
  else if (kind == AdKind::Interstitial)
    engine::Log::Error("Unexpected error: Interstitial load event fired with null ad and null error.");
}

void MobileAdsController::OnAdPaid(AdKind kind, int64_t micros, const std::string& currency) {
  if (kind == AdKind::AppOpen) {
    engine::Log::Info("App open ad paid {} {}.", micros, currency);
    ImpressionSuccessEvent(micros, "AOA", openAdsId);
  } else if (kind == AdKind::Interstitial) {
    engine::Log::Info("Interstitial ad paid {} {}.", micros, currency);
    ImpressionSuccessEvent(micros, "Inter", interAdsId);
  }
}

void MobileAdsController::OnAdImpressionRecorded(AdKind kind) {
  engine::Log::Info(kind == AdKind::AppOpen ? "App open ad recorded an impression."
                                            : "Interstitial ad recorded an impression.");
}

void MobileAdsController::OnAdClicked(AdKind kind) {
  if (kind == AdKind::AppOpen) {
    engine::Log::Info("App open ad was clicked.");
    return;
  }
  engine::Log::Info("Interstitial ad was clicked.");
  if (BridgeController* facade = Facade()) facade->LogAdsEvent(AdsEvent::InterDirectClick, placementInter, "");
}

// Raises the skip flag while the app-open ad covers the game, so leaving the app from the ad does
// not lead to another one on return.
void MobileAdsController::OnAdFullScreenOpened(AdKind kind) {
  BridgeController* facade = Facade();
  if (kind == AdKind::AppOpen) {
    engine::Log::Info("App open ad full screen content opened.");
    if (facade) {
      facade->ShouldSkipAppOpenAd = true;
      facade->LogAdsEvent(AdsEvent::AoaShow, placementAOA, "");
    }
    return;
  }
  engine::Log::Info("Interstitial ad full screen content opened.");
  if (facade) facade->LogAdsEvent(AdsEvent::InterDirectShow, placementInter, "");
}

void MobileAdsController::OnAdFullScreenClosed(AdKind kind) {
  if (kind == AdKind::AppOpen) {
    engine::Log::Info("App open ad full screen content closed.");
    isShowingAppOpenAd = false;
    SyncPlayHold();
    DestroyAppOpenAd();
    if (BridgeController* facade = Facade()) facade->ShouldSkipAppOpenAd = false;
    RequestAndLoadAppOpenAd();
    return;
  }
  OnInterstitialClosed();
}

void MobileAdsController::OnAdFullScreenFailed(AdKind kind, const engine::AdError& error) {
  if (kind == AdKind::AppOpen) {
    engine::Log::Error("App open ad failed to open full screen content with error : {}", error.ToString());
    isShowingAppOpenAd = false;
    SyncPlayHold();
    DestroyAppOpenAd();
    BridgeController* facade = Facade();
    if (facade) facade->ShouldSkipAppOpenAd = false;
    CancelInvoke("RequestAndLoadAppOpenAd");
    Invoke([this] { RequestAndLoadAppOpenAd(); }, 5.0f, "RequestAndLoadAppOpenAd");
    if (facade) facade->LogAdsEvent(AdsEvent::AoaFail, placementAOA, fmt::format("error_code_{}", error.code));
    return;
  }
  OnInterstitialFailedToShow(error.message);
}

// Reports one paid impression twice to analytics, under two event names with the same parameters,
// and once to attribution.
void MobileAdsController::ImpressionSuccessEvent(long long micros, std::string_view adType, std::string_view adUnit) {
  std::string product = engine::MobileAdsSdk::kProductName;
  std::string lower = product;
  // The unsigned char parameter matters: passing a negative char to tolower is undefined
  // behaviour.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Micros are millionths of a currency unit: 12345 micros become 0.012345, sent as "0.0123".
  double value = static_cast<double>(micros) / 1000000.0;
  std::vector<engine::AnalyticsParam> params = {{"ad_platform", product},
                                                {"ad_source", lower},
                                                {"ad_unit_name", std::string("inter")},
                                                {"ad_format", std::string("custom")},
                                                {"value", fmt::format("{:.4f}", value)},
                                                {"currency", std::string("USD")}};
  engine::AppServices::LogEvent("ad_impression", params);
  engine::AppServices::LogEvent("ad_impression_admob", params);
  engine::AdImpressionRecord r;
  r.adPlatform = r.mediationPlatform = product;
  r.adId = std::string(adUnit);
  r.adType = AdTypeCode(adType);
  // Revenue per thousand impressions is the value times 1000, hence micros / 1000: 12345 micros
  // give 12.345.
  r.ecpm = static_cast<double>(micros) / 1000.0;
  r.currencyType = "USD";
  r.isRendered = true;
  engine::AttributionSdk::TrackAdImpression(r);
}

// ---- Interstitial ----

bool MobileAdsController::IsInterAdsReady() { return interstitialAd && engine::MobileAdsSdk::CanShow(AdKind::Interstitial); }

// Releases a held interstitial before asking for the next, so at most one is held.
void MobileAdsController::LoadInterstitial() {
  if (interstitialAd) {
    engine::MobileAdsSdk::Destroy(AdKind::Interstitial);
    interstitialAd = false;
  }
  engine::MobileAdsSdk::Load(AdKind::Interstitial, interAdsId);
}

void MobileAdsController::PresentInterstitial() {
  // An ad can be shown once, so it stops counting as held before Show; the later LoadInterstitial
  // then has nothing to destroy.
  interstitialAd = false;
  engine::MobileAdsSdk::Show(AdKind::Interstitial, placementInter);
}

void MobileAdsController::ShowInterAds(std::string_view placement, engine::Callback onClose, engine::Callback onDone) {
  // A close still pending belongs to an ad that can no longer be on screen: every request's
  // close callback runs exactly once.
  if (onIntersitialClose) std::exchange(onIntersitialClose, nullptr)->Invoke();
  onIntersitialClose = std::move(onClose);
  placementInter = std::string(placement);
  callbackInterOnDone = std::move(onDone);
  if (IsInterAdsReady()) {
    engine::Log::Info("Showing interstitial ad.");
    if (BridgeController* facade = Facade()) facade->ShouldSkipAppOpenAd = true;
    isShowingInterAd_ = true;
    SyncPlayHold();
    PresentInterstitial();
    return;
  }
  engine::Log::Error("Interstitial ad is not ready yet.");
  StartCoroutine(InvokeAction());
}

void MobileAdsController::OnInterstitialClosed() {
  engine::Log::Info("Interstitial ad full screen content closed.");
  isShowingInterAd_ = false;
  SyncPlayHold();
  if (BridgeController* facade = Facade()) facade->lastTimeShowAd = facade->lastTimeShowAdIngame = engine::Time::time();
  StartCoroutine(InvokeAction());
  if (callbackInterOnDone) std::exchange(callbackInterOnDone, nullptr)->Invoke();
  if (BridgeController* facade = Facade()) {
    facade->ShowNativeOverlay();
    facade->isShowNativeOverlay = true;
  }
}

void MobileAdsController::OnInterstitialFailedToShow(std::string_view errorMessage) {
  engine::Log::Error("Interstitial ad failed to open full screen content with error : {}", errorMessage);
  isShowingInterAd_ = false;
  SyncPlayHold();
  if (BridgeController* facade = Facade())
    facade->LogAdsEvent(AdsEvent::InterDirectFail, placementInter, fmt::format("error_code_{}", errorMessage));
  StartCoroutine(InvokeAction());
}

void MobileAdsController::InvokeInterstitialCallbackOnMainThread() { StartCoroutine(InvokeAction()); }

// Shared by the closed, failed and not-ready paths. An empty callback is skipped, and the reload
// follows either way.
engine::Routine MobileAdsController::InvokeAction() {
  if (onIntersitialClose) std::exchange(onIntersitialClose, nullptr)->Invoke();
  // The frame's wait keeps the load out of the frame that runs the caller's callback, and holds
  // the skip flag up for that long.
  co_await engine::Wait::Frame();
  LoadInterstitial();
  if (BridgeController* facade = Facade()) facade->ShouldSkipAppOpenAd = false;
}

void MobileAdsController::LoadBanner() {
  CancelInvoke("LoadBanner");
  DestroyBannerView();
  BridgeController* facade = Facade();
  if (facade && facade->AdsManager) {
    facade->AdsManager->ShowBanner();
    facade->AdsManager->ShowMRECsAds();
  }
  bannerAd = engine::MobileAdsSdk::CreateBanner(_testAds ? bannerAdsIdtest : std::string(bannerAdsId));
  engine::BannerView* view = bannerAd.get();
  engine::Ref<MobileAdsController> self(this);
  view->onLoaded = [self, view] {
    MobileAdsController* c = self.get();
    if (!c || c->bannerAd.get() != view) return;
    engine::Log::Info("Banner view loaded an ad with response : {}", view->responseInfo());
    const bool collapsible = view->IsCollapsible();
    engine::Log::Error("Is Banner Collap : {}", collapsible ? "True" : "False");
    c->isLoading = false;
    c->isBannerAdsReady = true;
    c->isShowing = true;
    BridgeController* facade = Facade();
    if (facade) facade->lastTimeShowBannerCollap = engine::Time::time();
    if (collapsible) {
      if (facade && facade->AdsManager) {
        facade->AdsManager->HideBanner();
        facade->AdsManager->HideMRECsAds();
      }
    } else {
      c->HideBanner();
    }
  };
  view->onLoadFailed = [self, view](const engine::AdError& error) {
    MobileAdsController* c = self.get();
    if (!c || c->bannerAd.get() != view) return;
    engine::Log::Info("Banner view failed to load an ad with error : {}", error.ToString());
    c->isLoading = false;
    c->DestroyBannerView();
  };
  view->onPaid = [self](int64_t micros, const std::string& currency) {
    MobileAdsController* c = self.get();
    if (!c) return;
    engine::Log::Info("Banner view paid {} {}.", micros, currency);
    c->ImpressionSuccessEvent(micros, "Banner", "");
  };
  view->onImpressionRecorded = [] { engine::Log::Info("Banner view recorded an impression."); };
  view->onClicked = [] { engine::Log::Info("Banner view was clicked."); };
  view->onOpened = [] { engine::Log::Info("Banner view full screen content opened."); };
  view->onClosed = [] { engine::Log::Info("Banner view full screen content closed."); };
  isLoading = true;
  view->Load({{"collapsible", "bottom"}});
  engine::Log::Info("Loading banner ad.");
}

void MobileAdsController::ShowBanner() {
  engine::Log::Info("Showing banner view.");
  if (bannerAd && BridgeController::CanShowAds()) bannerAd->Show();
}

void MobileAdsController::HideBanner() {
  engine::Log::Info("Hiding banner view.");
  DestroyBannerView();
  isShowing = false;
}

void MobileAdsController::destroyBanner() {
  engine::Log::Info("Destroying banner view.");
  DestroyBannerView();
  isLoading = isShowing = isBannerAdsReady = false;
  CancelInvoke("LoadBanner");
}

void MobileAdsController::DestroyBannerView() {
  if (!bannerAd) return;
  bannerAd->Destroy();
  bannerAd.reset();
}

}  // namespace NuskMobileAds
