#include "engine/services/MediationSdk.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AdScreen.h"

namespace engine {

namespace {

constexpr AdNetworkId kNet = AdNetworkId::Mediation;

struct MediationState {
  MediationListener* listener = nullptr;
  std::string sdkKey;
  bool initialized = false;
  // The unit last given for each kind, indexed by the kind's integer value, which must therefore
  // lie between 0 and 5.
  std::string units[6];
};
MediationState& State() { return Engine::Current().Module<MediationState>(); }

std::string FormatText(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "BANNER";
    case AdKind::MREC: return "MREC";
    case AdKind::Interstitial: return "INTER";
    case AdKind::Rewarded: return "REWARDED";
    case AdKind::AppOpen: return "APPOPEN";
    default: return "UNKNOWN";
  }
}

// Callers build this when the event runs, so it reports the unit stored at that moment, not the
// one in force when the event was queued.
MediationAdInfo Info(AdKind kind, std::string placement = {}) {
  MediationAdInfo i;
  i.networkName = MediationSdk::kNetworkName;
  i.adUnitIdentifier = State().units[static_cast<int>(kind)];
  i.adFormat = FormatText(kind);
  i.placement = std::move(placement);
  i.revenue = AdNetwork::kImpressionRevenue;
  return i;
}

// Runs f with the listener of the moment on a later frame.
template <typename F>
void Later(F f) {
  Engine::Current().Post([f = std::move(f)] {
    // Looked up at delivery, so a listener replaced in the meantime does not get the event; its
    // successor does.
    if (MediationListener* l = State().listener) f(*l);
  });
}

void LoadNow(AdKind kind) {
  AdNetwork::CountLoad(kNet, kind);
  // Whether the ad fills is decided now, but the ready mark changes inside the posted job, so
  // IsReady and the load callback agree.
  if (AdNetwork::Fills(kNet, kind)) {
    Later([kind](MediationListener& l) {
      AdNetwork::SetLoaded(kNet, kind, true);
      l.OnAdLoaded(kind, Info(kind));
    });
  } else {
    Later([kind](MediationListener& l) {
      AdNetwork::SetLoaded(kNet, kind, false);
      l.OnAdLoadFailed(kind, {"NoFill", "No ad to show"});
    });
  }
}

void Hidden(AdKind kind, std::string placement, bool earned) {
  // Posted ahead of the hidden event, so that with the queue run in order a listener learns of the
  // reward before it hears that the ad has gone.
  if (earned) Later([kind, placement](MediationListener& l) { l.OnRewardReceived(Info(kind, placement)); });
  Later([kind, placement](MediationListener& l) { l.OnAdHidden(kind, Info(kind, placement)); });
}

}  // namespace

void MediationSdk::SetListener(MediationListener* listener) { State().listener = listener; }
MediationListener* MediationSdk::Listener() { return State().listener; }
void MediationSdk::SetSdkKey(std::string_view key) { State().sdkKey = std::string(key); }

void MediationSdk::InitializeSdk() {
  Later([](MediationListener& l) {
    // Set before the callback, so IsInitialized is already true inside OnSdkInitialized.
    State().initialized = true;
    l.OnSdkInitialized();
  });
}

bool MediationSdk::IsInitialized() { return State().initialized; }

void MediationSdk::CreateView(AdKind kind, std::string_view unit) {
  State().units[static_cast<int>(kind)] = std::string(unit);
  LoadNow(kind);
}

// Does not look at the ready mark; each call counts as a show and reports revenue, even when the
// view is already up.
void MediationSdk::ShowView(AdKind kind) {
  AdScreen::ShowView(kind, fmt::format("{} ad (stand-in)\n{}", kind == AdKind::MREC ? "Medium rectangle" : "Banner",
                                       State().units[static_cast<int>(kind)]));
  AdNetwork::CountShow(kNet, kind);
  Later([kind](MediationListener& l) { l.OnAdRevenuePaid(kind, Info(kind)); });
}

void MediationSdk::HideView(AdKind kind) { AdScreen::HideView(kind); }
bool MediationSdk::ViewShown(AdKind kind) { return AdScreen::ViewShown(kind); }

void MediationSdk::Load(AdKind kind, std::string_view unit) {
  State().units[static_cast<int>(kind)] = std::string(unit);
  LoadNow(kind);
}

bool MediationSdk::IsReady(AdKind kind) { return AdNetwork::Loaded(kNet, kind); }

void MediationSdk::Show(AdKind kind, std::string_view unit, std::string_view placementView) {
  std::string placement(placementView);
  State().units[static_cast<int>(kind)] = std::string(unit);
  if (!AdNetwork::Loaded(kNet, kind)) {
    Later([kind](MediationListener& l) { l.OnAdDisplayFailed(kind, {"AdNotReady", "The ad is not ready"}); });
    return;
  }
  AdNetwork::SetLoaded(kNet, kind, false);  // a shown ad is used up
  AdScript script = AdNetwork::Get(kNet, kind);
  if (script == AdScript::FailShow) {
    Later([kind](MediationListener& l) { l.OnAdDisplayFailed(kind, {"DisplayFailed", "The ad failed to display"}); });
    return;
  }
  AdNetwork::CountShow(kNet, kind);
  Log::Info("Stand-in ad network: {} \"{}\" shown",
            kind == AdKind::Rewarded ? "rewarded video" : kind == AdKind::AppOpen ? "app-open ad" : "interstitial",
            placement);
  Later([kind, placement](MediationListener& l) {
    l.OnAdDisplayed(kind, Info(kind, placement));
    l.OnAdRevenuePaid(kind, Info(kind, placement));
  });
  bool rewarded = kind == AdKind::Rewarded;
  std::string label = fmt::format("{} (stand-in ad)\nplacement: {}",
                                  rewarded ? "Rewarded video" : kind == AdKind::AppOpen ? "App-open ad" : "Interstitial",
                                  placement);
  AdScreen::ShowFullScreen(kind, label, [kind, placement, rewarded, script](float secondsUp) {
    bool earned = rewarded && (AdNetwork::autoClose() ? script != AdScript::CloseEarly
                                                      : secondsUp >= AdNetwork::rewardedLength());
    Hidden(kind, placement, earned);
  });
  // Scripted and headless runs: the ad closes on the frame after it was displayed.
  if (AdNetwork::autoClose())
    Engine::Current().Post([] { Engine::Current().Post([] { AdScreen::CloseFullScreen(); }); });
}

void MediationSdk::ShowMediationDebugger() { Log::Info("Mediation debugger (stand-in): nothing to debug"); }
void MediationSdk::ShowCreativeDebugger() { Log::Info("Creative debugger (stand-in): nothing to debug"); }

}  // namespace engine
