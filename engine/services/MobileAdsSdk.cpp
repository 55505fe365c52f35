#include "engine/services/MobileAdsSdk.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/services/AdScreen.h"

namespace engine {

namespace {

constexpr AdNetworkId kNet = AdNetworkId::MobileAds;

struct MobileAdsState {
  MobileAdsListener* listener = nullptr;
  bool initialized = false, hooked = false;
  std::string units[6];
  std::vector<NativeTexture> nativeImages{{1200, 628}};
  std::optional<NativeTexture> nativeIcon = NativeTexture{128, 128};
  int nextNative = 1;
};
MobileAdsState& State() { return Engine::Current().Module<MobileAdsState>(); }

// The listener is looked up when the posted call runs, not when it is queued, so one detached in
// between gets nothing and a new one gets the event. Without a listener f does not run at all, and
// neither do the flag changes inside it.
template <typename F>
void Later(F f) {
  Engine::Current().Post([f = std::move(f)] {
    if (MobileAdsListener* l = State().listener) f(*l);
  });
}

// SetListener and Initialize both come here, in either order; the flag keeps a second call from
// adding the hooks again, which would report each pause twice.
void HookAppState() {
  MobileAdsState& s = State();
  if (s.hooked) return;
  s.hooked = true;
  Engine& e = Engine::Current();
  e.AddHook(Hook::Pause, [] { MobileAdsSdk::NotifyAppState(AppState::Background); });
  e.AddHook(Hook::Resume, [] { MobileAdsSdk::NotifyAppState(AppState::Foreground); });
}

}  // namespace

std::string AdError::ToString() const { return fmt::format("Code: {}, Message: {}", code, message); }
std::string AppStateName(AppState s) { return s == AppState::Background ? "Background" : "Foreground"; }

void MobileAdsSdk::SetListener(MobileAdsListener* listener) {
  State().listener = listener;
  HookAppState();
}
MobileAdsListener* MobileAdsSdk::Listener() { return State().listener; }
void MobileAdsSdk::SetiOSAppPauseOnBackground(bool) {}
void MobileAdsSdk::RaiseAdEventsOnUnityMainThread(bool) {}

void MobileAdsSdk::Initialize(std::function<void()> onDone) {
  HookAppState();
  Engine::Current().Post([onDone = std::move(onDone)] {
    State().initialized = true;
    if (onDone) onDone();
  });
}

bool MobileAdsSdk::IsInitialized() { return State().initialized; }

void MobileAdsSdk::Load(AdKind kind, std::string_view unit) {
  State().units[static_cast<int>(kind)] = std::string(unit);
  AdNetwork::CountLoad(kNet, kind);
  if (AdNetwork::Get(kNet, kind) == AdScript::Empty) {
    Later([kind](MobileAdsListener& l) {
      AdNetwork::SetLoaded(kNet, kind, false);
      l.OnAdLoadEmpty(kind);
    });
  } else if (AdNetwork::Fills(kNet, kind)) {
    std::string info = fmt::format("{{ \"adapter\": \"{}\", \"unit\": \"{}\" }}", kProductName, unit);
    Later([kind, info](MobileAdsListener& l) {
      AdNetwork::SetLoaded(kNet, kind, true);
      l.OnAdLoaded(kind, info);
    });
  } else {
    Later([kind](MobileAdsListener& l) {
      AdNetwork::SetLoaded(kNet, kind, false);
      l.OnAdLoadFailed(kind, {3, "No fill."});
    });
  }
}

bool MobileAdsSdk::CanShow(AdKind kind) { return AdNetwork::Loaded(kNet, kind); }

void MobileAdsSdk::Show(AdKind kind, std::string_view placementView) {
  std::string placement(placementView);
  if (!AdNetwork::Loaded(kNet, kind)) {
    Later([kind](MobileAdsListener& l) { l.OnAdFullScreenFailed(kind, {1, "The ad is not ready."}); });
    return;
  }
  // Cleared before the script is checked, so a show that fails uses up the ad too and needs a new
  // Load.
  AdNetwork::SetLoaded(kNet, kind, false);
  if (AdNetwork::Get(kNet, kind) == AdScript::FailShow) {
    Later([kind](MobileAdsListener& l) { l.OnAdFullScreenFailed(kind, {2, "The ad failed to show."}); });
    return;
  }
  AdNetwork::CountShow(kNet, kind);
  // Queued before the screen goes up, so the opened, impression and paid events come ahead of the
  // closed event.
  Later([kind](MobileAdsListener& l) {
    l.OnAdFullScreenOpened(kind);
    l.OnAdImpressionRecorded(kind);
    l.OnAdPaid(kind, AdNetwork::kImpressionMicros, "USD");
  });
  std::string label = fmt::format("{} (stand-in ad)\n{}", kind == AdKind::AppOpen ? "App-open ad" : "Interstitial",
                                  placement.empty() ? std::string() : "placement: " + placement);
  AdScreen::ShowFullScreen(kind, label, [kind](float) {
    Later([kind](MobileAdsListener& l) { l.OnAdFullScreenClosed(kind); });
  });
  // The nested post queues the close only once the first posted call runs, behind the events
  // already queued above.
  if (AdNetwork::autoClose())
    Engine::Current().Post([] { Engine::Current().Post([] { AdScreen::CloseFullScreen(); }); });
}

void MobileAdsSdk::Destroy(AdKind kind) { AdNetwork::SetLoaded(kNet, kind, false); }

// The answer, with the pictures set at this moment, is settled in the call; SetNativeImages
// changes only later requests. Exactly one of ad and error is filled.
void MobileAdsSdk::LoadNative(std::string_view unit, std::weak_ptr<void> owner,
                              std::function<void(std::optional<NativeAdData>, std::optional<AdError>)> onDone) {
  AdNetwork::CountLoad(kNet, AdKind::Native);
  MobileAdsState& s = State();
  std::optional<NativeAdData> ad;
  std::optional<AdError> error;
  if (AdNetwork::Fills(kNet, AdKind::Native)) {
    int n = s.nextNative++;
    ad = NativeAdData{fmt::format("Stand-in native ad {}", n), "A sponsored message would be here.", "Install",
                      "Stand-in advertiser", "Free", s.nativeImages, s.nativeIcon};
  } else {
    error = AdError{3, "No fill."};
  }
  (void)unit;
  Engine::Current().Post([owner = std::move(owner), onDone = std::move(onDone), ad, error] {
    // A default-made weak handle counts as expired, so a request without a live owner is never
    // answered.
    if (owner.expired() || !onDone) return;
    onDone(ad, error);
  });
}

void MobileAdsSdk::LoadNativeOverlay(std::string_view unit, const NativeTemplateOptions& options,
                                     std::weak_ptr<void> owner,
                                     std::function<void(std::shared_ptr<NativeOverlayAd>, std::optional<AdError>)> onDone) {
  AdNetwork::CountLoad(kNet, AdKind::Native);
  std::shared_ptr<NativeOverlayAd> ad;
  std::optional<AdError> error;
  if (AdNetwork::Get(kNet, AdKind::Native) == AdScript::Empty) {
    // neither an ad nor an error
  } else if (AdNetwork::Fills(kNet, AdKind::Native)) {
    ad = std::make_shared<NativeOverlayAd>();
    ad->responseInfo = fmt::format("{{unit: {}, media: {}, adChoices: {}, adapter: {}}}", unit,
                                   options.landscapeMedia ? "landscape" : "any", options.adChoicesCorner, kProductName);
  } else {
    error = AdError{3, "No fill."};
  }
  Engine::Current().Post([owner = std::move(owner), onDone = std::move(onDone), ad, error] {
    if (owner.expired() || !onDone) return;
    onDone(ad, error);
  });
}

void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& style, std::string_view where) {
  rendered = true;
  templateId = style.templateId;
  position = std::string(where);
}

