// The rewarded-video dispatcher: which effect each button index earns, the "Yes" and "Claim"
// objects, what happens without a reward, and the one-second notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/city/LevelManager.h"
#include "game/menus/MenuTypes.h"
#include "game/menus/RewardedAdController.h"
#include "game/services/BridgeController.h"
#include "game/services/MediationManager.h"
#include "game/shared/RewardTargets.h"

namespace {

using engine::GameObject;
using engine::Log;
using engine::Prefs;

// Counts all error lines captured so far, so a test that wants the errors of one call clears the
// log just before it.
size_t ErrorCount() {
  size_t n = 0;
  for (const auto& line : Log::Captured())
    if (line.level == engine::LogLevel::Error) ++n;
  return n;
}

// Every target writes what it was asked into one shared list, so order is visible.
using Calls = std::vector<std::string>;

// Stands for either off-road target; the name given at construction is what tells mission and free
// drive apart in the list. It keeps a reference to the list, so the list has to be built before it
// and outlive it.
struct FakeOffroad : IOffroadRewards {
  FakeOffroad(Calls& c, std::string n) : calls(c), name(std::move(n)) {}
  void Continue() override { calls.push_back(name + ".Continue"); }
  void GrantDoubleRewards() override { calls.push_back(name + ".GrantDoubleRewards"); }
  Calls& calls;
  std::string name;
};

struct FakeMissionPage : IMissionPageRewards {
  explicit FakeMissionPage(Calls& c) : calls(c) {}
  void Yes() override { calls.push_back("missionPage.Yes"); }
  Calls& calls;
};

struct FakeLevelPage : ILevelPageRewards {
  explicit FakeLevelPage(Calls& c) : calls(c) {}
  void Yes() override { calls.push_back("levelPage.Yes"); }
  Calls& calls;
};

// A home menu as the home scene has it: a component among others on its object.
class FakeHomeMenu : public engine::Component, public IHomeMenuRewards {
 public:
  void HometoFreeMenu() override { calls->push_back("home.HometoFreeMenu"); }
  void LeveltoMountainDrive() override { calls->push_back("home.LeveltoMountainDrive"); }
  // A pointer and not a reference, because AddComponent builds the component without arguments. It
  // must be set before a home row runs, since both methods use it unchecked.
  Calls* calls = nullptr;
};
// Placed on the menu object ahead of the home menu, so the dispatcher has to look past a component
// that does not offer the reward interface.
class OtherMenuPart : public engine::Component {};

// The SDK side of the mediation controller: whether a video is loaded, and how it ends is up to
// the test (OnRewardReceived, OnRewardedHidden).
class ScriptedMediation : public MediationManager {
 public:
  bool loaded = false;
  int presented = 0;
  bool IsRewardVideoAvailable() override { return loaded; }

