// Stand-in for the ad-mediation SDK: an SDK key, initialisation, a banner and a medium
// rectangle view, an interstitial and a rewarded ad, each with the SDK's events, and paid
// impressions with their revenue. Every event reaches the listener on a later frame through the
// main-thread queue, never inside the call. The simulated network behind it is AdNetwork.
#pragma once
#include <string>
#include <string_view>

#include "engine/services/AdNetwork.h"

namespace engine {

struct MediationAdInfo {
  std::string networkName;
  std::string adUnitIdentifier;
  std::string adFormat;  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
  std::string placement;
  double revenue = 0;  // in currency units
};

struct MediationErrorInfo {
  std::string code;  // the error kind's name, e.g. "NoFill"
  std::string message;
};

// What the SDK calls back; every handler runs on the main thread.
class MediationListener {
 public:
  virtual ~MediationListener() = default;
  virtual void OnSdkInitialized() {}
  virtual void OnAdLoaded(AdKind, const MediationAdInfo&) {}
  virtual void OnAdLoadFailed(AdKind, const MediationErrorInfo&) {}
  virtual void OnAdDisplayed(AdKind, const MediationAdInfo&) {}
  virtual void OnAdDisplayFailed(AdKind, const MediationErrorInfo&) {}
  virtual void OnAdClicked(AdKind, const MediationAdInfo&) {}
  virtual void OnAdHidden(AdKind, const MediationAdInfo&) {}
  virtual void OnAdRevenuePaid(AdKind, const MediationAdInfo&) {}
  virtual void OnRewardReceived(const MediationAdInfo&) {}
};

class MediationSdk {
 public:
  static constexpr const char* kNetworkName = "StandInNetwork";

  static void SetListener(MediationListener* listener);  // null detaches
  static MediationListener* Listener();
  static void SetSdkKey(std::string_view key);
  static void InitializeSdk();
  static bool IsInitialized();

  // Banner and MREC views: created (and loaded) off screen; only Show puts them up.
  static void CreateView(AdKind kind, std::string_view unit);
  static void ShowView(AdKind kind);
  static void HideView(AdKind kind);
  static bool ViewShown(AdKind kind);

  // Interstitial, rewarded and app-open (AdKind::AppOpen).
  static void Load(AdKind kind, std::string_view unit);
  static bool IsReady(AdKind kind);
  static void Show(AdKind kind, std::string_view unit, std::string_view placement);

  static void ShowMediationDebugger();
  static void ShowCreativeDebugger();
};

}  // namespace engine
