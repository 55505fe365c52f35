// The home menu when its scene starts: first-run defaults, the one-shot requests from other scenes
// ("pauseLevel", "BuyCoinFrom", the off-road garage's flag), the toggle marks and the coin labels.
#include "HomeFixture.h"
#include "game/city/LevelManager.h"

namespace home_test {
namespace {

// One stored state of "FirstRun". When stored is false the key is left out and firstRun has no
// effect.
struct FirstRunCase {
  const char* name;
  bool stored;
  int firstRun;
  bool writesDefaults;
};

class FirstRunTest : public HomeScene, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRunTest, WritesTheDefaultsUnlessFirstRunIsThree) {
  const FirstRunCase& c = GetParam();
  if (c.stored) Prefs::SetInt("FirstRun", c.firstRun);
  // The seeded values differ from the defaults (1234 against 500, 7 against 1, 2 against 1), so an
  // overwrite and an untouched key cannot be confused.
  Prefs::SetInt("Tcoins", 1234);
  Prefs::SetInt("ArrivalLevelNum", 7);
  Prefs::SetInt("controll", 2);
  Create();

  if (c.writesDefaults) {
    const std::pair<const char*, int> defaults[] = {
        {"FirstRun", 3}, {"ArrivalLevelNum", 1}, {"CkPointLevelNum", 1}, {"ParkingLevelNum", 1},
        {"controll", 1}, {"Car0", 3},           {"Tcoins", 500},        {"GMusic", 0},
        {"VSound", 0},   {"vibration", 0},      {"Quality", 2}};
    for (auto& [key, value] : defaults) {
      // Several defaults are 0, which a missing key could also read as, so presence is checked
      // apart from the value.
      EXPECT_TRUE(Prefs::HasKey(key)) << key;
      EXPECT_EQ(Prefs::GetInt(key, -1), value) << key;
    }
  } else {
    EXPECT_EQ(Prefs::GetInt("Tcoins"), 1234);
    EXPECT_EQ(Prefs::GetInt("ArrivalLevelNum"), 7);
    EXPECT_EQ(Prefs::GetInt("controll"), 2);
    // These two keys were not seeded, so their absence shows that the defaults were skipped as a
    // whole.
    EXPECT_FALSE(Prefs::HasKey("Car0"));
    EXPECT_FALSE(Prefs::HasKey("Quality"));
  }
}

// The stray 4 shows that the start compares for exactly 3 and not for "at least 3".
INSTANTIATE_TEST_SUITE_P(Stored, FirstRunTest,
                         ::testing::Values(FirstRunCase{"None", false, 0, true}, FirstRunCase{"Zero", true, 0, true},
                                           FirstRunCase{"Two", true, 2, true}, FirstRunCase{"Stray", true, 4, true},
                                           FirstRunCase{"Three", true, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first start finds no "FirstRun", pays 500 and stores 3; the second start sees that 3 and
// leaves the 800 alone.
TEST_F(HomeScene, ASecondStartKeepsAChangedBalance) {
  Create();
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 500);
  Prefs::SetInt("Tcoins", 800);
  // Destroyed at once and not at the end of a frame, so that the old menu is gone before Create
  // builds the next one.
  engine::DestroyImmediate(root);
  engine::DestroyImmediate(services);
  Create();
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 800);
  EXPECT_EQ(MainMenu::instance.get(), menu) << "the new menu takes over the instance";
}

// ---- Return from a level ("pauseLevel" 1) ----

struct ReturnCase {
  // Each row gives the mode stored by the level that was left and the page that the home menu
  // should come back to.
  const char* name;
  int cityMode;
  MenuMode homeMode;
  const char* open;  // the panel expected open, by object name
};

class ReturnFromLevelTest : public HomeScene, public ::testing::WithParamInterface<ReturnCase> {};

// The menu's start reads "pauseLevel" and "CityMode" together: the first says that a page must
// reopen, the second which one. Both must therefore be stored before Create.
TEST_P(ReturnFromLevelTest, ReopensThePageOfTheModeAndConsumesTheRequest) {
  const ReturnCase& c = GetParam();
  Prefs::SetInt("FirstRun", 3);
  Prefs::SetInt("pauseLevel", 1);
  Prefs::SetInt("CityMode", c.cityMode);
  Create(3);

  // Cleared once served; otherwise the next start would open the level page again.
  EXPECT_EQ(Prefs::GetInt("pauseLevel"), 0);
  EXPECT_EQ(menu->HomeMode, c.homeMode);
  EXPECT_FALSE(Active(menu->MainMenuObj));
  // Looked up by path and not through a menu field, so a field linked to the wrong panel would not
  // hide a mistake.
  GameObject* open = engine::FindByPath(std::string("Home/") + c.open);
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->activeSelf()) << c.open;
  // Modes 1 to 3 share the career level page, 4 has the free mode panel, and 6 and 7 share the
  // dino page.
  bool dino = c.cityMode == 6 || c.cityMode == 7;
  EXPECT_EQ(Active(menu->LevelPageObj), !dino && c.cityMode != 4);
  EXPECT_EQ(Active(menu->arrivalobj), c.cityMode == 1);
  EXPECT_EQ(Active(menu->checkpointobj), c.cityMode == 2);
  // The fake dino page records the argument of each call, so this checks the count as well: one
  // call with true for modes 6 and 7, none for the others.
  EXPECT_EQ(dinoPage->calls, dino ? std::vector<bool>{true} : std::vector<bool>{});
  // The career page's start turns a stored 6 or 7 into 1, as StartModeTest shows, so an unchanged
  // value proves that the page was not started behind the dino page.
  if (dino) {
    EXPECT_EQ(Prefs::GetInt("CityMode"), c.cityMode) << "the career page must not start and rewrite the mode";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ReturnFromLevelTest,
    ::testing::Values(ReturnCase{"Arrival", 1, MenuMode::Arrivial, "LevelPage"},
                      ReturnCase{"CheckPoint", 2, MenuMode::Checkpoint, "LevelPage"},
                      ReturnCase{"Parking", 3, MenuMode::Parking, "LevelPage"},
                      ReturnCase{"CityFreeDrive", 4, MenuMode::FreeMode, "FreeModePanel"},
                      ReturnCase{"DinoFriendly", 6, MenuMode::DinoFriendly, "DinoLevelPage"},
                      ReturnCase{"DinoHunting", 7, MenuMode::DinoHunting, "DinoLevelPage"}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 5 has no page to return to. The start then goes the ordinary way to the home panel, and
// "pauseLevel" keeps its 1 because nothing served it.
TEST_F(HomeScene, PauseLevelWithAnOffRoadModeOpensTheHomePanelAndLeavesTheRequest) {
  Prefs::SetInt("pauseLevel", 1);
  Prefs::SetInt("CityMode", 5);
  Create();
  EXPECT_TRUE(Active(menu->MainMenuObj));
  EXPECT_EQ(Prefs::GetInt("pauseLevel"), 1);
  EXPECT_EQ(menu->HomeMode, MenuMode::MainMenu);
}

TEST_F(HomeScene, AFreshStartOpensTheHomePanelAndClearsTheLevelFlag) {
  // The flag is static and outlives a scene, so the home menu has to reset it when a fresh start
  // finds it set.
  LevelManager::isFromPlayMenu = true;
  Create();
  EXPECT_TRUE(Active(menu->MainMenuObj));
  EXPECT_FALSE(LevelManager::isFromPlayMenu);
  EXPECT_EQ(nativeAds->home, 0) << "the home native ad waits for both social links";
  // The menu links itself to the reward dispatcher's object during its start; the test sets no
  // such field.
  EXPECT_EQ(menu->rewardedAdsObj.get(), &dispatcher->gameObject());
}

// ---- "BuyCoinFrom" and the off-road garage's flag ----

struct RequestCase {
  // A row raises one request: the off-road garage's static flag when fromMountainDrive is true,
  // otherwise the stored "BuyCoinFrom". The mode string matters to the garage's request.
  const char* name;
  bool fromMountainDrive;
  const char* mode;
  bool rewardReady;
  const char* open;  // "" when no panel opens
};

class OneShotRequestTest : public HomeScene, public ::testing::WithParamInterface<RequestCase> {
 protected:
  // Both switches move together, so that a case either has a reward to give or has none at either
  // level.
  void SetUpFacade() {
    // Without a ready video the facade's rewarded request does nothing.
    facade->testGame = GetParam().rewardReady;
    mediation->rewardReady = GetParam().rewardReady;
  }
};

// The path is request, rewarded video, then panel. The free mode panel opens from the reward, so a
// start without a ready video consumes the request and opens nothing for it.
TEST_P(OneShotRequestTest, OpensTheFreeModePanelOnlyOnAReward) {
  const RequestCase& c = GetParam();
  Prefs::SetInt("FirstRun", 3);
  Prefs::SetString("MODE", c.mode);
  // The flag is static and "BuyCoinFrom" is a stored value; either has to be in place before the
  // menu starts.
  if (c.fromMountainDrive) HomeTargets::isFromMountainDrive = true;
  else Prefs::SetInt("BuyCoinFrom", 1);
  // The facade must be in its final mode before the menu's start asks it.
  Create(0);
  // The facade does not exist until Create has built it. Create(0) runs no frame, which leaves
  // room to set it here before the next line starts the menu.
  SetUpFacade();
  t.Frames(2);

  // Both requests are one-shot: they are cleared whether or not a reward followed, so a failed
  // video is not asked for again at the next start.
  EXPECT_FALSE(HomeTargets::isFromMountainDrive);
  EXPECT_EQ(Prefs::GetInt("BuyCoinFrom"), 0);
  // Both panels are compared in every case, so a request that opens the wrong one fails as well as
  // one that opens none.
  EXPECT_EQ(Active(menu->ModeMenuObj), std::string(c.open) == "FreeModePanel");
  EXPECT_EQ(Active(menu->CarrierMode), std::string(c.open) == "CareerPanel");
  if (std::string(c.open) == "FreeModePanel") {
    EXPECT_EQ(Prefs::GetInt("CityMode"), 4);
    EXPECT_EQ(menu->HomeMode, MenuMode::ModeSelection);
  }
  // "BuyCoinFrom" does not replace the normal entry, so the home panel is open along with the free
  // mode panel.
  if (!c.fromMountainDrive) {
    EXPECT_TRUE(Active(menu->MainMenuObj)) << "the entry rules still run";
  }
  // The garage's request takes the place of the entry rules, so without a reward the home panel
  // stays closed too.
  if (c.fromMountainDrive && std::string(c.open).empty()) {
    EXPECT_FALSE(Active(menu->MainMenuObj));
  }
}

// "MountainChallange" has no video ready and still opens the career panel: the reward is a
// condition of the free mode panel alone.
INSTANTIATE_TEST_SUITE_P(
    Requests, OneShotRequestTest,
    ::testing::Values(RequestCase{"BuyCoinRewarded", false, "", true, "FreeModePanel"},
                      RequestCase{"BuyCoinNoVideo", false, "", false, ""},
                      RequestCase{"MountainChallange", true, "Challange", false, "CareerPanel"},
                      RequestCase{"MountainFreeRewarded", true, "Free", true, "FreeModePanel"},
                      RequestCase{"MountainFreeNoVideo", true, "Free", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Toggle marks and coin labels ----

struct MarksCase {
  // The three stored settings and the look they should give; one row carries values that no toggle
  // writes in these cases.
  const char* name;
  int gMusic, vSound, controll;
  bool musicOn, vehicleOn;
  int arrows;  // 1 arrows marked, 0 wheel marked, -1 marks left as built (all on)
};

class ToggleMarksTest : public HomeScene, public ::testing::WithParamInterface<MarksCase> {};

TEST_P(ToggleMarksTest, FollowTheStoredSettings) {
  const MarksCase& c = GetParam();
  Prefs::SetInt("FirstRun", 3);
  Prefs::SetInt("GMusic", c.gMusic);
  Prefs::SetInt("VSound", c.vSound);
  Prefs::SetInt("controll", c.controll);
  Create();
  // The stored music value drives the audio source as well as its two marks, so the sound and the
  // picture are checked against the same flag.
  EXPECT_EQ(music->enabled(), c.musicOn);
  EXPECT_EQ(Active(menu->MusicON), c.musicOn);
  EXPECT_EQ(Active(menu->MusicOFF), !c.musicOn);
  EXPECT_EQ(Active(menu->vehicleON), c.vehicleOn);
  EXPECT_EQ(Active(menu->vehicleOFF), !c.vehicleOn);
  // A "controll" of 3 matches neither steering kind, so none of the four marks is touched and they
  // stay on as built.
  if (c.arrows < 0) {
    for (auto* mark : {&menu->wheelSteerON, &menu->wheelSteerOFF, &menu->ArrowSteerON, &menu->ArrowSteerOFF})
      EXPECT_TRUE(Active(*mark));
  } else {
    // The steering kinds exclude each other, so the pairs mirror: with arrows chosen, ArrowSteerON
    // and wheelSteerOFF are on and the other two are off.
    EXPECT_EQ(Active(menu->ArrowSteerON), c.arrows == 1);
    EXPECT_EQ(Active(menu->ArrowSteerOFF), c.arrows != 1);
    EXPECT_EQ(Active(menu->wheelSteerON), c.arrows != 1);
    EXPECT_EQ(Active(menu->wheelSteerOFF), c.arrows == 1);
  }
}

// "controll" 1 means arrows and 2 the wheel. For the sound keys 0 means on, the reverse of a usual
// flag.
INSTANTIATE_TEST_SUITE_P(Settings, ToggleMarksTest,
                         ::testing::Values(MarksCase{"AllOn", 0, 0, 1, true, true, 1},
                                           MarksCase{"AllOff", 1, 1, 2, false, false, 0},
                                           // Only 1 switches the vehicle sound off; anything but 0 the music.
                                           MarksCase{"StrayValues", 5, 5, 3, false, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScene, CoinLabelsFollowTheBalanceEachPhysicsStep) {
  Create();
  // Changed behind the menu's back after its start wrote 500, so the labels can show 4321 only by
  // reading the store again.
  Prefs::SetInt("Tcoins", 4321);
  // The labels are written in the physics step, and three frames are enough for one to fall among
  // them.
  t.Frames(3);
  EXPECT_EQ(menu->CoinValueforArrive->text, "4321");
  EXPECT_EQ(menu->CoinValueforFree->text, "4321");
}

}  // namespace
}  // namespace home_test
