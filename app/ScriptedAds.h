// The runner's stand-in for the ad-mediation SDK: scripts say whether an interstitial is loaded and
// what a rewarded video does (earns its reward, is closed early, or is not there). A shown ad closes
// on the next frame, so callers see their callbacks arrive later, as from a real SDK.
#pragma once
#include "engine/core/Routine.h"
#include "game/services/MediationManager.h"

namespace app {

enum class RewardedBehaviour { None, Earn, Close };

class ScriptedAds : public MediationManager {
 public:
  bool interstitialReady = false;
  RewardedBehaviour rewarded = RewardedBehaviour::None;

  bool IsInterstitialAvailable() override { return interstitialReady; }
  bool IsRewardVideoAvailable() override { return rewarded != RewardedBehaviour::None; }

  // The stand-in of the running facade, which is created (kept across loads) when the scene has none.
  static ScriptedAds& Installed();

 protected:
  void PresentInterstitial(std::string_view placement) override;
  void PresentRewarded(std::string_view placement) override;

 private:
  engine::Routine CloseInterstitial();
  engine::Routine CloseRewarded(RewardedBehaviour behaviour);
};

}  // namespace app
