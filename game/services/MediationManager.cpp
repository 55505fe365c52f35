#include "game/services/MediationManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/services/AppServices.h"
#include "engine/services/AttributionSdk.h"
#include "game/services/AdPlayHold.h"
#include "game/services/BridgeController.h"
#include "game/services/MobileAdsController.h"

using engine::AdKind;
using Orbelt::Bridge::AdPlayHold;
using Orbelt::Bridge::AdsEvent;
using Orbelt::Bridge::BridgeController;

namespace {
// Looked up on each use instead of being stored, so callers must allow for null.
BridgeController* Facade() { return BridgeController::instance.get(); }
constexpr const char* kPlatformName = "StandInMediation";
constexpr const char* kProductName = "StandInMediationSdk";

// The names must match those passed to TrackAdRevenue exactly, including case; an unknown name
// gives 0.
int AdTypeCode(std::string_view adType) {
  static const std::pair<const char*, int> kCodes[] = {{"Reward", 1}, {"AOA", 2},    {"Inter", 3},
                                                       {"Banner", 5}, {"Native", 6}, {"MREC", 10}};
  for (auto& [name, code] : kCodes)
    if (adType == name) return code;
  return 0;
}
}  // namespace

void MediationManager::Reflect(engine::TypeBuilder<MediationManager>& t) {
  t.Field("MediationSdkKey", &MediationManager::MediationSdkKey)
      .Field("isDebugger", &MediationManager::isDebugger)
      .Handler("InitializedMediation", &MediationManager::InitializedMediation);
}

void MediationManager::Awake() { engine::MediationSdk::SetListener(this); }

void MediationManager::OnDestroy() {
  // A later controller may have taken the SDK's events over already.
  if (engine::MediationSdk::Listener() == this) engine::MediationSdk::SetListener(nullptr);
}

// The delay in seconds doubles with each failure and stops growing at the sixth: attempt 1 gives
// 2, attempt 3 gives 8, attempt 6 and later give 64.
float MediationManager::RetryDelay(int attempt) { return std::pow(2.0f, static_cast<float>(std::min(6, attempt))); }

// ---- Start ----

void MediationManager::InitializedMediation() {
  // Takes the events again in case another instance's Awake has claimed them since. The listener
  // and the key are set before the SDK starts, so its completion event finds this object.
  engine::MediationSdk::SetListener(this);
  engine::MediationSdk::SetSdkKey(MediationSdkKey);
  engine::MediationSdk::InitializeSdk();
}

void MediationManager::OnSdkInitialized() {
  engine::Log::Info("Mediation SDK is initialized");
  // A kind with an empty unit id is never requested here, so leaving the id blank keeps that kind
  // out of the start-up.
  if (!BannerAdUnitId.empty()) SetUpBanner();
  if (!MrecAdUnitId.empty()) SetUpMREC();
  if (!InterstitialAdUnitId.empty()) LoadInterstitial();
  if (!RewardedAdUnitId.empty()) LoadRewardedAd();
  if (isDebugger) {
    engine::Log::Info("Mediation debugger opens");
    engine::MediationSdk::ShowMediationDebugger();
    engine::MediationSdk::ShowCreativeDebugger();
  }
  // Until this is set, TryLoadBanner and TryShowBanner return at once.
  initialized = true;
  // The banner's retry clocks start now, not at creation.
  lastTimeLoadbanner = lastTimeShowbanner = engine::Time::time();
}

// ---- SDK hooks ----

bool MediationManager::IsInterstitialAvailable() { return engine::MediationSdk::IsReady(AdKind::Interstitial); }
bool MediationManager::IsRewardVideoAvailable() { return engine::MediationSdk::IsReady(AdKind::Rewarded); }

void MediationManager::LoadInterstitial() {
  engine::MediationSdk::Load(AdKind::Interstitial, InterstitialAdUnitId);
  // Marks the first request, not the first ad that arrives; retries and later loads are not
  // logged.
  if (IsFirstLoadInter) {
    IsFirstLoadInter = false;
    if (BridgeController* f = Facade()) f->LogEvent("load_inter_first");
  }
}

void MediationManager::LoadRewardedAd() {
  engine::MediationSdk::Load(AdKind::Rewarded, RewardedAdUnitId);
  if (IsFirstLoadReward) {
    IsFirstLoadReward = false;
    if (BridgeController* f = Facade()) f->LogEvent("load_reward_first");
  }
}

