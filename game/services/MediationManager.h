// The ad-mediation controller: first choice for interstitials, the only source of rewarded ads,
// and the banner and medium rectangle. The SDK side (what is loaded, putting an ad or a view on
// screen) sits behind the virtual hooks below; until an SDK is attached nothing is ever loaded,
// so interstitial requests close at once and rewarded requests do nothing. The SDK reports back
// through the On... handlers, which run the close, reward and failure sequences the facade
// relies on.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class MediationManager : public engine::Component {
 public:
  std::string placementInter, placementReward;
  engine::Callback callbackVideoEarn, callbackVideoFail;
  engine::Callback callbackInter, callbackInterOnDone;
  bool isDebugger = false;
  bool initialized = false;
  bool isMRECsAdsReady = false;
  bool isBannerAdsReady = false;
  bool isFirstShowBanner = false;

  static void Reflect(engine::TypeBuilder<MediationManager>& t);

  // What the SDK holds.
  virtual bool IsInterstitialAvailable() { return false; }
  virtual bool IsRewardVideoAvailable() { return false; }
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

  virtual void LoadInterstitial() {}
  virtual void LoadRewardedAd() {}
  virtual void LoadBanner() {}

  // SDK events.
  void OnInterstitialHidden();
  void OnInterstitialDisplayFailed(std::string_view errorCode);
  void OnRewardReceived();
  void OnRewardedHidden();
  void OnRewardedDisplayFailed(std::string_view errorCode);
  void OnApplicationPause(bool paused) override;

 protected:
  // Put a loaded ad or view on screen, or take it off.
  virtual void PresentInterstitial(std::string_view /*placement*/) {}
  virtual void PresentRewarded(std::string_view /*placement*/) {}
  virtual void PresentBanner(bool /*visible*/) {}
  virtual void PresentMREC(bool /*visible*/) {}

 private:
  // Spreads a close over two frames: the caller's close callback now, the reload and the
  // clearing of the app-open skip flag on the next frame.
  engine::Routine InvokeAction();
};
