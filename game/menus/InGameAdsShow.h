// Hooks of the in-game ad slots. No ad network stands behind them, so the ad operations do nothing,
// but screens and the off-road mission controller still call them.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class InGameAdsShow : public engine::Component {
 public:
  InGameAdsShow();

  std::vector<std::string> unitList;  // the 16 slot unit names; nothing reads them
  float delay = 1;                    // game seconds before the first refresh line

  static void Reflect(engine::TypeBuilder<InGameAdsShow>& t);

  // From the loading scene (build index 0) straight to build index 1; elsewhere nothing.
  static void moveToNextScene();

  void ShowGarageBanner();
  void ShowGamePlayBanner();

  void LoadAds() {}
  void ShowModeimageAds() {}
  void RefreshInGameAds() {}

  // Nothing starts it; kept for the slots' refresh cycle.
  engine::Routine RefreshRepeatInGameAds();

 private:
  static void ShowBanner(const char* from);
};