void MediationManager::LoadBanner() { engine::MediationSdk::CreateView(AdKind::Banner, BannerAdUnitId); }

void MediationManager::PresentInterstitial(std::string_view placement) {
  engine::MediationSdk::Show(AdKind::Interstitial, InterstitialAdUnitId, placement);
}
void MediationManager::PresentRewarded(std::string_view placement) {
  engine::MediationSdk::Show(AdKind::Rewarded, RewardedAdUnitId, placement);
}
void MediationManager::PresentBanner(bool visible) {
  if (visible) engine::MediationSdk::ShowView(AdKind::Banner);
  else engine::MediationSdk::HideView(AdKind::Banner);
}
void MediationManager::PresentMREC(bool visible) {
  if (visible) engine::MediationSdk::ShowView(AdKind::MREC);
  else engine::MediationSdk::HideView(AdKind::MREC);
}

void MediationManager::SetUpBanner() { LoadBanner(); }

// ---- App-open (started only with a unit id) ----

void MediationManager::InitializeAOAAds() {
  if (AoaAdUnitId.empty()) return;
  aoaStarted_ = true;
  LoadAOA();
}

void MediationManager::LoadAOA() {
  engine::Log::Info("Request App Open Ad (mediation)");
  isDoneRequest_ = false;
  engine::MediationSdk::Load(AdKind::AppOpen, AoaAdUnitId);
}

bool MediationManager::IsAOAAvailable() { return engine::MediationSdk::IsReady(AdKind::AppOpen); }

void MediationManager::ShowAppOpenAd(std::string_view placement) {
  BridgeController* facade = Facade();
  if (!aoaStarted_ || !facade || !BridgeController::CanShowAds() || facade->ShouldSkipAppOpenAd) return;
  if (facade->IsFullScreenAdShowing()) return;
  if (!IsAOAAvailable()) {
    LoadAOA();
    return;
  }
  engine::Log::Info("Show AOA (mediation)");
  facade->ShouldSkipAppOpenAd = true;
  SetFullScreenShowing(AdKind::AppOpen);
  engine::MediationSdk::Show(AdKind::AppOpen, AoaAdUnitId, placement);
}

void MediationManager::DoneFirstRequest(engine::Callback callBack) { StartCoroutine(WaitForFirstRequest(std::move(callBack))); }

engine::Routine MediationManager::WaitForFirstRequest(engine::Callback callBack) {
  co_await engine::Wait::Until([this] { return isDoneRequest_; });
  engine::InvokeCallback(callBack);
}

void MediationManager::OnAOALoaded() {
  engine::Log::Info("AOA Loaded (mediation)");
  retryAttemptAOA = 0;
  isDoneRequest_ = true;
}

void MediationManager::OnAOALoadFailed() {
  isDoneRequest_ = true;
  ++retryAttemptAOA;
  Invoke([this] { LoadAOA(); }, RetryDelay(retryAttemptAOA), "LoadAOA");
}

void MediationManager::OnAOAHidden() {
  SetFullScreenShowing(std::nullopt);
  if (BridgeController* facade = Facade()) facade->ShouldSkipAppOpenAd = false;
  LoadAOA();
}
void MediationManager::SetUpMREC() { engine::MediationSdk::CreateView(AdKind::MREC, MrecAdUnitId); }

// ---- SDK events ----

void MediationManager::OnAdLoaded(AdKind kind, const engine::MediationAdInfo&) {
  BridgeController* facade = Facade();
  switch (kind) {
    case AdKind::Banner:
      engine::Log::Info("banner loaded");
      isBannerAdsReady = true;
      if (facade) {
        facade->LogAdsEvent(AdsEvent::BannerLoaded, std::string("placement"), "");
        if (facade->canShowBanner) {
          if (!isFirstShowBanner) {
            isFirstShowBanner = true;
            facade->LogEvent("load_banner_first");
          }
          facade->ShowBanner();
        }
      }
      break;
    case AdKind::MREC: isMRECsAdsReady = true; break;
    case AdKind::Interstitial:
      engine::Log::Info("Inter Loaded");
      retryAttemptInter = 0;
      if (facade) facade->LogAdsEvent(AdsEvent::InterLoad, std::nullopt, "");
      break;
    case AdKind::Rewarded:
      engine::Log::Info("Rewarded ad loaded");
      retryAttemptReward = 0;
      if (facade) facade->LogAdsEvent(AdsEvent::RewardLoad, std::nullopt, "");
      break;
    case AdKind::AppOpen: OnAOALoaded(); break;
    default: break;
  }
}

