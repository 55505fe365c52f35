// The ad-mediation controller: first choice for interstitials, the only source of rewarded ads,
// and the banner and medium rectangle. It loads each format once the SDK is ready, reloads after
// every show, retries failed loads with growing delays, reports each ad step to the facade's
// analytics and each paid impression to analytics and attribution. The SDK side (loading,
// putting an ad or a view on screen) is behind the virtual hooks, which talk to the mediation
// SDK; the SDK reports back through the On... handlers.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/services/MediationSdk.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class MediationManager : public engine::Component, public engine::MediationListener {
 public:
  std::string MediationSdkKey;
  std::string AoaAdUnitId;  // empty: the app-open part never starts
  std::string MrecAdUnitId = "a1b2c3d4e5f60718";
  std::string BannerAdUnitId = "0f1e2d3c4b5a6978";
  std::string InterstitialAdUnitId = "1234abcd5678ef90";
  std::string RewardedAdUnitId = "fedc0987ba654321";
  engine::Callback callbackVideoEarn, callbackVideoFail;
  engine::Callback callbackInter, callbackInterOnDone;
  bool isDebugger = false;
  bool initialized = false;
  bool isMRECsAdsReady = false;
  bool isBannerAdsReady = false;
  int retryAttemptAOA = 0, retryAttemptInter = 0, retryAttemptReward = 0;
  std::string placementInter, placementReward;
  float lastTimeLoadbanner = 0, loadBannerInterval = 10;
  float lastTimeShowbanner = 0, showBannerInterval = 10;
  bool isFirstShowBanner = false;
  bool IsFirstLoadInter = true, IsFirstLoadReward = true;

  static void Reflect(engine::TypeBuilder<MediationManager>& t);
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnDisable() override;

  // An interstitial or a rewarded video of this network is on screen (shown, not yet hidden).
  bool IsFullScreenAdShowing() const { return fullScreenShowing_.has_value(); }

  // Starts the SDK (the loading scene calls it once, after consent).
  void InitializedMediation();
  bool isDoneRequest() const { return isDoneRequest_; }

  // What the SDK holds.
  virtual bool IsInterstitialAvailable();
  virtual bool IsRewardVideoAvailable();
  bool IsBannerAdsReady() const { return isBannerAdsReady; }
  bool IsMRECsAdsReady() const { return isMRECsAdsReady; }
  float GetHeightBanner() const { return 150.f; }

  // True when an ad was shown; otherwise a load is asked for and callbackInter runs at once.
  bool ShowInterstitial(std::string_view placement, engine::Callback callbackInter, engine::Callback onDone);
  // A ready ad is shown and both callbacks kept; otherwise a load is asked for and nothing runs.
  void ShowRewarded(std::string_view placement, engine::Callback callbackEarn, engine::Callback callbackFail);
  void ShowBanner();
  void HideBanner();
  void ShowMRECsAds();
  void HideMRECsAds();

  virtual void LoadInterstitial();
  virtual void LoadRewardedAd();
  virtual void LoadBanner();

  // The app-open part: it starts only when AoaAdUnitId is set (the game's app-open ad comes from
  // the mobile ads controller). A loaded ad is shown on request while ads are on and the app-open
  // skip flag is off; failed loads retry after 2^min(6, n) s.
  void InitializeAOAAds();
  virtual void LoadAOA();
  virtual bool IsAOAAvailable();
  void ShowAppOpenAd(std::string_view placement);
  // Runs callBack once the app-open request has answered (at once when it already has).
  void DoneFirstRequest(engine::Callback callBack);

  // One paid impression to analytics (straight, ungated) and attribution.
  void TrackAdRevenue(const engine::MediationAdInfo& impressionData, std::string_view adType);
  void InvokeInterstitialCallbackOnMainThread();
  void InvokeRewardedVideoCallbackOnMainThread();
  void InvokeRewardedFailVideoCallbackOnMainThread();

  // The banner's per-frame re-creation and show retries (from the SDK's initialisation on).
  void TryLoadBanner();
  void TryShowBanner();

  // SDK events.
  void OnInterstitialHidden();
  void OnInterstitialDisplayFailed(std::string_view errorCode);
  void OnRewardReceived();
  void OnRewardedHidden();
  void OnRewardedDisplayFailed(std::string_view errorCode);
  void OnApplicationPause(bool paused) override;

  // engine::MediationListener
  void OnSdkInitialized() override;
  void OnAdLoaded(engine::AdKind kind, const engine::MediationAdInfo& info) override;
  void OnAdLoadFailed(engine::AdKind kind, const engine::MediationErrorInfo& error) override;
  void OnAdDisplayed(engine::AdKind kind, const engine::MediationAdInfo& info) override;
  void OnAdDisplayFailed(engine::AdKind kind, const engine::MediationErrorInfo& error) override;
  void OnAdClicked(engine::AdKind kind, const engine::MediationAdInfo& info) override;
  void OnAdHidden(engine::AdKind kind, const engine::MediationAdInfo& info) override;
  void OnAdRevenuePaid(engine::AdKind kind, const engine::MediationAdInfo& info) override;
  void OnRewardReceived(const engine::MediationAdInfo& info) override;

  // Delay before the n-th consecutive failed load is retried: 2^min(6, n) seconds.
  static float RetryDelay(int attempt);

 protected:
  // Put a loaded ad or view on screen, or take it off.
  virtual void PresentInterstitial(std::string_view placement);
  virtual void PresentRewarded(std::string_view placement);
  virtual void PresentBanner(bool visible);
  virtual void PresentMREC(bool visible);

 private:
  // Spreads a close over two frames: the caller's close callback now, the reload and the
  // clearing of the app-open skip flag on the next frame.
  engine::Routine InvokeAction();
  void SetUpBanner();
  void SetUpMREC();
  engine::Routine WaitForFirstRequest(engine::Callback callBack);
  void OnAOALoaded();
  void OnAOALoadFailed();
  void OnAOAHidden();
  bool aoaStarted_ = false;
  // Marks a full-screen ad on screen (or none): the game stands still meanwhile.
  void SetFullScreenShowing(std::optional<engine::AdKind> kind);
  bool isDoneRequest_ = false;
  std::optional<engine::AdKind> fullScreenShowing_;
};
