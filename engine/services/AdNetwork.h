// The simulated ad networks behind the two ad SDK stand-ins (MediationSdk, MobileAdsSdk): per
// network and ad kind, whether loads fill, whether a loaded ad fails to show, and what a shown
// rewarded video does. Scripts and tests set these; the default is the happy path (every load
// fills, every ad shows, a rewarded video is watched to the end).
//
// A shown full-screen ad closes by itself on a later frame (autoClose, the default for scripted
// and headless runs) or waits for the close control of its stand-in panel (windowed play), where a
// rewarded video earns only when it is closed after its length.
#pragma once
#include <string>
#include <string_view>

namespace engine {

enum class AdKind { Banner, MREC, Interstitial, Rewarded, AppOpen, Native };
enum class AdNetworkId { Mediation, MobileAds };
// Ready: loads fill and the ad shows; None: loads fail with no fill; FailShow: loads fill but
// the ad fails to show; Earn / CloseEarly: a rewarded video that is watched or closed early; Empty:
// a load answers with neither an ad nor an error (the mobile ads SDK's full-screen and template
// native loads).
enum class AdScript { Ready, None, FailShow, Earn, CloseEarly, Empty };

std::string AdKindName(AdKind kind);  // "Interstitial", "Banner", ...

class AdNetwork {
 public:
  static void Set(AdNetworkId network, AdKind kind, AdScript script);
  static AdScript Get(AdNetworkId network, AdKind kind);
  static bool Fills(AdNetworkId network, AdKind kind);

  static void SetAutoClose(bool autoClose);
  static bool autoClose();
  // Real seconds a rewarded video must stay up to earn when the player closes it.
  static void SetRewardedLength(float seconds);
  static float rewardedLength();

  // Revenue of one impression in currency units (mediation) and micros (mobile ads).
  static constexpr double kImpressionRevenue = 0.0015;
  static constexpr long long kImpressionMicros = 1500;

  // Whether an ad of this kind is loaded at the network; Set(..., Ready) loads one at once.
  static bool Loaded(AdNetworkId network, AdKind kind);
  static void SetLoaded(AdNetworkId network, AdKind kind, bool loaded);
  static int loads(AdNetworkId network, AdKind kind);
  static int shows(AdNetworkId network, AdKind kind);
  static void CountLoad(AdNetworkId network, AdKind kind);
  static void CountShow(AdNetworkId network, AdKind kind);
};

}  // namespace engine