void MediationManager::OnAdLoadFailed(AdKind kind, const engine::MediationErrorInfo& error) {
  BridgeController* facade = Facade();
  std::string code = "error_code_" + error.code;
  switch (kind) {
    case AdKind::Banner: engine::Log::Info("Error: " + error.message); break;
    case AdKind::Interstitial:
      if (facade) facade->LogAdsEvent(AdsEvent::InterFail, std::string(), code);
      ++retryAttemptInter;
      Invoke([this] { LoadInterstitial(); }, RetryDelay(retryAttemptInter), "LoadInterstitial");
      break;
    case AdKind::Rewarded:
      ++retryAttemptReward;
      if (facade) facade->LogAdsEvent(AdsEvent::RewardFail, std::string("placement"), code);
      Invoke([this] { LoadRewardedAd(); }, RetryDelay(retryAttemptReward), "LoadRewardedAd");
      break;
    case AdKind::AppOpen: OnAOALoadFailed(); break;
    default: break;
  }
}

void MediationManager::OnAdDisplayed(AdKind kind, const engine::MediationAdInfo&) {
  BridgeController* facade = Facade();
  if (!facade) return;
  // The event carries no placement of its own here, so the one saved by the latest show request is
  // reported.
  if (kind == AdKind::Interstitial) facade->LogAdsEvent(AdsEvent::InterShow, placementInter, "");
  else if (kind == AdKind::Rewarded) facade->LogAdsEvent(AdsEvent::RewardShow, placementReward, "");
}

void MediationManager::OnAdDisplayFailed(AdKind kind, const engine::MediationErrorInfo& error) {
  if (kind == AdKind::Interstitial) OnInterstitialDisplayFailed(error.code);
  else if (kind == AdKind::Rewarded) OnRewardedDisplayFailed(error.code);
  else if (kind == AdKind::AppOpen) OnAOAHidden();
}

void MediationManager::OnAdClicked(AdKind kind, const engine::MediationAdInfo&) {
  BridgeController* facade = Facade();
  if (!facade) return;
  if (kind == AdKind::Interstitial) facade->LogAdsEvent(AdsEvent::InterClick, std::string(), "");
  else if (kind == AdKind::Rewarded) facade->LogAdsEvent(AdsEvent::RewardClick, std::string("placement"), "");
}

void MediationManager::OnAdHidden(AdKind kind, const engine::MediationAdInfo&) {
  if (kind == AdKind::Interstitial) OnInterstitialHidden();
  else if (kind == AdKind::Rewarded) OnRewardedHidden();
  else if (kind == AdKind::AppOpen) OnAOAHidden();
}

void MediationManager::OnAdRevenuePaid(AdKind kind, const engine::MediationAdInfo& info) {
  switch (kind) {
    case AdKind::Banner:
      engine::Log::Info("Banner ad revenue paid");
      TrackAdRevenue(info, "Banner");
      break;
    case AdKind::MREC:
      engine::Log::Info("MRECs ad revenue paid");
      TrackAdRevenue(info, "MREC");
      break;
    case AdKind::Interstitial:
      engine::Log::Info("Interstitial revenue paid");
      TrackAdRevenue(info, "Inter");
      break;
    case AdKind::Rewarded: TrackAdRevenue(info, "Reward"); break;
    case AdKind::AppOpen: TrackAdRevenue(info, "AOA"); break;
    default: break;
  }
}

void MediationManager::OnRewardReceived(const engine::MediationAdInfo&) { OnRewardReceived(); }

