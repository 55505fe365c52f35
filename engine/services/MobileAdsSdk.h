// Stand-in for the mobile ads SDK: initialisation, the app's foreground and background events,
// app-open and interstitial ads (load, can-show, show and their full-screen events, paid
// impressions in micros), native ads (a loader per request, the ad's texts and images) and banner
// views at the bottom of the screen. Events
// come on a later frame through the main-thread queue; the simulated network is AdNetwork.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/AdNetwork.h"

namespace engine {

struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const;  // "Code: 3, Message: No fill."
};

enum class AppState { Background, Foreground };
std::string AppStateName(AppState s);  // "Background" / "Foreground"

// What the SDK calls back for its full-screen ads and app state; every handler runs on the main
// thread.
class MobileAdsListener {
 public:
  virtual ~MobileAdsListener() = default;
  virtual void OnAppStateChanged(AppState) {}
  virtual void OnAdLoaded(AdKind, const std::string& /*responseInfo*/) {}
  virtual void OnAdLoadFailed(AdKind, const AdError&) {}
  // The load's completion came with neither an ad nor an error.
  virtual void OnAdLoadEmpty(AdKind) {}
  virtual void OnAdPaid(AdKind, int64_t /*micros*/, const std::string& /*currency*/) {}
  virtual void OnAdImpressionRecorded(AdKind) {}
  virtual void OnAdClicked(AdKind) {}
  virtual void OnAdFullScreenOpened(AdKind) {}
  virtual void OnAdFullScreenClosed(AdKind) {}
  virtual void OnAdFullScreenFailed(AdKind, const AdError&) {}
};

// A picture of a native ad, by its size in pixels.
struct NativeTexture {
  int width = 0, height = 0;
};

struct NativeAdData {
  std::string headline, body, callToAction, advertiser, price;
  std::vector<NativeTexture> images;
  std::optional<NativeTexture> icon;
};

// Options and look of a native ad that the SDK draws with its own template.
struct NativeTemplateOptions {
  bool landscapeMedia = true;
  std::string adChoicesCorner = "BottomLeft";
};
struct NativeTemplateStyle {
  std::string templateId = "medium";
};

// A native ad drawn by the SDK's template over the game. The handlers run on the main thread; the
// stand-in records what the game asked of the ad.
class NativeOverlayAd {
 public:
  std::string responseInfo;
  std::function<void(int64_t micros, const std::string& currency)> onPaid;
  std::function<void()> onImpressionRecorded, onClicked, onFullScreenOpened, onFullScreenClosed;

  // Lays the template out at a screen position ("Bottom", ...).
  void RenderTemplate(const NativeTemplateStyle& style, std::string_view position);
  // Showing it records an impression and a paid event on a later frame.
  void Show();
  void Hide();
  void Destroy();

  bool rendered = false, shown = false, destroyed = false;
  std::string templateId, position;

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A banner view: a full-width strip anchored at the bottom of the screen. A request with the extra
// "collapsible" = "bottom" is served as a collapsible banner. Events come on a later frame, and not at
// all once the view is destroyed.
class BannerView {
 public:
  explicit BannerView(std::string unit) : unit_(std::move(unit)) {}
  ~BannerView();
  std::function<void()> onLoaded, onImpressionRecorded, onClicked, onOpened, onClosed;
  std::function<void(const AdError&)> onLoadFailed;
  std::function<void(int64_t micros, const std::string& currency)> onPaid;

  void Load(const std::map<std::string, std::string>& extras);
  void Show();
  void Hide();
  void Destroy();
  bool IsCollapsible() const { return collapsible_; }
  bool shown() const { return shown_; }
  bool destroyed() const { return destroyed_; }
  const std::string& responseInfo() const { return responseInfo_; }

 private:
  std::string unit_, responseInfo_;
  bool loaded_ = false, shown_ = false, destroyed_ = false, collapsible_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class MobileAdsSdk {
 public:
  static constexpr const char* kProductName = "StandInAds";

  static void SetListener(MobileAdsListener* listener);
  static MobileAdsListener* Listener();
  static void SetiOSAppPauseOnBackground(bool pause);
  static void RaiseAdEventsOnUnityMainThread(bool onMain);
  // onDone runs on a later frame.
  static void Initialize(std::function<void()> onDone);
  static bool IsInitialized();

  // App-open (AdKind::AppOpen) and interstitial (AdKind::Interstitial).
  static void Load(AdKind kind, std::string_view unit);
  static bool CanShow(AdKind kind);
  static void Show(AdKind kind, std::string_view placement);
  static void Destroy(AdKind kind);

  // Native: each request answers on a later frame with an ad or an error, unless the owner is
  // gone by then (the weak handle has expired).
  static void LoadNative(std::string_view unit, std::weak_ptr<void> owner,
                         std::function<void(std::optional<NativeAdData>, std::optional<AdError>)> onDone);
  // A template native ad (the overlay): answers on a later frame with the ad or an error, unless the
  // owner is gone by then.
  static void LoadNativeOverlay(std::string_view unit, const NativeTemplateOptions& options, std::weak_ptr<void> owner,
                                std::function<void(std::shared_ptr<NativeOverlayAd>, std::optional<AdError>)> onDone);
  // The pictures the next native ads carry (default one 1200 x 628 image and a 128 x 128 icon).
  static void SetNativeImages(std::vector<NativeTexture> images, std::optional<NativeTexture> icon);

  // A banner view of full width at the bottom (the anchored adaptive size); nothing is loaded yet.
  static std::shared_ptr<BannerView> CreateBanner(std::string_view unit);

  // Sends the foreground / background event (the engine's pause notices do this too).
  static void NotifyAppState(AppState state);
};

}  // namespace engine
