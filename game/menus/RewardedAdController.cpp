#include "game/menus/RewardedAdController.h"

#include "engine/core/Math.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"
#include "game/city/LevelManager.h"
#include "game/services/BridgeController.h"
#include "game/shared/RewardTargets.h"

using engine::Log;
using engine::Prefs;

namespace {

// The comma expression runs the registration during static initialisation and then yields true;
// the constant exists for that side effect. The registered function clears pointers that would
// otherwise still refer to objects of an earlier engine run.
const bool kResetStatics = (engine::RunStatics::Register([] {
                              RewardedAdController::Instance.Reset();
                              RewardedAdController::iscontinueads = false;
                              // A new engine runs no destroy callbacks of the old one's targets.
                              RewardTargets::mission = RewardTargets::freeDrive = nullptr;
                              RewardTargets::missionPage = nullptr;
                              RewardTargets::levelPage = nullptr;
                            }),
                            true);

constexpr const char* kIndexKey = "btnindex";
constexpr int kMissionPageGift = 100;
constexpr float kNoticeSeconds = 1;

// The sum stops at the integer limit instead of wrapping, so a reward cannot turn a large balance
// negative.
void AddCoins(int coins) { Prefs::SetInt("Tcoins", engine::SaturatingAdd(Prefs::GetInt("Tcoins"), coins)); }

// The dispatcher does not check that a button's target lives in its scene; a reward that finds
// no target says so and changes nothing.
template <typename T>
T* Target(T* target, int index, const char* what) {
  // Passes the pointer through unchanged, so a call can be wrapped in an if that both logs a
  // missing target and skips the reward.
  if (!target) Log::Error("RewardedAdController: reward {} needs {}, and there is none", index, what);
  return target;
}

LevelManager* City(int index) { return Target(LevelManager::StaticInstance.get(), index, "the city level"); }

}  // namespace

void RewardedAdController::Reflect(engine::TypeBuilder<RewardedAdController>& t) {
  t.Field("noAdstext", &RewardedAdController::noAdstext)
      .Field("mainmenuObj", &RewardedAdController::mainmenuObj)
      .Handler("buttonIndexShow", &RewardedAdController::buttonIndexShow)
      .Handler("OnRewarded", &RewardedAdController::OnRewarded)
      .Handler("FreeCashMenu", &RewardedAdController::FreeCashMenu)
      .Handler("ShowRewardedAd", &RewardedAdController::ShowRewardedAd)
      .Handler("ShowDefaultAd", &RewardedAdController::ShowDefaultAd)
      .Handler("ShowBanner", &RewardedAdController::ShowBanner)
      .Handler("HideBanner", &RewardedAdController::HideBanner)
      .Handler("ShowModesRewardedAd", &RewardedAdController::ShowModesRewardedAd)
      .Handler("OnRewardAdClosed", &RewardedAdController::OnRewardAdClosed)
      .Handler("OnInterstitialAdClosed", &RewardedAdController::OnInterstitialAdClosed)
      .Handler("ContinueLevel", &RewardedAdController::ContinueLevel);
}

// The most recently awakened controller becomes the shared instance.
void RewardedAdController::Awake() { Instance = this; }

void RewardedAdController::buttonIndexShow(int index) {
  Orbelt::Bridge::BridgeController* facade = Orbelt::Bridge::BridgeController::instance.get();
  if (!facade) {
    Log::Error("RewardedAdController on '{}': there is no service facade to show reward {}", gameObject().name, index);
    return;
  }
  // An ad takes time and the button may be destroyed meanwhile, so the callback holds a Ref and
  // gives no reward if it comes back empty.
  engine::Ref<RewardedAdController> self(this);
  facade->ShowRewarded(
      "reward",
      engine::MakeCallback([self, index] {
        RewardedAdController* me = self.get();
        if (!me) {
          Log::Error("RewardedAdController: reward {} arrived after its button was gone", index);
          return;
        }
        me->buttonIndex = index;
        // Must precede OnRewarded, which takes the index from this key and not from buttonIndex.
        Prefs::SetInt(kIndexKey, index);
        me->OnRewarded();
      }),
      nullptr);
}

