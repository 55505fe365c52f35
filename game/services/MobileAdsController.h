// The mobile ads controller: the app-open ad shown when the player comes back to the game, and
// the fallback interstitial the facade uses when the mediation controller has none loaded. Its
// paid impressions go to analytics and attribution. The SDK side is behind the virtual hooks,
// which talk to the mobile ads SDK; the SDK reports back through the On... handlers.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/services/MobileAdsSdk.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace NuskMobileAds {

class MobileAdsController : public engine::Component, public engine::MobileAdsListener {
 public:
  // The latest instance.
  static engine::Ref<MobileAdsController> instance;

  static constexpr const char* Ad_Pub = "pub-0000000000000000";
  static constexpr const char* openAdsId = "standin/app-open/0001";
  static constexpr const char* bannerAdsId = "";
  static constexpr const char* interAdsId = "standin/interstitial/0001";
  std::string bannerAdsIdtest = "standin/test/banner";
  bool _testAds = false;
  bool initialized = false;
  // Life of a loaded app-open ad, in seconds of the device's clock.
  static constexpr double APPOPEN_TIMEOUT = 4 * 3600.0;
  // Device time (seconds) when the held app-open ad expires; unset before the first load.
  std::optional<double> appOpenExpireTime;
  bool appOpenAd = false;  // an app-open ad is held
  std::string placementAOA;
  int currentRetryAppOpenAds = 0;
  bool isShowingAppOpenAd = false;
  bool failedToLoadAOA = false;
  engine::Callback onIntersitialClose, callbackInterOnDone;
  bool interstitialAd = false;  // an interstitial is held
  int retryAttemptInter = 0;
  std::string placementInter;
  bool isBannerAdsReady = false, isLoading = false;
  int retryAttemptBanner = 0;
  // The (dormant) collapsible banner is on screen; the mediation banner and MREC stay off then.
  bool isShowing = false;

  static void Reflect(engine::TypeBuilder<MobileAdsController>& t);
  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override;
  void Update() override;

  // The app-open ad or the fallback interstitial is on screen.
  bool IsFullScreenAdShowing() const { return isShowingAppOpenAd || isShowingInterAd_; }

  void InitializeAds();
  bool isDoneRequest() const { return isDoneRequest_; }

  // An interstitial is held and the SDK says it can be shown.
  virtual bool IsInterAdsReady();
  void ShowInterAds(std::string_view placement, engine::Callback onClose, engine::Callback onDone);
  virtual void LoadInterstitial();
  void InvokeInterstitialCallbackOnMainThread();

  // App-open ad.
  void RequestAndLoadAppOpenAd();
  void DestroyAppOpenAd();
  void ShowAppOpenAd(std::string_view placement);
  bool IsAppOpenAdAvailable() const;

  void ImpressionSuccessEvent(long long micros, std::string_view adType, std::string_view adUnit);
  // The collapsible banner, which no game flow requests: a full-width view at the bottom that, when
  // served collapsible, takes the place of the mediation banner and MREC.
  void LoadBanner();
  void ShowBanner();
  // Takes the collapsible banner off screen.
  void HideBanner();
  void destroyBanner();
  bool IsBannerCollapsibleReady() const { return bannerAd && isBannerAdsReady && bannerAd->IsCollapsible(); }
  bool IsBannerAdsReady() const { return isBannerAdsReady; }
  // The held banner view, or none.
  std::shared_ptr<engine::BannerView> bannerAd;

  // SDK events of the interstitial.
  void OnInterstitialClosed();
  void OnInterstitialFailedToShow(std::string_view errorMessage);

  // engine::MobileAdsListener
  void OnAppStateChanged(engine::AppState state) override;
  void OnAdLoaded(engine::AdKind kind, const std::string& responseInfo) override;
  void OnAdLoadFailed(engine::AdKind kind, const engine::AdError& error) override;
  void OnAdLoadEmpty(engine::AdKind kind) override;
  void OnAdPaid(engine::AdKind kind, int64_t micros, const std::string& currency) override;
  void OnAdImpressionRecorded(engine::AdKind kind) override;
  void OnAdClicked(engine::AdKind kind) override;
  void OnAdFullScreenOpened(engine::AdKind kind) override;
  void OnAdFullScreenClosed(engine::AdKind kind) override;
  void OnAdFullScreenFailed(engine::AdKind kind, const engine::AdError& error) override;

  // The device's clock in seconds (tests move it through the engine's clock).
  static double DeviceNow();

 protected:
  virtual void PresentInterstitial();
  void DestroyBannerView();

 private:
  engine::Routine InvokeAction();
  // The game stands still while one of this network's full-screen ads is on screen.
  void SyncPlayHold();
  bool isDoneRequest_ = false;
  bool isShowingInterAd_ = false;
  // ShouldSkipAppOpenAd as it was when the app went to the background.
  bool skipWhenLeft_ = false;
};

}  // namespace NuskMobileAds
