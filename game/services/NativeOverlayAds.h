// The template native overlay: a native ad that the ads SDK draws with its own "medium" template at the
// bottom of the screen. It loads at start and reloads after it is destroyed; the game has no screen
// that shows it, but its operations stay public for one.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/MobileAdsSdk.h"

namespace engine {
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace Orbelt::Native {

class NativeOverlayAds : public engine::Component {
 public:
  std::string _adUnitId;                                  // the account's native-overlay unit
  std::string _adUnitIdTest = "standin/test/native";      // the unit it loads
  std::shared_ptr<engine::NativeOverlayAd> _nativeOverlayAd;  // the loaded template ad, or none
  engine::Ref<engine::GameObject> pnlAdsClose;            // shown while the template ad is up
  engine::NativeTemplateOptions Option;                   // landscape media, ad choices bottom left
  engine::NativeTemplateStyle Style;                      // template "medium"

  static void Reflect(engine::TypeBuilder<NativeOverlayAds>& t);
  void Awake() override;
  void Start() override;

  void LoadAd();
  void RenderAd();
  void ShowAd();
  void HideAd();
  void DestroyAd();

 private:
  void OnLoaded(std::shared_ptr<engine::NativeOverlayAd> ad, std::optional<engine::AdError> error);
  void Subscribe(engine::NativeOverlayAd& ad);
  void SetClosePanel(bool on);
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Orbelt::Native