 protected:
  void PresentRewarded(std::string_view) override {
    ++presented;
    // A presented video is used up, so a test has to set loaded again before it asks for another
    // one.
    loaded = false;
  }
};

class RewardDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    RegisterMenuComponents();
    // The time scale is global, and the notice test stops it; each test starts again from normal
    // speed.
    engine::Time::SetTimeScale(1);
  }
  void TearDown() override {
    // These global pointers lead to members of the fixture, which is destroyed after each test.
    // Left set, they would dangle into the next one.
    RewardTargets::mission = nullptr;
    RewardTargets::freeDrive = nullptr;
    RewardTargets::missionPage = nullptr;
    RewardTargets::levelPage = nullptr;
    Prefs::DeleteAll();
  }

  // A facade in test mode grants every reward at once; otherwise the scripted SDK decides.
  void MakeFacade(bool grantsAtOnce) {
    GameObject* o = t.engine.CreateGameObject("Services");
    // The object stays inactive while it is put together, so testGame and AdsManager are in place
    // before activation lets the facade run its own set-up.
    o->SetActive(false);
    facade = o->AddComponent<Orbelt::Bridge::BridgeController>();
    facade->testGame = grantsAtOnce;
    if (!grantsAtOnce) {
      sdk = o->AddComponent<ScriptedMediation>();
      facade->AdsManager = sdk;
    }
    o->SetActive(true);
  }
  // The object's name matters: the dispatcher treats objects called "Yes" and "Claim" differently,
  // so the default is a name with no special meaning.
  RewardedAdController* MakeController(const std::string& name = "RewardButton") {
    return t.engine.CreateGameObject(name)->AddComponent<RewardedAdController>();
  }
  void RegisterAllTargets() {
    RewardTargets::mission = &mission;
    RewardTargets::freeDrive = &freeDrive;
    RewardTargets::missionPage = &missionPage;
    RewardTargets::levelPage = &levelPage;
    GameObject* hub = t.engine.CreateGameObject("LevelManager");
    hub->SetActive(false);  // a hub only: its own set-up never runs
    city = hub->AddComponent<LevelManager>();
    // The instance is set by hand because the inactive hub never gets to run the set-up that would
    // otherwise register it.
    LevelManager::StaticInstance = city;
    homeObj = t.engine.CreateGameObject("MainMenu");
    homeObj->AddComponent<OtherMenuPart>();
    homeObj->AddComponent<FakeHomeMenu>()->calls = &calls;
  }
  int Coins() const { return Prefs::GetInt("Tcoins"); }
  int Stored() const { return Prefs::GetInt("btnindex"); }

  testing_support::TestEngine t;
  Orbelt::Bridge::BridgeController* facade = nullptr;
  ScriptedMediation* sdk = nullptr;
  // Declared before the fakes because they bind to it when they are constructed, and members are
  // built in the order of declaration.
  Calls calls;
  FakeOffroad mission{calls, "mission"};
  FakeOffroad freeDrive{calls, "freeDrive"};
  FakeMissionPage missionPage{calls};
  FakeLevelPage levelPage{calls};
  LevelManager* city = nullptr;
  GameObject* homeObj = nullptr;
};

// What a row does to the city controller. The city's own entry points (rows 2, 3, 6 and 7) are
// covered by the city's tests; here they only have to be reached safely.
enum class City { Untouched, Resumed, Reached };

// One row of the dispatch table. For rows marked Reached only the stored index, the button's own
// index and the untouched call list are checked.
struct IndexCase {
  int index;
  int coins;
  Calls calls;  // the other targets reached, in order
  City city;
};

TEST_F(RewardDispatch, EachIndexRunsItsRowAndIsStored) {
  MakeFacade(true);
  RegisterAllTargets();
  RewardedAdController* button = MakeController();
  button->mainmenuObj = homeObj;
  // Index 0 pays 500 coins and index 10 pays 1000; the others between 1 and 12 each reach one
  // target. 13, -1 and 100 have no row, yet they are stored like the rest and cause no error.
  const IndexCase cases[] = {
      {0, 500, {}, City::Untouched},
      {1, 0, {}, City::Resumed},
      {2, 0, {}, City::Reached},
      {3, 0, {}, City::Reached},
      {4, 0, {"mission.Continue"}, City::Untouched},
      {5, 0, {"freeDrive.Continue"}, City::Untouched},
      {6, 0, {}, City::Reached},
      {7, 0, {}, City::Reached},
      {8, 0, {"levelPage.Yes"}, City::Untouched},
      {9, 0, {"freeDrive.GrantDoubleRewards"}, City::Untouched},
      {10, 1000, {}, City::Untouched},
      {11, 0, {"home.HometoFreeMenu"}, City::Untouched},
      {12, 0, {"home.LeveltoMountainDrive"}, City::Untouched},
      {13, 0, {}, City::Untouched},
      {-1, 0, {}, City::Untouched},
      {100, 0, {}, City::Untouched},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index));
    calls.clear();
    // The starting values are chosen so that a missing or extra write shows: index 0 must end at
    // 540 coins and index 10 at 1040, and no row uses 55 as its index.
    Prefs::SetInt("Tcoins", 40);
    Prefs::SetInt("btnindex", 55);
    city->isLevelFailed = city->isPauseMenu = city->isLevelComplete = true;
    Log::ClearCaptured();

    button->buttonIndexShow(c.index);

    EXPECT_EQ(Stored(), c.index);
    EXPECT_EQ(button->buttonIndex, c.index);
    EXPECT_EQ(calls, c.calls);
    // The two flags are not opposites. If only some of the three city fields were cleared, both
    // would be false, so a half-done resume fails just as a missing one does.
    const bool flagsSet = city->isLevelFailed && city->isPauseMenu && city->isLevelComplete;
    const bool flagsClear = !city->isLevelFailed && !city->isPauseMenu && !city->isLevelComplete;
    if (c.city == City::Untouched) {
      EXPECT_EQ(Coins(), 40 + c.coins);
      EXPECT_TRUE(flagsSet);
      EXPECT_EQ(ErrorCount(), 0u);
    } else if (c.city == City::Resumed) {
      EXPECT_EQ(Coins(), 40);
      EXPECT_TRUE(flagsClear);
    }
  }
}