void RewardedAdController::OnRewarded() {
  const std::string& name = gameObject().name;
  // Behaviour hangs on the object's name in the scene, so renaming a "Yes" or "Claim" button
  // changes what it grants. For "Yes" the stored index is replaced: a button sent with 3 ends up
  // with 100, the page's Yes runs, and Dispatch then adds nothing.
  if (name == "Yes") {
    Prefs::SetInt(kIndexKey, kMissionPageGift);
    if (auto* page = Target(RewardTargets::missionPage, kMissionPageGift, "the mission page")) page->Yes();
  }
  const int index = Prefs::GetInt(kIndexKey);
  Dispatch(index);
  // This comes on top of the indexed reward. A "Claim" button with index 0 adds 500 coins and then
  // asks the mission for its double reward.
  if (name == "Claim")
    if (auto* mission = Target(RewardTargets::mission, index, "the off-road mission")) mission->GrantDoubleRewards();
}

// The numbers are the contract with the buttons in the scenes, so a case cannot be renumbered
// without changing them as well.
void RewardedAdController::Dispatch(int index) {
  switch (index) {
    case 0:
      AddCoins(500);
      break;
    case 1:
      if (LevelManager* city = City(index)) {
        city->ResumeCrashedMenu();
        // The flags are cleared after the resume call, so whatever that call leaves in them is
        // overwritten.
        city->isLevelFailed = false;
        city->isPauseMenu = false;
        city->isLevelComplete = false;
      }
      break;
    case 2:
      if (LevelManager* city = City(index)) city->NextLev();
      break;
    case 3:
      if (LevelManager* city = City(index)) city->DoubleRewardShow();
      break;
    case 4:
      if (auto* mission = Target(RewardTargets::mission, index, "the off-road mission")) mission->Continue();
      break;
    case 5:
      if (auto* drive = Target(RewardTargets::freeDrive, index, "the off-road free drive")) drive->Continue();
      break;
    case 6:
      if (LevelManager* city = City(index)) city->ContinueFreeMode();
      break;
    case 7:
      if (LevelManager* city = City(index)) city->DoubleRewardFree();
      break;
    case 8:
      // This is the career level page; the mission page has its own target and is handled in
      // OnRewarded.
      if (auto* page = Target(RewardTargets::levelPage, index, "the career level page")) page->Yes();
      break;
    case 9:
      if (auto* drive = Target(RewardTargets::freeDrive, index, "the off-road free drive")) drive->GrantDoubleRewards();
      break;
    case 10:
      AddCoins(1000);
      break;
    case 11:
      // The reward goes through the IHomeMenuRewards interface, so this class does not depend on
      // MainMenu.
      if (IHomeMenuRewards* home = HomeMenu(index)) home->HometoFreeMenu();
      break;
    case 12:
      if (IHomeMenuRewards* home = HomeMenu(index)) home->LeveltoMountainDrive();
      break;
    default:
      break;  // the mission page's gift (100) and unknown indexes grant nothing more
  }
}

IHomeMenuRewards* RewardedAdController::HomeMenu(int index) const {
  // There are two separate checks, so the log tells an unset mainmenuObj from an object that lacks
  // the home menu component.
  engine::GameObject* menu = Target(mainmenuObj.get(), index, "mainmenuObj");
  return menu ? Target(menu->GetComponent<IHomeMenuRewards>(), index, "a home menu on mainmenuObj") : nullptr;
}

void RewardedAdController::FreeCashMenu() { ShowRewardedAd(); }

void RewardedAdController::ShowRewardedAd() {
  // Without a notice object there is nothing to show, and no coroutine is started.
  if (!noAdstext) return;
  noAdstext->SetActive(true);
  StartCoroutine(HideNoticeLater());
}

engine::Routine RewardedAdController::HideNoticeLater() {
  co_await engine::Wait::Seconds(kNoticeSeconds);
  // The Ref is resolved again after the one-second wait, because the notice may have been
  // destroyed in the meantime.
  if (engine::GameObject* notice = noAdstext.get()) notice->SetActive(false);
}
