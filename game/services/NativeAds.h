// Native ads: ads the game lays out in its own panels (headline, body, button text, main image,
// icon). `NativeAds` is one panel of a screen that loads its own ad and refreshes it while shown;
// `NativeInterAds` the overlay the facade puts up after interstitials; `NativeAdsManager` the
// switch the screens use; `NativeDontDestroy` keeps the native canvas across scene loads and
// `CheckSizeCanvas` adapts a canvas to the screen's shape.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/services/MobileAdsSdk.h"

namespace engine {
class Image;
class Text;
class Canvas;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace Orbelt::Native {

// What both panel kinds share: the views, the loaded ad, the load with its retries.
class NativePanelBase : public engine::Component {
 public:
  std::string adUnitId;
  std::string idTest = "standin/test/native";
  engine::Ref<engine::GameObject> nativeAds;  // the panel itself
  engine::Ref<engine::Image> rawMainImage, rawIconImage;
  engine::Ref<engine::Text> txtTitle, txtDescription, txtButton;
  std::optional<engine::NativeAdData> nativeAdObject;
  bool nativeAdLoaded = false;
  bool isShowNativeAds = false;
  int retryAttemptNative = 0;

  void LoadNativeAds();
  void StopRequest() { CancelInvoke(); }
  // The pictures now in the views (empty until an ad filled them).
  const std::optional<engine::NativeTexture>& mainTexture() const { return mainTexture_; }
  const std::optional<engine::NativeTexture>& iconTexture() const { return iconTexture_; }
  // Delay before the n-th consecutive failed load is retried: 2^min(5, n) seconds.
  static float RetryDelay(int attempt);

 protected:
  virtual const char* RequestLog() const = 0;
  virtual const char* FailLog() const = 0;
  virtual const char* LoadedLog() const = 0;
  virtual bool RequestLogIsError() const { return false; }
  void ClearViews();
  // Puts the held ad into the views; returns false when nothing was put.
  void FillViews();
  void SetPanel(bool on);
  // After the panel went on or off.
  virtual void OnPanelChanged(bool /*on*/) {}
  std::optional<engine::NativeTexture> mainTexture_, iconTexture_;

 private:
  void OnLoaded(std::optional<engine::NativeAdData> ad, std::optional<engine::AdError> error);
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class NativeAds : public NativePanelBase {
 public:
  // The first panel created; nothing else uses it.
  static engine::Ref<NativeAds> instance;
  bool isIconNative = false;

  static void Reflect(engine::TypeBuilder<NativeAds>& t);
  void Awake() override;
  void Update() override;
  void DisplayNativeAds(bool enable);
  // The SDK's closed event.
  void OnClosed();

 protected:
  const char* RequestLog() const override { return "request native ad"; }
  const char* FailLog() const override { return "Native ad failed to load: "; }
  const char* LoadedLog() const override { return "Native ad loaded."; }

 private:
  void showNative();
  bool ChosenImageFilled() const { return isIconNative ? iconTexture_.has_value() : mainTexture_.has_value(); }
};

class NativeInterAds : public NativePanelBase {
 public:
  // The first instance; the facade asks it for the overlay in every scene.
  static engine::Ref<NativeInterAds> instance;

  engine::Ref<engine::GameObject> rawAdChoices;
  engine::Ref<engine::Text> adAdvertiser;
  float maxWidth = 200, maxHeght = 200;
  std::vector<bool> displayRequests;  // what the facade and the close control asked, in order

  static void Reflect(engine::TypeBuilder<NativeInterAds>& t);
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // true: the overlay is wanted; false: closed by the player (the facade's overlay interval
  // counts from then).
  virtual void DisplayNativeAds(bool enable);
  void Close() { DisplayNativeAds(false); }
  void OnClosed();
  // The main image's size in the overlay: fitted into maxWidth x maxHeght keeping its shape.
  engine::Vec2 FittedSize(float w, float h) const;

 protected:
  const char* RequestLog() const override { return "request native ad overlay"; }
  const char* FailLog() const override { return "Native ad overlay failed to load: "; }
  const char* LoadedLog() const override { return "Native ad overlay loaded."; }
  bool RequestLogIsError() const override { return true; }
  // The game stands still while the overlay is on screen.
  void OnPanelChanged(bool on) override;

 private:
  void showNative();
  bool AnyImage() const { return mainTexture_.has_value() || iconTexture_.has_value(); }
};

// The switch through which the screens show and hide their native panels.
class NativeAdsManager : public engine::Component {
 public:
  static engine::Ref<NativeAdsManager> instance;
  std::vector<engine::Ref<NativeAds>> nativePauseMenu, nativeSetting;
  engine::Ref<NativeAds> nativeGameOver, nativeHome;

  static void Reflect(engine::TypeBuilder<NativeAdsManager>& t);
  void Awake() override;
  void ShowNativeAdPauseMenu(bool enable);
  void ShowNativeAdSetting(bool enable);
  void ShowNativeAdGameOver(bool enable);
  void ShowNativeAdHome(bool enable);
};

class NativeDontDestroy : public engine::Component {
 public:
  static engine::Ref<NativeDontDestroy> instance;
  static void Reflect(engine::TypeBuilder<NativeDontDestroy>& t);
  void Awake() override;
};

// Match height on wide screens (width / height above 1.7), otherwise weigh both evenly.
class CheckSizeCanvas : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cam;
  engine::Ref<engine::Canvas> canvasScaler;  // the canvas whose scaling is adjusted
  static void Reflect(engine::TypeBuilder<CheckSizeCanvas>& t);
  void Awake() override;
  static float MatchFor(int width, int height);
};

// Logs a click on its object, for testing ad objects.
class TestClick : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<TestClick>& t);
  void OnClick();
};

}  // namespace Orbelt::Native
