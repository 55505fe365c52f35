// The mobile ads controller: the app-open ad and the fallback interstitial, which the facade
// uses when the mediation controller has none loaded. The SDK side sits behind the virtual
// hooks; until an SDK is attached nothing is ever loaded, so an interstitial request closes at
// once. The SDK reports back through the On... handlers.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace NuskMobileAds {

class MobileAdsController : public engine::Component {
 public:
  // The latest instance.
  static engine::Ref<MobileAdsController> instance;

  bool _testAds = false;
  bool initialized = false;
  engine::Callback onIntersitialClose, callbackInterOnDone;
  std::string placementInter;
  // The (dormant) collapsible banner is on screen; the mediation banner and MREC stay off then.
  bool isShowing = false;

  static void Reflect(engine::TypeBuilder<MobileAdsController>& t);
  void Awake() override;

  // An interstitial is held and the SDK says it can be shown.
  virtual bool IsInterAdsReady() { return false; }
  void ShowInterAds(std::string_view placement, engine::Callback onClose, engine::Callback onDone);
  virtual void LoadInterstitial() {}
  // Takes the collapsible banner off screen.
  void HideBanner();

  // SDK events of the interstitial.
  void OnInterstitialClosed();
  void OnInterstitialFailedToShow(std::string_view errorMessage);

 protected:
  virtual void PresentInterstitial() {}
  virtual void DestroyBannerView() {}

 private:
  engine::Routine InvokeAction();
};

}  // namespace NuskMobileAds