void NativeOverlayAd::Show() {
  if (destroyed) return;
  shown = true;
  // The posted call holds a bare this, so the weak token tells it whether the ad object still
  // exists; it must be tested before destroyed, a member, is read. Hide does not cancel the
  // impression, Destroy does.
  std::weak_ptr<int> alive = alive_;
  Engine::Current().Post([this, alive] {
    if (alive.expired() || destroyed) return;
    if (onImpressionRecorded) onImpressionRecorded();
    if (onPaid) onPaid(AdNetwork::kImpressionMicros, "USD");
  });
}

void NativeOverlayAd::Hide() { shown = false; }

void NativeOverlayAd::Destroy() {
  destroyed = true;
  shown = false;
}

void MobileAdsSdk::SetNativeImages(std::vector<NativeTexture> images, std::optional<NativeTexture> icon) {
  State().nativeImages = std::move(images);
  State().nativeIcon = icon;
}

std::shared_ptr<BannerView> MobileAdsSdk::CreateBanner(std::string_view unit) {
  return std::make_shared<BannerView>(std::string(unit));
}

BannerView::~BannerView() {
  if (shown_ && Engine::HasCurrent()) AdScreen::HideBottomBanner();
}

void BannerView::Load(const std::map<std::string, std::string>& extras) {
  if (destroyed_) return;
  AdNetwork::CountLoad(kNet, AdKind::Banner);
  auto it = extras.find("collapsible");
  const bool collapsible = it != extras.end() && (it->second == "bottom" || it->second == "top");
  const bool fills = AdNetwork::Fills(kNet, AdKind::Banner);
  std::weak_ptr<int> alive = alive_;
  Engine::Current().Post([this, alive, fills, collapsible] {
    if (alive.expired() || destroyed_) return;
    if (!fills) {
      if (onLoadFailed) onLoadFailed({3, "No fill."});
      return;
    }
    loaded_ = true;
    collapsible_ = collapsible;
    responseInfo_ = fmt::format("{{ \"adapter\": \"{}\", \"unit\": \"{}\", \"collapsible\": {} }}", MobileAdsSdk::kProductName,
                                unit_, collapsible ? "true" : "false");
    // A loaded banner view shows itself, as the SDK's does.
    Show();
    if (onLoaded) onLoaded();
  });
}

void BannerView::Show() {
  if (destroyed_ || !loaded_ || shown_) return;
  shown_ = true;
  AdNetwork::CountShow(kNet, AdKind::Banner);
  AdScreen::ShowBottomBanner(fmt::format("{} banner (stand-in)\n{}", collapsible_ ? "Collapsible" : "Anchored", unit_));
  std::weak_ptr<int> alive = alive_;
  Engine::Current().Post([this, alive] {
    if (alive.expired() || destroyed_) return;
    if (onImpressionRecorded) onImpressionRecorded();
    if (onPaid) onPaid(AdNetwork::kImpressionMicros, "USD");
  });
}

void BannerView::Hide() {
  if (!shown_) return;
  shown_ = false;
  AdScreen::HideBottomBanner();
}

void BannerView::Destroy() {
  Hide();
  destroyed_ = true;
}

// Raised as the notice comes, like the SDK's own event with main-thread delivery on.
void MobileAdsSdk::NotifyAppState(AppState state) {
  if (MobileAdsListener* l = State().listener) l->OnAppStateChanged(state);
}

}  // namespace engine
