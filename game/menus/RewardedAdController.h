// The rewarded-video reward dispatcher: buttons in every scene call buttonIndexShow with their index;
// once the player has earned the video's reward the index is stored in "btnindex" and its effect
// runs (coins, or an entry point of a level controller or a menu). An object named "Yes" grants the
// mission page's gift instead; one named "Claim" adds the off-road mission's double reward. It also
// carries a one-second notice and the ad hooks that other screens still call and that do nothing.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class TypeBuilder;
}  // namespace engine

class IHomeMenuRewards;

class RewardedAdController : public engine::Component {
 public:
  // The latest one created.
  inline static engine::Ref<RewardedAdController> Instance;
  inline static bool iscontinueads = false;

  int buttonIndex = 0;                       // the index of the last reward earned here
  engine::Ref<engine::GameObject> noAdstext;  // shown for 1 s by ShowRewardedAd
  // The home menu; its component implementing IHomeMenuRewards takes indexes 11 and 12.
  engine::Ref<engine::GameObject> mainmenuObj;

  static void Reflect(engine::TypeBuilder<RewardedAdController>& t);

  void Awake() override;

  // Asks for the rewarded video "reward"; nothing happens when none is ready or it is closed early.
  void buttonIndexShow(int index);
  // Runs the effect of the stored "btnindex" (and of the object's name).
  void OnRewarded();

  void FreeCashMenu();
  void ShowRewardedAd();

  // Kept for the screens that call them.
  void ShowDefaultAd() {}
  void ShowBanner() {}
  void HideBanner() {}
  void ShowModesRewardedAd() {}
  void OnRewardAdClosed() {}
  void OnInterstitialAdClosed() {}
  void ContinueLevel(bool flag) { iscontinueads = flag; }

 private:
  void Dispatch(int index);
  IHomeMenuRewards* HomeMenu(int index) const;
  engine::Routine HideNoticeLater();
};