void MediationManager::TrackAdRevenue(const engine::MediationAdInfo& info, std::string_view adType) {
  std::vector<engine::AnalyticsParam> params = {{"ad_platform", std::string(kPlatformName)},
                                                {"ad_source", info.networkName},
                                                {"ad_unit_name", info.adUnitIdentifier},
                                                {"ad_format", info.adFormat},
                                                {"value", info.revenue},
                                                {"currency", std::string("USD")}};
  // The same parameters go out under two event names, so a change to the list affects both.
  engine::AppServices::LogEvent("ad_impression", params);
  engine::AppServices::LogEvent("ad_impression_mediation", params);
  engine::AdImpressionRecord r;
  r.adPlatform = kPlatformName;
  r.mediationPlatform = kProductName;
  r.adId = info.adUnitIdentifier;
  r.adType = AdTypeCode(adType);
  // Revenue is for a single impression, while eCPM is per thousand: 0.002 becomes 2.
  r.ecpm = info.revenue * 1000;
  r.currencyType = "USD";
  r.isRendered = true;
  engine::AttributionSdk::TrackAdImpression(r);
}

// ---- Interstitial ----

bool MediationManager::ShowInterstitial(std::string_view placement, engine::Callback onClose, engine::Callback onDone) {
  BridgeController* facade = Facade();
  if (facade) facade->LogEvent("inter_attempt");
  placementInter = std::string(placement);
  if (IsInterstitialAvailable()) {
    // A close still pending belongs to an ad that can no longer be on screen: every request's
    // close callback runs exactly once.
    if (callbackInter) std::exchange(callbackInter, nullptr)->Invoke();
    engine::Log::Info("Show inter");
    SetFullScreenShowing(AdKind::Interstitial);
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
  SetFullScreenShowing(std::nullopt);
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
  SetFullScreenShowing(std::nullopt);
  StartCoroutine(InvokeAction());
  if (BridgeController* facade = Facade())
    facade->LogAdsEvent(AdsEvent::InterFail, std::string(), fmt::format("error_code_{}", errorCode));
}

void MediationManager::InvokeInterstitialCallbackOnMainThread() { StartCoroutine(InvokeAction()); }

engine::Routine MediationManager::InvokeAction() {
  // The member is emptied before the call, so a callback that asks for another interstitial can
  // store a new one without it being wiped or run twice.
  if (callbackInter) std::exchange(callbackInter, nullptr)->Invoke();
  // The next request and the clearing of the skip flag wait one frame, so code that runs in the
  // closing frame still sees the flag set.
  co_await engine::Wait::Frame();
  LoadInterstitial();
  if (BridgeController* facade = Facade()) facade->ShouldSkipAppOpenAd = false;
}

// ---- Rewarded ----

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
  SetFullScreenShowing(AdKind::Rewarded);
  PresentRewarded(placement);
  callbackVideoEarn = std::move(earn);
  callbackVideoFail = std::move(fail);
  if (facade) facade->ShouldSkipAppOpenAd = true;
}

void MediationManager::OnRewardReceived() {
  engine::Log::Info("Ads Reward Earn");
  if (BridgeController* facade = Facade()) facade->LogAdsEvent(AdsEvent::RewardComplete, std::string("placement"), "");
  // The reward is granted on this event, not when the ad is hidden; OnRewardedHidden runs no
  // callback.
  InvokeRewardedVideoCallbackOnMainThread();
}

void MediationManager::InvokeRewardedVideoCallbackOnMainThread() {
  // The callback is moved out and both members are cleared before it runs. One request therefore
  // has at most one outcome, and a callback that starts another rewarded ad keeps its new pair.
  engine::Callback earn = std::move(callbackVideoEarn);
  callbackVideoEarn = nullptr;
  callbackVideoFail = nullptr;
  engine::InvokeCallback(earn);
}

void MediationManager::InvokeRewardedFailVideoCallbackOnMainThread() {
  // The mirror of the earn path: running the failure callback also discards the reward callback.
  engine::Callback fail = std::move(callbackVideoFail);
  callbackVideoEarn = nullptr;
  callbackVideoFail = nullptr;
  engine::InvokeCallback(fail);
}

void MediationManager::OnRewardedHidden() {
  engine::Log::Info("Ads Reward Hidden");
  SetFullScreenShowing(std::nullopt);
  LoadRewardedAd();
  if (BridgeController* facade = Facade()) facade->ShouldSkipAppOpenAd = false;
}

void MediationManager::OnRewardedDisplayFailed(std::string_view errorCode) {
  SetFullScreenShowing(std::nullopt);
  LoadRewardedAd();
  if (BridgeController* facade = Facade()) {
    facade->LogAdsEvent(AdsEvent::RewardFail, std::string("placement"), fmt::format("error_code_{}", errorCode));
    facade->ShouldSkipAppOpenAd = false;
  }
}