TEST_F(RewardDispatch, TargetsThatAreNotThereChangeNothingAndSaySo) {
  MakeFacade(true);
  RewardedAdController* button = MakeController();
  GameObject* menuWithoutHome = t.engine.CreateGameObject("MainMenu");
  menuWithoutHome->AddComponent<OtherMenuPart>();
  for (int index = 1; index <= 12; ++index) {
    // Index 10 only adds coins and needs no target, so it has nothing to miss; index 0 is left out
    // by the loop's start for the same reason.
    if (index == 10) continue;
    SCOPED_TRACE("index " + std::to_string(index));
    // The home rows are tried without mainmenuObj and with an object that is no home menu.
    for (GameObject* menu : {static_cast<GameObject*>(nullptr), menuWithoutHome}) {
      button->mainmenuObj = menu;
      Log::ClearCaptured();
      button->buttonIndexShow(index);
      // The index is stored even though its target is missing, because that happens for every
      // granted reward. The single error per call then tells that the row itself came to nothing.
      EXPECT_EQ(Stored(), index);
      EXPECT_EQ(Coins(), 0);
      EXPECT_EQ(ErrorCount(), 1u);
    }
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(RewardDispatch, YesObjectRunsOnlyTheMissionGift) {
  MakeFacade(true);
  RegisterAllTargets();
  RewardedAdController* yes = MakeController("Yes");
  yes->buttonIndexShow(0);  // its own index would be 500 coins
  // This object stores 100 in place of the index it was given. A balance of 0 below shows that row
  // 0 did not run as well.
  EXPECT_EQ(Stored(), 100);
  EXPECT_EQ(yes->buttonIndex, 0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(calls, (Calls{"missionPage.Yes"}));
}

TEST_F(RewardDispatch, ClaimObjectRunsItsRowThenTheDoubleReward) {
  MakeFacade(true);
  RegisterAllTargets();
  RewardedAdController* claim = MakeController("Claim");
  // The order in the list is part of the check: the row for index 4 continues the mission first,
  // and the doubling follows.
  claim->buttonIndexShow(4);
  EXPECT_EQ(calls, (Calls{"mission.Continue", "mission.GrantDoubleRewards"}));
  calls.clear();
  // Row 0 calls no target, so the one entry left shows that the doubling does not depend on which
  // row ran.
  claim->buttonIndexShow(0);
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(calls, (Calls{"mission.GrantDoubleRewards"}));
}

TEST_F(RewardDispatch, NoVideoReadyOrClosedEarlyGrantsNothing) {
  MakeFacade(false);
  RewardedAdController* button = MakeController();
  // A marker that the requests below, all for index 10, must not overwrite until a reward arrives.
  Prefs::SetInt("btnindex", 7);

  button->buttonIndexShow(10);  // nothing loaded
  EXPECT_EQ(sdk->presented, 0);
  // Gives a late or queued grant the chance to show up before the balance is checked.
  t.Frames(3);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Stored(), 7);

  sdk->loaded = true;
  button->buttonIndexShow(10);
  EXPECT_EQ(sdk->presented, 1);
  sdk->OnRewardedHidden();  // closed before the reward
  t.Frames(3);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Stored(), 7);
  // The button was called with 10 but still holds 0, so its index, like the stored one, is taken
  // over only when the reward is granted.
  EXPECT_EQ(button->buttonIndex, 0);

  // Watched to the end: the reward arrives once, however the SDK repeats itself.
  sdk->loaded = true;
  button->buttonIndexShow(10);
  sdk->OnRewardReceived();
  // A second report for the same video must find nothing left to grant; paying twice would give
  // 2000.
  sdk->OnRewardReceived();
  sdk->OnRewardedHidden();
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(Stored(), 10);
}

TEST_F(RewardDispatch, RewardForAButtonThatIsGoneIsDropped) {
  MakeFacade(false);
  RewardedAdController* button = MakeController();
  sdk->loaded = true;
  button->buttonIndexShow(0);
  // Destroys the button at once, while its video is still showing and the facade still has a
  // reward to deliver. The delivery has to notice that the receiver is gone.
  engine::DestroyImmediate(&button->gameObject());
  // Cleared only now, so the one error counted below comes from the reward and not from the steps
  // before it.
  Log::ClearCaptured();
  sdk->OnRewardReceived();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(ErrorCount(), 1u);
}

TEST_F(RewardDispatch, NoFacadeIsOneErrorAndNothingElse) {
  // MakeFacade is not called, so there is no BridgeController to ask for a video and the request
  // has to end in the error.
  RewardedAdController* button = MakeController();
  Log::ClearCaptured();
  button->buttonIndexShow(0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(ErrorCount(), 1u);
}

TEST_F(RewardDispatch, FreeCashMenuShowsTheNoticeForOneGameSecondAndGrantsNothing) {
  MakeFacade(false);
  // A video is ready on purpose: that none is presented later shows that FreeCashMenu does not ask
  // for one, rather than that none was available.
  sdk->loaded = true;
  RewardedAdController* button = MakeController();
  GameObject* notice = t.engine.CreateGameObject("NoAds");
  notice->SetActive(false);
  button->noAdstext = notice;

  button->FreeCashMenu();
  EXPECT_TRUE(notice->activeSelf());
  // With the time scale at 0 two seconds of frames add no game time, so the notice must still be
  // up afterwards with its full second left.
  engine::Time::SetTimeScale(0);
  t.Seconds(2);
  EXPECT_TRUE(notice->activeSelf()) << "the notice counts game time";
  engine::Time::SetTimeScale(1);
  // The next two steps close in on the limit: still shown after 0.9 seconds of game time and gone
  // after 1.1.
  t.Seconds(0.9f);
  EXPECT_TRUE(notice->activeSelf());
  t.Seconds(0.2f);
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_EQ(sdk->presented, 0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Stored(), 0);

  button->noAdstext.Reset();
  button->ShowRewardedAd();  // without a notice: nothing
}

TEST_F(RewardDispatch, ButtonsReachItByNameAndTheLatestIsTheInstance) {
  MakeFacade(true);
  RewardedAdController* first = MakeController("First");
  EXPECT_EQ(RewardedAdController::Instance.get(), first);
  RewardedAdController* second = MakeController("Second");
  // The second controller takes over the shared instance while the first still exists.
  EXPECT_EQ(RewardedAdController::Instance.get(), second);

  // Sent by name with the number wrapped in an Arg, the way a button in a scene reaches the
  // handler; index 10 adds 1000 coins.
  second->gameObject().SendMessage("buttonIndexShow", engine::Arg{10});
  EXPECT_EQ(Coins(), 1000);
  second->gameObject().SendMessage("ContinueLevel", engine::Arg{true});
  EXPECT_TRUE(RewardedAdController::iscontinueads);
  // These names have to be accepted without granting anything, so the balance and the stored index
  // must stay as the call with 10 left them.
  for (const char* hook : {"ShowDefaultAd", "ShowBanner", "HideBanner", "ShowModesRewardedAd", "OnRewardAdClosed",
                           "OnInterstitialAdClosed"})
    second->gameObject().SendMessage(hook);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(Stored(), 10);
}

}  // namespace
