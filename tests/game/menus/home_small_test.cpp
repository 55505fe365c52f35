// The home scene's small components (the older off-road mode screen, the coin button of the play
// scenes, the self-hiding loading overlay), and the home menu read from a scene file.
#include "HomeFixture.h"
#include "engine/core/CoreTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/menus/ExtraCoin.h"
#include "game/menus/HideLoading.h"
#include "game/menus/MenuTypes.h"
#include "game/menus/modeScript.h"

namespace home_test {
namespace {

// These tests build their objects by hand with Make and do not call the fixture's Create, so a
// home menu exists here only when a test loads one from scene text.
class SmallComponents : public HomeScene {
 protected:
  GameObject* Make(const std::string& name) {
    GameObject* o = t.engine.CreateGameObject(name);
    return o;
  }
};

TEST_F(SmallComponents, ModeScreenLoadsTheMissionPageOrTheGarageAtOnce) {
  auto* screen = Make("Modes")->AddComponent<modeScript>();
  // The frame lets the new component start before its handler is called, as a player's click would
  // find it.
  t.Frames(1);
  screen->ChallangeMode();
  EXPECT_EQ(Prefs::GetString("MODE"), "Challange");
  // One frame is enough because the mission page is requested without a loading screen or a
  // progress wait.
  t.Frames(1);
  EXPECT_EQ(ActiveScene(), "missionScene");

  // The switch to missionScene took the first "Modes" object with it, so the Escape key needs a
  // new component to read it.
  auto* again = Make("Modes")->AddComponent<modeScript>();
  t.Frames(1);
  (void)again;
  engine::InputFeed::PressKey(engine::KeyCode::Escape);
  t.Frames(3);
  EXPECT_EQ(ActiveScene(), "GarageScene");
}

TEST_F(SmallComponents, ModeScreenFreeDriveShowsTheLoadingScreenAndSwitchesWhenLoaded) {
  GameObject* obj = Make("Modes");
  auto* screen = obj->AddComponent<modeScript>();
  GameObject* loading = t.engine.CreateGameObject("Loading", &obj->transform());
  // Starts hidden, so that finding it active after FreeMode proves that the handler showed it.
  loading->SetActive(false);
  screen->_loadingScreen = loading;
  t.Frames(1);
  screen->FreeMode();
  EXPECT_EQ(Prefs::GetString("MODE"), "Free");
  EXPECT_TRUE(loading->activeSelf());
  // ao is the handle of the running load. With activation already allowed, the scene switches by
  // itself once loaded and no further call is needed.
  ASSERT_TRUE(screen->ao);
  EXPECT_TRUE(screen->ao->allowSceneActivation);
  // The load runs over several frames, so the test waits for the switch up to a bound instead of
  // expecting it on a fixed frame.
  EXPECT_TRUE(t.RunUntil([] { return ActiveScene() == "freemode"; }, 120));
}

TEST_F(SmallComponents, ExtraCoinAsksTheNextHomeStartForTheFreeModePanel) {
  GameObject* obj = Make("Coins");
  obj->AddComponent<SceneLoader>();
  auto* coin = obj->AddComponent<ExtraCoin>();
  t.Frames(1);
  coin->FreeModeForCoin();
  // Read before SceneAfterLoad runs the switch, because a home menu that starts puts this key back
  // to 0.
  EXPECT_EQ(Prefs::GetInt("BuyCoinFrom"), 1) << "stored before the home scene starts";
  EXPECT_EQ(SceneAfterLoad(), "Home");
}

TEST_F(SmallComponents, LoadingOverlayHidesSevenGameSecondsAfterItIsShown) {
  GameObject* overlay = Make("Loading");
  auto* hide = overlay->AddComponent<HideLoading>();
  // The two waits bracket the limit: 6.9 s is still short of 7, and 6.9 + 0.2 = 7.1 s is past it.
  t.Seconds(6.9f);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_TRUE(hide->isLoadingON);
  t.Seconds(0.2f);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(hide->isLoadingON);

  // The overlay is shown again at about 10.1 s. A timer still counting from the first showing
  // would have run out at 7 s and would hide it at once; a restarted one lasts until about 17.1 s.
  t.Seconds(3);
  overlay->SetActive(true);
  t.Seconds(6.9f);
  EXPECT_TRUE(overlay->activeSelf()) << "counted from its next physics step, not from the first";
  t.Seconds(0.2f);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(SmallComponents, LoadingOverlayWaitsForGameTime) {
  GameObject* overlay = Make("Loading");
  overlay->AddComponent<HideLoading>();
  // With a time scale of 0 game time stands still, so the ten seconds that follow add nothing to
  // the overlay's seven.
  engine::Time::SetTimeScale(0);
  t.Seconds(10);
  EXPECT_TRUE(overlay->activeSelf());
}

// ---- Scene file ----

TEST_F(SmallComponents, HomeTypesAreRegisteredUnderTheirNames) {
  RegisterMenuComponents();
  // A scene file names its component types by these strings, so a changed name compiles but no
  // longer matches the files.
  for (const char* name : {"MainMenu", "LevelSelect", "modeScript", "ExtraCoin", "HideLoading"})
    EXPECT_NE(engine::TypeRegistry::Find(name), nullptr) << name;
  const engine::TypeInfo* info = engine::TypeRegistry::Find("MainMenu");
  // Buttons and tiles in scene files reach these methods by name too. Renaming one without keeping
  // its registered name would break the menu only when it is used.
  for (const char* handler : {"HometoFreeMenu", "GarageSelectionBack", "LeveltoMountainDrive", "DinoModeToGarage",
                              "OnClickButtonNext", "VehicleSel", "LoadLevel", "cancelMenu", "quietgame"})
    EXPECT_NE(info->FindHandler(handler), nullptr) << handler;
}

TEST_F(SmallComponents, AHomeSceneFileSetsTheFieldsAndTheTileActions) {
  engine::RegisterComponent<MainMenu>("MainMenu");
  engine::RegisterComponent<LevelSelect>("LevelSelect");
  engine::RegisterUiComponents();
  // A stored 3 keeps the menu's start from writing the first-run defaults.
  Prefs::SetInt("FirstRun", 3);
  // Ids number objects and components alike: 1 is the Menu object and 2 its MainMenu. References
  // such as 10 and 11 point to objects further down, so they can be resolved only once the whole
  // list has been read.
  const char* json = R"({"objects": [
    {"name": "Menu", "id": 1, "components": [{"type": "MainMenu", "id": 2, "HomeMode": 0, "selectedMode": 1,
      "MainMenuObj": {"ref": 10}, "CarrierMode": {"ref": 11}, "LevelPageObj": {"ref": 12},
      "collectStarTxtAR": {"ref": 13}, "exitSp": ["a", "b", "c", "d", "e"],
      "modes": [{"mode": 0, "highlightBG": {"ref": 14}, "onClickAction": [{"target": {"ref": 1}, "handler": "HometoCArrierMode"}]},
                {"mode": 1, "highlightBG": {"ref": 15}, "onClickAction": []}]}]},
    {"name": "HomePanel", "id": 10, "active": false},
    {"name": "CareerPanel", "id": 11, "active": false},
    {"name": "LevelPage", "id": 12, "active": false, "components": [{"type": "LevelSelect", "mainmenuSR": {"ref": 2},
      "ArrivalLevels": [], "ArrivalbestTime": [{"ref": 13}], "temp3": 10}]},
    {"name": "Stars", "id": 13, "components": [{"type": "Text"}]},
    {"name": "HighlightCareer", "id": 14, "active": false},
    {"name": "HighlightFree", "id": 15, "active": false}
  ]})";
  ASSERT_NE(t.LoadSceneText(json, "Home"), nullptr);
  t.Frames(1);
  MainMenu* loaded = MainMenu::instance.get();
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->modes.size(), 2u);
  EXPECT_EQ(loaded->modes[1].mode, GameMode::Freemode);
  // The file has HomePanel inactive, so it was the menu's start that opened it.
  EXPECT_TRUE(loaded->MainMenuObj->activeSelf());
  // The file selects row 1, whose action list is empty. Selecting career moves the choice to row
  // 0, and the Next button then runs that row's HometoCArrierMode, which swaps the home panel for
  // the career panel.
  loaded->SelectCareer();
  EXPECT_TRUE(loaded->modes[0].highlightBG->activeSelf());
  loaded->OnClickButtonNext();
  EXPECT_TRUE(loaded->CarrierMode->activeSelf());
  EXPECT_FALSE(loaded->MainMenuObj->activeSelf());
}

TEST_F(SmallComponents, AModeRowOutsideTheTilesStopsTheLoadWithItsField) {
  engine::RegisterComponent<MainMenu>("MainMenu");
  const char* json = R"({"objects": [{"name": "Menu", "components": [{"type": "MainMenu",
      "modes": [{"mode": 4}]}]}]})";
  // A value outside the enum refuses the whole scene instead of loading it with a default, and the
  // log gives the path to the field, list index included.
  EXPECT_EQ(t.LoadSceneText(json, "Home"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("modes[0].mode"));
}

}  // namespace
}  // namespace home_test