// ---- Banner and MREC ----

void MediationManager::Update() {
  // Loading and showing run on separate clocks, and both stop while the facade says the banner is
  // on screen.
  TryLoadBanner();
  TryShowBanner();
}

void MediationManager::TryLoadBanner() {
  BridgeController* facade = Facade();
  if (!initialized || !facade || !BridgeController::CanShowAds() || facade->IsBannerShowing) return;
  float now = engine::Time::time();
  // The clock starts at SDK initialization, so the first retry comes a full interval later:
  // started at 3 s with an interval of 10, nothing happens before 13 s.
  if (now < lastTimeLoadbanner + loadBannerInterval) return;
  lastTimeLoadbanner = now;
  engine::Log::Error("lastTimeLoadbanner : {}", lastTimeLoadbanner);
  LoadBanner();
}

void MediationManager::TryShowBanner() {
  BridgeController* facade = Facade();
  if (!initialized || !facade || !BridgeController::CanShowAds() || facade->IsBannerShowing || !facade->canShowBanner)
    return;
  float now = engine::Time::time();
  if (now < lastTimeShowbanner + showBannerInterval) return;
  // Moved on before the attempt, so a banner that ShowBanner refuses also waits a full interval.
  lastTimeShowbanner = now;
  engine::Log::Error("lastTimeLoadbanner : {}", lastTimeShowbanner);
  ShowBanner();
}

void MediationManager::ShowBanner() {
  BridgeController* facade = Facade();
  if (!facade || facade->IsBannerShowing || !facade->canShowBanner) return;
  // The banner gives way while DirectAds is showing; TryShowBanner asks again after its interval.
  if (facade->DirectAds && facade->DirectAds->isShowing) return;
  if (!BridgeController::CanShowAds() || !isBannerAdsReady) return;
  if (!isFirstShowBanner) {
    isFirstShowBanner = true;
    facade->LogEvent("load_banner_first");
  }
  PresentBanner(true);
  // Set before the listeners are told, so one that calls ShowBanner again returns at once.
  facade->IsBannerShowing = true;
  if (facade->onBannerState && !facade->onBannerState->empty()) facade->onBannerState->Invoke(true);
}

void MediationManager::HideBanner() {
  PresentBanner(false);
  // With this flag cleared, TryShowBanner may bring the banner back while canShowBanner is true,
  // so a lasting hide needs that flag off too.
  if (BridgeController* facade = Facade()) facade->IsBannerShowing = false;
}

void MediationManager::ShowMRECsAds() {
  BridgeController* facade = Facade();
  if (!facade || !BridgeController::CanShowMREC()) return;
  if (facade->DirectAds && facade->DirectAds->isShowing) return;
  // Update doesn't retry the MREC and its load event only sets the ready flag, so after a refusal
  // the caller has to ask again.
  if (facade->IsMRECsShowing || !BridgeController::CanShowAds() || !isMRECsAdsReady) return;
  PresentMREC(true);
  facade->IsMRECsShowing = true;
  facade->LogEvent("ad_mrec_show");
}

void MediationManager::HideMRECsAds() {
  BridgeController* facade = Facade();
  // Unlike HideBanner, this leaves the SDK alone unless the view is marked as showing.
  if (!facade || !facade->IsMRECsShowing) return;
  PresentMREC(false);
  facade->IsMRECsShowing = false;
}

void MediationManager::OnApplicationPause(bool paused) {
  // The app-open check of this return has already read the flag (it records it on the way out). A
  // full-screen ad still on screen keeps it set until the ad ends, so the next trip out and back
  // does not put an app-open ad over it.
  if (paused) return;
  BridgeController* facade = Facade();
  if (facade && !facade->IsFullScreenAdShowing()) facade->ShouldSkipAppOpenAd = false;
}

void MediationManager::SetFullScreenShowing(std::optional<AdKind> kind) {
  fullScreenShowing_ = kind;
  if (kind) AdPlayHold::Begin(AdPlayHold::Reason::MediationFullScreen);
  else AdPlayHold::End(AdPlayHold::Reason::MediationFullScreen);
}

void MediationManager::OnDisable() {
  if (fullScreenShowing_) SetFullScreenShowing(std::nullopt);
}
