// The stand-in ad SDKs' own views: labelled panels that show where an ad would be. A banner at
// the top centre, a full-width banner along the bottom and a medium rectangle at the bottom left, each with a close control that takes
// the panel off until its next show; a full-screen panel for interstitials, rewarded videos and
// app-open ads whose close control ends the ad (a rewarded one counts down its length). They live
// on a kept canvas above every scene's UI, created on first use.
#pragma once
#include <functional>
#include <string>

#include "engine/services/AdNetwork.h"

namespace engine {

class GameObject;

class AdScreen {
 public:
  static void ShowView(AdKind kind, const std::string& label);  // Banner or MREC
  static void HideView(AdKind kind);
  static bool ViewShown(AdKind kind);
  // The mobile ads network's banner view: a full-width strip along the bottom edge.
  static void ShowBottomBanner(const std::string& label);
  static void HideBottomBanner();
  static bool BottomBannerShown();

  // onClose runs once, with the real seconds the ad was up, when the ad ends (close control,
  // CloseFullScreen, or the network's auto close).
  static void ShowFullScreen(AdKind kind, const std::string& label, std::function<void(float)> onClose);
  static bool FullScreenShown();
  static void CloseFullScreen();

  static GameObject* Root();  // the kept "AdScreen" canvas (created on first use)
};

}  // namespace engine
