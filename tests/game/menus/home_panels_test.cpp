// The home menu's panel graph: the back key's order, the garage's way back and forward by mode,
// the unlock tests, the mode tiles, the exit dialog, the social coins and the settings toggles.
#include <set>

#include "HomeFixture.h"
#include "engine/core/Random.h"
#include "game/shared/PrefContainer.h"

namespace home_test {
namespace {

using PanelField = Ref<GameObject> MainMenu::*;

// ---- Back key ----

struct BackCase {
  // Becomes the suffix of the generated test's name, so it must be unique in its table and hold
  // letters, digits or underscores only.
  const char* name;
  std::vector<PanelField> open;
  // Only the panels named in these two lists are checked; a row says nothing about the others.
  std::vector<PanelField> expectOpen;
  std::vector<PanelField> expectClosed;
};

// HomeScene supplies the menu and WithParamInterface the row. The plain tests use HomeScene
// directly, because they take no parameter.
class BackKeyTest : public HomeScene, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, TheFirstOpenPanelInTheListDecides) {
  const BackCase& c = GetParam();
  Create();
  // Starts from no open panel, so the row's own list alone decides what the back key finds.
  CloseAllPanels();
  // The rows hold member pointers, not panels, because the table is built before any menu exists;
  // menu->*f looks the field up on this test's menu.
  for (PanelField f : c.open) (menu->*f)->SetActive(true);
  PressBack();
  for (PanelField f : c.expectOpen) EXPECT_TRUE(Active(menu->*f)) << (menu->*f)->name << " should be open";
  for (PanelField f : c.expectClosed) EXPECT_FALSE(Active(menu->*f)) << (menu->*f)->name << " should be closed";
}

// The first four rows each open a panel together with one that ranks lower, and expect only the
// higher one to close. Chained, they fix the order info, cash store, settings, garage, level page.
// The later rows open one panel each and follow where it leads, down to the exit dialog when
// nothing in the list is open.
INSTANTIATE_TEST_SUITE_P(
    Panels, BackKeyTest,
    ::testing::Values(
        BackCase{"InfoBeforeAll",
                 {&MainMenu::InfomenuObj, &MainMenu::CashStoreObj, &MainMenu::SettingMenuObj},
                 {&MainMenu::CashStoreObj, &MainMenu::SettingMenuObj},
                 {&MainMenu::InfomenuObj}},
        BackCase{"CashStoreBeforeSettings",
                 {&MainMenu::CashStoreObj, &MainMenu::SettingMenuObj},
                 {&MainMenu::SettingMenuObj},
                 {&MainMenu::CashStoreObj}},
        BackCase{"SettingsBeforeGarage",
                 {&MainMenu::SettingMenuObj, &MainMenu::SelectionMenuObj},
                 {&MainMenu::SelectionMenuObj},
                 {&MainMenu::SettingMenuObj}},
        BackCase{"GarageBeforeLevelPage",
                 {&MainMenu::SelectionMenuObj, &MainMenu::LevelPageObj},
                 {&MainMenu::LevelPageObj, &MainMenu::CarrierMode},
                 {&MainMenu::SelectionMenuObj}},
        BackCase{"LevelPageToGarage", {&MainMenu::LevelPageObj}, {&MainMenu::SelectionMenuObj}, {&MainMenu::LevelPageObj}},
        BackCase{"CareerToHome", {&MainMenu::CarrierMode}, {&MainMenu::MainMenuObj}, {&MainMenu::CarrierMode}},
        BackCase{"FreeModeToHome", {&MainMenu::ModeMenuObj}, {&MainMenu::MainMenuObj}, {&MainMenu::ModeMenuObj}},
        BackCase{"NothingOpensTheExitDialog", {&MainMenu::MainMenuObj}, {&MainMenu::ExitMenuObj}, {&MainMenu::MainMenuObj}},
        BackCase{"ConsentBlocksTheExitDialog", {&MainMenu::gdprObj}, {&MainMenu::gdprObj}, {&MainMenu::ExitMenuObj}},
        // The dinosaur panels are not in the list.
        BackCase{"DinoPanelGoesToExit", {&MainMenu::DinoMenuObj}, {&MainMenu::DinoMenuObj, &MainMenu::ExitMenuObj}, {}},
        BackCase{"ExitDialogCloses", {&MainMenu::ExitMenuObj}, {&MainMenu::MainMenuObj}, {&MainMenu::ExitMenuObj}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScene, BackKeyWithAPanelHiddenByItsParentGoesOnDownTheList) {
  Create();
  CloseAllPanels();
  // Open by its own flag, but under a switched-off parent: not open to the player.
  GameObject* hidden = Child("HiddenParent", false);
  // The panel moves under the inactive parent before its own flag is set, so it ends up active by
  // itself but not in the hierarchy.
  menu->InfomenuObj->transform().SetParent(&hidden->transform());
  menu->InfomenuObj->SetActive(true);
  // Gives the key something further down the list to act on.
  menu->CarrierMode->SetActive(true);
  PressBack();
  // Still set, so the hidden panel was passed over and not closed; the press went to the career
  // panel and led home.
  EXPECT_TRUE(menu->InfomenuObj->activeSelf());
  EXPECT_FALSE(Active(menu->CarrierMode));
  EXPECT_TRUE(Active(menu->MainMenuObj));
}

// ---- Garage back and forward by HomeMode ----

struct GarageCase {
  const char* name;
  // Written straight into HomeMode before the press, so no mode entry has to be walked through
  // first.
  MenuMode mode;
  PanelField back;          // where the garage's back leads
  // The mode changes along with the panel: going back to the career panel sets MainMenu, while the
  // dinosaur and free mode panels set ModeSelection.
  MenuMode modeAfterBack;
  const char* forwardScene;  // GotoLevelMenu loads this, or "" when it opens a page
};

// Both tests below run over the same table: the first reads the back columns, the second the
// forward scene.
class GarageByModeTest : public HomeScene, public ::testing::WithParamInterface<GarageCase> {};

TEST_P(GarageByModeTest, BackLeadsToThePanelOfTheMode) {
  const GarageCase& c = GetParam();
  Create();
  CloseAllPanels();
  menu->SelectionMenuObj->SetActive(true);
  // Opened together with the garage, because the garage's back must take this prompt down too.
  menu->moreCoinEarnprompt->SetActive(true);
  menu->HomeMode = c.mode;
  menu->GarageSelectionBack();
  EXPECT_FALSE(Active(menu->SelectionMenuObj));
  EXPECT_FALSE(Active(menu->moreCoinEarnprompt));
  EXPECT_TRUE(Active(menu->*c.back));
  EXPECT_EQ(menu->HomeMode, c.modeAfterBack);
  // Looked at for free mode alone, whose way back must leave CityMode at 4.
  if (c.mode == MenuMode::FreeMode) {
    EXPECT_EQ(Prefs::GetInt("CityMode"), 4);
  }
}

TEST_P(GarageByModeTest, SelectOpensTheLevelPageOfTheModeOrPlays) {
  const GarageCase& c = GetParam();
  Create();
  CloseAllPanels();
  menu->SelectionMenuObj->SetActive(true);
  menu->HomeMode = c.mode;
  menu->GotoLevelMenu();
  std::string scene = c.forwardScene;
  // A row with a scene ends here, since the panel checks below apply only to modes that open a
  // page.
  if (!scene.empty()) {
    EXPECT_EQ(SceneAfterLoad(), scene);
    return;
  }
  EXPECT_FALSE(Active(menu->SelectionMenuObj));
  // Arrival and checkpoint share the level page and each show their own list on it. The two
  // dinosaur modes leave that page closed and open the dino page instead.
  bool dino = c.mode == MenuMode::DinoFriendly || c.mode == MenuMode::DinoHunting;
  EXPECT_EQ(Active(menu->LevelPageObj), !dino);
  EXPECT_EQ(Active(menu->arrivalobj), c.mode == MenuMode::Arrivial);
  EXPECT_EQ(Active(menu->checkpointobj), c.mode == MenuMode::Checkpoint);
  // Comparing the whole call list checks the number of calls as well as the argument: one call
  // with true for a dinosaur mode, none for the others.
  EXPECT_EQ(dinoPage->calls, dino ? std::vector<bool>{true} : std::vector<bool>{});
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GarageByModeTest,
    ::testing::Values(
        GarageCase{"Arrival", MenuMode::Arrivial, &MainMenu::CarrierMode, MenuMode::MainMenu, ""},
        GarageCase{"CheckPoint", MenuMode::Checkpoint, &MainMenu::CarrierMode, MenuMode::MainMenu, ""},
        GarageCase{"DinoFriendly", MenuMode::DinoFriendly, &MainMenu::DinoMenuObj, MenuMode::ModeSelection, ""},
        GarageCase{"DinoHunting", MenuMode::DinoHunting, &MainMenu::DinoMenuObj, MenuMode::ModeSelection, ""},
        GarageCase{"CityFreeDrive", MenuMode::FreeMode, &MainMenu::ModeMenuObj, MenuMode::ModeSelection, "Play2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScene, LevelPageBackClosesBothListsAndTheDinoPageBackHidesIt) {
  Create();
  CloseAllPanels();
  menu->HomeMode = MenuMode::Arrivial;
  menu->GotoLevelMenu();
  menu->LeveltoSelMenu();
  EXPECT_FALSE(Active(menu->LevelPageObj));
  EXPECT_FALSE(Active(menu->arrivalobj));
  EXPECT_TRUE(Active(menu->SelectionMenuObj));

  // The second half goes on in the same scene with the garage open again, as the level page's back
  // left it.
  menu->HomeMode = MenuMode::DinoHunting;
  menu->GotoLevelMenu();
  EXPECT_TRUE(Active(menu->DinoModeSelectLevelObj));
  menu->SelectDinoLevelToGarage();
  EXPECT_FALSE(Active(menu->DinoModeSelectLevelObj));
  // The calls add up over both steps: true came from GotoLevelMenu, false from going back.
  EXPECT_EQ(dinoPage->calls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Active(menu->SelectionMenuObj));
}

// ---- Mode entries and their unlocks ----

struct EntryCase {
  const char* name;
  // A function and not a method pointer, so that entries taking an argument, such as
  // DinoModeToGarage("Hunting"), fit in the same table.
  std::function<void(MainMenu&)> press;
  const char* unlockKey;  // "" when always open
  // Stored as 1 or 0 under unlockKey before the menu is created; unused when the key is empty.
  bool unlocked;
  const char* notice;     // the lock notice; "" when the entry goes through
  // 99 here means the entry leaves CityMode alone, since the test plants 99 before the press.
  int cityMode;           // written when it goes through
  // Not compared for a locked row; there the mode must equal what it was before the press.
  MenuMode homeMode;
  PanelField opens;       // null when a scene loads instead
  const char* scene;
};

class ModeEntryTest : public HomeScene, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ModeEntryTest, WritesTheHandOverOrShowsTheLockNotice) {
  const EntryCase& c = GetParam();
  if (*c.unlockKey) Prefs::SetInt(c.unlockKey, c.unlocked ? 1 : 0);
  // No row expects an entry to write 99, so finding it afterwards means that CityMode was not
  // touched.
  Prefs::SetInt("CityMode", 99);
  Create();
  // Read after Create, so that a mode set while the menu starts is not taken for an effect of the
  // press.
  MenuMode before = menu->HomeMode;
  c.press(*menu);
  t.Frames(1);
  // A locked entry may show its notice and nothing else: the mode keys, the garage doors and the
  // scene loader all stay as they were.
  if (*c.notice) {
    EXPECT_EQ(noticeText->text, c.notice);
    EXPECT_EQ(Prefs::GetInt("CityMode"), 99);
    EXPECT_EQ(menu->HomeMode, before);
    EXPECT_EQ(garage->doorResets, 0);
    EXPECT_FALSE(loader->isLoading());
    return;
  }
  EXPECT_EQ(Prefs::GetInt("CityMode"), c.cityMode);
  EXPECT_EQ(menu->HomeMode, c.homeMode);
  if (c.opens) {
    EXPECT_TRUE(Active(menu->*c.opens));
    // An entry that opens the garage must reset the car doors exactly once.
    EXPECT_EQ(garage->doorResets, 1);
  } else {
    EXPECT_EQ(SceneAfterLoad(), c.scene);
  }
}

// The friendly dinosaur row stores the hunting lock as closed and still goes through, so that lock
// covers hunting only. In the locked rows the 0 and MainMenu are fillers, as the test returns
// before comparing them. Off-road and mountain drive both write 5 and load GarageScene, but differ
// in the HomeMode they leave.
INSTANTIATE_TEST_SUITE_P(
    Entries, ModeEntryTest,
    ::testing::Values(
        EntryCase{"Arrival", [](MainMenu& m) { m.ArrivalModetoGarageMenu(); }, "", true, "", 1, MenuMode::Arrivial,
                  &MainMenu::SelectionMenuObj, ""},
        EntryCase{"CheckPoint", [](MainMenu& m) { m.CheckPointModetoGarageMenu(); }, "", true, "", 2,
                  MenuMode::Checkpoint, &MainMenu::SelectionMenuObj, ""},
        EntryCase{"CityFree", [](MainMenu& m) { m.FreeModetoCityGarage(); }, "", true, "", 99, MenuMode::FreeMode,
                  &MainMenu::SelectionMenuObj, ""},
        EntryCase{"DinoFriendly", [](MainMenu& m) { m.DinoModeToGarage("Friendly"); }, "IsUnlockDinoHunting", false,
                  "", 6, MenuMode::DinoFriendly, &MainMenu::SelectionMenuObj, ""},
        EntryCase{"DinoHuntingLocked", [](MainMenu& m) { m.DinoModeToGarage("Hunting"); }, "IsUnlockDinoHunting",
                  false, "Play 3 level friendly to unlock", 0, MenuMode::MainMenu, nullptr, ""},
        EntryCase{"DinoHunting", [](MainMenu& m) { m.DinoModeToGarage("Hunting"); }, "IsUnlockDinoHunting", true, "",
                  7, MenuMode::DinoHunting, &MainMenu::SelectionMenuObj, ""},
        EntryCase{"OffRoadLocked", [](MainMenu& m) { m.CarrierToOffRoadGarage(); }, "IsUnlockOffRoad", false,
                  "Play 3 level checkpoint to unlock", 0, MenuMode::MainMenu, nullptr, ""},
        EntryCase{"OffRoad", [](MainMenu& m) { m.CarrierToOffRoadGarage(); }, "IsUnlockOffRoad", true, "", 5,
                  MenuMode::FreeMode, nullptr, "GarageScene"},
        EntryCase{"MountainDrive", [](MainMenu& m) { m.LeveltoMountainDrive(); }, "", true, "", 5,
                  MenuMode::LevelSelection, nullptr, "GarageScene"}),
    [](const auto& info) { return std::string(info.param.name); });

// An entry whose scene is not in the build yet says so and leaves the menu as it was.
struct MissingSceneCase {
  const char* name;
  PanelField from;  // the panel the entry sits on, open before the press
  std::function<void(MainMenu&)> press;
};

class MissingSceneEntryTest : public HomeScene, public ::testing::WithParamInterface<MissingSceneCase> {};

TEST_P(MissingSceneEntryTest, ShowsTheNoticeAndChangesNothing) {
  const MissingSceneCase& c = GetParam();
  // Both locks are opened first, so a refused entry can only be due to its scene and not to its
  // unlock.
  Prefs::SetInt("IsUnlockOffRoad", 1);
  Prefs::SetInt("IsUnlockDinoHunting", 1);
  Prefs::SetInt("CityMode", 99);
  Prefs::SetString("MODE", "none");
  Create();
  // Swapped in after Create, this list has neither GarageScene nor Dino. Of the two lines that
  // follow, the main menu must be switched off first: in the rows that start from it, the second
  // line then opens it again.
  engine::SceneManager::SetBuildList({"Boot", "Home", "Play2"});
  (menu->MainMenuObj)->SetActive(false);
  (menu->*c.from)->SetActive(true);
  t.Frames(1);  // the level page sets its own mode when it starts
  MenuMode before = menu->HomeMode;
  // Read after the frame above as well, so only changes made by the press count.
  int cityMode = Prefs::GetInt("CityMode");
  c.press(*menu);
  t.Frames(1);
  EXPECT_EQ(noticeText->text, "Coming soon!");
  EXPECT_TRUE(Active(menu->*c.from)) << "the panel it sits on stays open";
  // Skips the row's own panel and expects the other main panels closed, which would catch an entry
  // that opened its target before looking for the scene.
  for (PanelField p : {&MainMenu::MainMenuObj, &MainMenu::SelectionMenuObj, &MainMenu::LevelPageObj,
                       &MainMenu::ModeMenuObj, &MainMenu::DinoMenuObj, &MainMenu::CarrierMode})
    if (p != c.from) {
      EXPECT_FALSE(Active(menu->*p));
    }
  EXPECT_EQ(Prefs::GetInt("CityMode"), cityMode);
  EXPECT_EQ(Prefs::GetString("MODE"), "none");
  EXPECT_EQ(menu->HomeMode, before);
  EXPECT_FALSE(loader->isLoading());
  // The dinosaur entries normally open the garage first, and here not even that may happen: they
  // must refuse at the press, not after a car was picked.
  EXPECT_EQ(garage->doorResets, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MissingSceneEntryTest,
    ::testing::Values(
        MissingSceneCase{"CareerOffRoad", &MainMenu::CarrierMode, [](MainMenu& m) { m.CarrierToOffRoadGarage(); }},
        MissingSceneCase{"FreeOffRoad", &MainMenu::ModeMenuObj, [](MainMenu& m) { m.FreeModetoOffroadGarage(); }},
        MissingSceneCase{"MountainDrive", &MainMenu::LevelPageObj, [](MainMenu& m) { m.LeveltoMountainDrive(); }},
        MissingSceneCase{"DinoFriendly", &MainMenu::DinoMenuObj, [](MainMenu& m) { m.DinoModeToGarage("Friendly"); }},
        MissingSceneCase{"DinoHunting", &MainMenu::DinoMenuObj, [](MainMenu& m) { m.DinoModeToGarage("Hunting"); }},
        MissingSceneCase{"RandomDino", &MainMenu::MainMenuObj, [](MainMenu& m) { m.RandomDinoMode(); }},
        MissingSceneCase{"Tutorial", &MainMenu::MainMenuObj, [](MainMenu& m) { m.CheckTutorial(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScene, TheOffRoadEntriesWriteTheirSubMode) {
  Create();
  menu->FreeModetoOffroadGarage();
  EXPECT_EQ(Prefs::GetString("MODE"), "Free");
  menu->LeveltoMountainDrive();
  // The comparison is with the exact stored text, so this spelling and the one the menu writes
  // have to change together.
  EXPECT_EQ(Prefs::GetString("MODE"), "Challange");
}

// ---- Random dinosaur level ----

TEST_F(HomeScene, RandomDinoLevelWithoutAVideoOnlyShowsTheNotice) {
  Create();
  mediation->rewardReady = false;
  // Neither of the two dinosaur modes, 6 and 7, so a mode drawn in spite of the missing video
  // would show.
  Prefs::SetInt("CityMode", 1);
  menu->RandomDinoMode();
  EXPECT_EQ(noticeText->text, "Ads is not available now!");
  EXPECT_EQ(Prefs::GetInt("CityMode"), 1);
  EXPECT_FALSE(loader->isLoading());
}

// The random level is played once: whatever the draw, neither mode's stored level, furthest level
// reached or unlock moves, also on a fresh install that has stored none of them.
struct RandomDinoCase {
  const char* name;
  int friendly, friendlyMax, hunting, huntingMax;  // -1: not stored
};

class RandomDinoProgress : public HomeScene, public ::testing::WithParamInterface<RandomDinoCase> {};

TEST_P(RandomDinoProgress, TheDrawPlaysOnceAndLeavesTheProgressAlone) {
  const RandomDinoCase& c = GetParam();
  const std::pair<const char*, int> keys[] = {{"LevelDinoFriendly", c.friendly},
                                              {"LevelDinoFriendlyMax", c.friendlyMax},
                                              {"LevelDinoHunting", c.hunting},
                                              {"LevelDinoHuntingMax", c.huntingMax}};
  Create();
  std::set<std::pair<int, int>> draws;
  for (int seed = 0; seed < 8; ++seed) {
    SCOPED_TRACE(seed);
    for (auto [key, value] : keys)
      if (value >= 0) Prefs::SetInt(key, value);
    engine::Random::InitState(static_cast<uint64_t>(seed));
    menu->RandomDinoMode();
    int mode = Prefs::GetInt("CityMode");
    ASSERT_TRUE(mode == 6 || mode == 7);
    int level = PrefContainer::DinoPlayOnceLevel();
    EXPECT_GE(level, 0);
    EXPECT_LE(level, 9);
    draws.insert({mode, level});
    for (auto [key, value] : keys) {
      if (value >= 0) EXPECT_EQ(Prefs::GetInt(key), value) << key;
      else EXPECT_FALSE(Prefs::HasKey(key)) << key;
    }
    EXPECT_FALSE(Prefs::HasKey("IsUnlockDinoHunting"));
    EXPECT_TRUE(loader->isLoading());
  }
  EXPECT_GT(draws.size(), 3u);  // the seeds draw different levels
  EXPECT_EQ(SceneAfterLoad(), "Dino");
}

INSTANTIATE_TEST_SUITE_P(MainMenu, RandomDinoProgress,
                         ::testing::Values(RandomDinoCase{"FreshInstall", -1, -1, -1, -1},
                                           RandomDinoCase{"FriendlyEightHuntingSix", 7, 7, 5, 5},
                                           RandomDinoCase{"ReplayingAnEarlierLevel", 2, 7, 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScene, OpeningHomeDropsTheRandomPick) {
  PrefContainer::SetDinoPlayOnceLevel(4);
  Create();
  EXPECT_EQ(PrefContainer::DinoPlayOnceLevel(), -1);
  EXPECT_FALSE(Prefs::HasKey(PrefContainer::kDinoPlayOnceKey));
}

// ---- Mode tiles ----

TEST_F(HomeScene, SelectingATileHighlightsOnlyItsRowAndNextRunsItsAction) {
  Create();
  menu->SelectFreemode();
  EXPECT_FALSE(Active(menu->modes[0].highlightBG));
  EXPECT_TRUE(Active(menu->modes[1].highlightBG));
  EXPECT_FALSE(Active(menu->modes[2].highlightBG));
  // The tile press only marks the row; its action waits for this button. tileRuns then holds the
  // index of the row that ran.
  menu->OnClickButtonNext();
  EXPECT_EQ(tileRuns, std::vector<int>{1});
}

TEST_F(HomeScene, PressingTheSelectedTileAgainChangesNothing) {
  Create();
  menu->SelectRandom();
  // If the second press went over the rows again it would switch this one off, so the highlight
  // staying lit shows that the press was ignored.
  menu->modes[0].highlightBG->SetActive(true);  // something else lit by the scene
  menu->SelectRandom();
  EXPECT_TRUE(Active(menu->modes[0].highlightBG));
  EXPECT_TRUE(Active(menu->modes[2].highlightBG));
}

TEST_F(HomeScene, NextWithoutARowForTheSelectedTileDoesNothing) {
  Create();
  menu->SelectDino();  // the fixture has no Dino row
  menu->OnClickButtonNext();
  // Selecting a tile without a row also leaves every highlight off, so no other row is marked in
  // its place.
  EXPECT_TRUE(tileRuns.empty());
  for (auto& row : menu->modes) EXPECT_FALSE(Active(row.highlightBG));
}

// ---- Exit dialog ----

TEST_F(HomeScene, ExitMenuOpensTheDialogWithAPictureAndClosesItWhenOpen) {
  Create();
  menu->ExitMenu();
  EXPECT_TRUE(Active(menu->ExitMenuObj));
  EXPECT_FALSE(Active(menu->MainMenuObj));
  EXPECT_EQ(dispatcher->defaultAds, 1);
  const auto& pictures = menu->exitSp;
  // Any picture from the list will do; the test does not fix which one is chosen.
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), menu->exitBg->sprite), pictures.end());

  menu->ExitMenu();
  EXPECT_FALSE(Active(menu->ExitMenuObj));
  EXPECT_TRUE(Active(menu->MainMenuObj));
  // Still 1, since closing the dialog must not ask for another ad.
  EXPECT_EQ(dispatcher->defaultAds, 1);
}

TEST_F(HomeScene, ExitDialogWithTooFewPicturesStillOpensAndSaysWhy) {
  Create();
  // With no pictures the dialog must open all the same, and the log has to give the number it
  // found.
  menu->exitSp.clear();
  menu->ExitMenu();
  EXPECT_TRUE(Active(menu->ExitMenuObj));
  EXPECT_TRUE(engine::Log::Contains("exitSp holds 0 pictures"));
}

TEST_F(HomeScene, CancelClosesTheDialogAndQuitEndsTheApp) {
  Create();
  menu->ExitMenu();
  menu->cancelMenu();
  EXPECT_FALSE(Active(menu->ExitMenuObj));
  EXPECT_TRUE(Active(menu->MainMenuObj));
  // Checked before quietgame, to show that cancelling alone does not end the app.
  EXPECT_FALSE(t.engine.quitRequested());
  menu->quietgame();
  EXPECT_TRUE(t.engine.quitRequested());
}

// ---- Social coins and the home native ad ----

TEST_F(HomeScene, EachSocialLinkPaysOnceAndBothUnlockTheHomeNativeAd) {
  Create();
  menu->Facebook();
  // The second press must pay nothing: the balance stays at 1000, and the two Youtube presses
  // later add 500 once, making 1500.
  menu->Facebook();
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 1000);
  // Only one of the two links has been used at this point, so the home ad has to stay away.
  menu->ShowVideoMain();
  EXPECT_EQ(nativeAds->home, 0);
  menu->Youtube();
  menu->Youtube();
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 1500);
  EXPECT_EQ(Prefs::GetInt("fbook"), 1);
  EXPECT_EQ(Prefs::GetInt("Ytube"), 1);
  menu->CArrierModetoHome();
  EXPECT_EQ(nativeAds->home, 1);
}

// ---- Settings ----

TEST_F(HomeScene, SettingsPanelTogglesAndShowsItsNativeAdWhenOpened) {
  Create();
  menu->SettingMenu();
  EXPECT_TRUE(Active(menu->SettingMenuObj));
  menu->SettingMenu();
  EXPECT_FALSE(Active(menu->SettingMenuObj));
  // Two presses but one ad, because only the press that opens the panel shows it.
  EXPECT_EQ(nativeAds->setting, 1);
  // From here on the panels are unassigned, and each handler has to cope with that. The ad count
  // must also stay at 1, as no settings panel opens.
  menu->SettingMenuObj = nullptr;
  menu->colorListObj = nullptr;
  menu->ExitMenuObj = nullptr;
  menu->SettingMenu();
  menu->CustomizationMenu();
  menu->ExitMenu();
  menu->cancelMenu();
  EXPECT_EQ(nativeAds->setting, 1);
}

TEST_F(HomeScene, SoundTogglesStoreTheSwitchAndMoveTheMarks) {
  Create();
  menu->gameSoundToOFF();
  menu->vehicleSoundToOFF();
  menu->VibrationToOFF();
  // These switches are stored the other way round: 1 means off and 0 means on, so a key that was
  // never written reads as on.
  EXPECT_EQ(Prefs::GetInt("GMusic"), 1);
  EXPECT_EQ(Prefs::GetInt("VSound"), 1);
  EXPECT_EQ(Prefs::GetInt("vibration"), 1);
  // Switching the music off disables the source itself, besides storing the key.
  EXPECT_FALSE(music->enabled());
  EXPECT_TRUE(Active(menu->MusicOFF));
  EXPECT_TRUE(Active(menu->vehicleOFF));
  menu->gameSoundToON();
  menu->vehicleSoundToON();
  menu->VibrationToON();
  EXPECT_EQ(Prefs::GetInt("GMusic"), 0);
  EXPECT_EQ(Prefs::GetInt("VSound"), 0);
  EXPECT_EQ(Prefs::GetInt("vibration"), 0);
  EXPECT_TRUE(music->enabled());
  EXPECT_TRUE(Active(menu->MusicON));
  EXPECT_FALSE(Active(menu->vehicleOFF));
}

TEST_F(HomeScene, MusicSwitchedOffAndOnPlaysAgain) {
  Create();
  music->clip = engine::AudioClip::Create("music", 30);
  // A looping clip does not end by itself, so the silence after the OFF press comes from the
  // switch.
  music->loop = true;
  music->playOnAwake = true;
  music->Play();
  menu->gameSoundToOFF();
  EXPECT_FALSE(music->isPlaying());
  menu->gameSoundToON();
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(HomeScene, ControlSchemeSwapsBetweenArrowsAndWheelOnly) {
  Create();
  menu->ControllMenu();
  // The first press with nothing stored goes to the wheel, which is 2; the next returns to the
  // arrows, which are 1.
  EXPECT_EQ(Prefs::GetInt("controll"), 2);
  EXPECT_TRUE(Active(menu->wheelSteerON));
  EXPECT_FALSE(Active(menu->ArrowSteerON));
  menu->ControllMenu();
  EXPECT_EQ(Prefs::GetInt("controll"), 1);
  EXPECT_TRUE(Active(menu->ArrowSteerON));
  // A value that is neither scheme must be left as it is, and the marks with it, instead of being
  // forced to one of the two.
  Prefs::SetInt("controll", 7);
  menu->ControllMenu();
  EXPECT_EQ(Prefs::GetInt("controll"), 7);
  EXPECT_TRUE(Active(menu->ArrowSteerON));
}

// ---- Tutorial ----

TEST_F(HomeScene, TutorialBeforeItsLastStepLoadsTheDinoScene) {
  Prefs::SetInt("IsInTutorial", 1);
  // Step 1 comes before the last step, which the next test sets as 4.
  Prefs::SetInt("StepTutorial", 1);
  Create();
  menu->CheckTutorial();
  // The menu hands the tutorial an action but does not advance it, so the step count below stays 0
  // while the Dino scene loads.
  EXPECT_TRUE(static_cast<bool>(tutorial->action));
  EXPECT_EQ(tutorial->steps, 0);
  EXPECT_EQ(SceneAfterLoad(), "Dino");
}

// Back home from the tutorial's goal (step 4) the menu runs the last step by itself.
TEST_F(HomeScene, HomeOpenedAtTheTutorialsLastStepOpensTheDinoPanelAndAnnouncesTheMode) {
  Prefs::SetInt("IsInTutorial", 1);
  Prefs::SetInt("StepTutorial", 4);
  Create();
  EXPECT_EQ(tutorial->steps, 1);
  EXPECT_TRUE(Active(menu->DinoMenuObj));
  EXPECT_FALSE(Active(menu->MainMenuObj));
  EXPECT_FALSE(loader->isLoading());
  // The notice comes half a second later in real time, also while the game is paused.
  engine::Time::SetTimeScale(0);
  t.Seconds(0.4f);
  EXPECT_NE(noticeText->text, "Mode Dino Friendly is unlocked");
  t.Seconds(0.2f);
  EXPECT_EQ(noticeText->text, "Mode Dino Friendly is unlocked");
}

// Left mid-tutorial, the home menu opens as usual and the tutorial starts again from its button.
TEST_F(HomeScene, HomeOpenedMidTutorialRunsNoStep) {
  Prefs::SetInt("IsInTutorial", 1);
  Prefs::SetInt("StepTutorial", 3);
  Create();
  EXPECT_EQ(tutorial->steps, 0);
  EXPECT_TRUE(Active(menu->MainMenuObj));
  EXPECT_FALSE(Active(menu->DinoMenuObj));
  EXPECT_FALSE(loader->isLoading());
}

TEST_F(HomeScene, TutorialDoneOrWithoutController) {
  Prefs::SetInt("IsInTutorial", 0);
  Create();
  menu->CheckTutorial();
  // Outside the tutorial the call must not even register an action.
  EXPECT_FALSE(static_cast<bool>(tutorial->action));
  EXPECT_FALSE(loader->isLoading());

  Prefs::SetInt("IsInTutorial", 1);
  Prefs::SetInt("StepTutorial", 4);
  // The step stored above would open the dinosaur panel, but the lookup now finds no controller,
  // so the call must do nothing. The cast gives the lambda the pointer type as its return type; a
  // bare nullptr would make it return nullptr_t.
  HomeTargets::tutorial = [] { return static_cast<ITutorialSteps*>(nullptr); };
  menu->CheckTutorial();
  EXPECT_FALSE(loader->isLoading());
  EXPECT_FALSE(Active(menu->DinoMenuObj));
}

TEST_F(HomeScene, LoadLevelSwitchesToTheBuildIndexAtOnce) {
  Create();
  menu->LoadLevel(4);
  // A single frame is enough, unlike the entries above that go through the loader.
  t.Frames(1);
  EXPECT_EQ(ActiveScene(), "Dino");
}

// ---- Older vehicle shortcut ----

struct VehicleCase {
  const char* name;
  // Index 0 is the car, 1 the bus and 2 the truck; owned is the stored flag, 0 or 1.
  int index, coins, owned;
  int carId;  // -1: left unset
  // Equal to coins when nothing is bought, which is how the test tells a purchase from the other
  // outcomes.
  int coinsAfter;
  bool storeOpens;
};

class VehicleSelTest : public HomeScene, public ::testing::WithParamInterface<VehicleCase> {};

TEST_P(VehicleSelTest, BuysOrPicksOrSendsToTheStore) {
  const VehicleCase& c = GetParam();
  Prefs::SetInt("FirstRun", 3);
  Prefs::SetInt("Tcoins", c.coins);
  // Every index but 2 falls to the bus key. That does not matter for the car and the unknown
  // index, whose rows expect no purchase.
  const char* ownedKey = c.index == 2 ? "TruckBuy" : "BusBuy";
  Prefs::SetInt(ownedKey, c.owned);
  Create();
  menu->VehicleSel(c.index);
  // The default of -1 keeps an unwritten key apart from car 0, which would otherwise read the
  // same.
  EXPECT_EQ(Prefs::GetInt("CarID", -1), c.carId);
  EXPECT_EQ(Prefs::GetInt("Tcoins"), c.coinsAfter);
  EXPECT_EQ(Active(menu->CashStoreObj), c.storeOpens);
  // After a purchase the flag must have changed from 0 to 1. The owned bus is left out, because
  // its flag was set by the test itself.
  if (c.coins != c.coinsAfter) {
    EXPECT_EQ(Prefs::GetInt(ownedKey), 1);
  }
}

// The bus costs 40,000: 50,000 leaves 10,000, and 39,999 opens the store. The truck costs 80,000,
// so exactly that much leaves 0 and one coin less is refused. An unknown index neither picks a
// vehicle nor opens the store.
INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleSelTest,
                         ::testing::Values(VehicleCase{"Car", 0, 100, 0, 0, 100, false},
                                           VehicleCase{"BuyBus", 1, 50000, 0, 1, 10000, false},
                                           VehicleCase{"OwnedBus", 1, 100, 1, 1, 100, false},
                                           VehicleCase{"BusTooDear", 1, 39999, 0, -1, 39999, true},
                                           VehicleCase{"BuyTruck", 2, 80000, 0, 2, 0, false},
                                           VehicleCase{"TruckTooDear", 2, 79999, 0, -1, 79999, true},
                                           VehicleCase{"Unknown", 5, 100, 0, -1, 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace home_test
