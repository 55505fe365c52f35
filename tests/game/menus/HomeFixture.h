// A small home scene built in code: the menu with its panels, toggle marks, texts and mode tiles,
// the career level page (inactive until shown, as in the game) with ten buttons per list, a
// garage, a dinosaur level page, a reward dispatcher, a tutorial controller and a native-ad
// manager standing in for the real ones, the notice banner, the scene loader and a facade in test
// mode. Scene loads go to marker scenes in a temporary assets folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/HomeTargets.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/services/BridgeController.h"
#include "game/services/MediationManager.h"
#include "game/shared/SceneLoader.h"
#include "game/shared/UnLockModeChecker.h"

namespace home_test {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Prefs;
using engine::Ref;
using MenuMode = MainMenu::MenuMode;
using GameMode = MainMenu::GameMode;

// The ad network's side: whether a rewarded video is ready.
class FakeMediation : public MediationManager {
 public:
  bool rewardReady = true;
  bool IsRewardVideoAvailable() override { return rewardReady; }
};

// Answers the garage's door reset by message, as the city garage does.
class FakeGarage : public engine::Component {
 public:
  int doorResets = 0;
  void doorAnimReset() { ++doorResets; }
  static void Reflect(engine::TypeBuilder<FakeGarage>& t) { t.Handler("doorAnimReset", &FakeGarage::doorAnimReset); }
};

// Stands in for the scene's reward dispatcher; the menu finds it by its registered name.
class FakeDispatcher : public engine::Component {
 public:
  int defaultAds = 0;
  void ShowDefaultAd() { ++defaultAds; }
  static void Reflect(engine::TypeBuilder<FakeDispatcher>& t) {
    t.Handler("ShowDefaultAd", &FakeDispatcher::ShowDefaultAd);
  }
};

// Shows and hides its page object as the dinosaur level page does.
class FakeDinoPage : public engine::Component, public ILevelDinoPage {
 public:
  std::vector<bool> calls;
  void DisplayLevelDino(bool enable) override {
    calls.push_back(enable);
    gameObject().SetActive(enable);
  }
};

class FakeTutorial : public engine::Component, public ITutorialSteps {
 public:
  std::function<void()> action;
  int steps = 0;
  void SetDinoModeAction(std::function<void()> a) override {
    if (a) action = std::move(a);
  }
  void ChangeStepTutorial() override {
    ++steps;
    if (action) action();
  }
};

class FakeNativeAds : public engine::Component, public IHomeNativeAds {
 public:
  int home = 0, setting = 0;
  void ShowNativeAdHome(bool enable) override { home += enable ? 1 : 0; }
  void ShowNativeAdSetting(bool enable) override { setting += enable ? 1 : 0; }
};

inline bool Active(const Ref<GameObject>& o) { return o && o->activeSelf(); }

class HomeScene : public ::testing::Test {
 protected:
  static constexpr int kLevels = 10;
  static constexpr int kButtonChildren = 12;

  void SetUp() override {
    Prefs::DeleteAll();
    engine::Time::SetTimeScale(1);
    HomeTargets::isFromMountainDrive = false;
    HomeTargets::tutorial = nullptr;
    HomeTargets::nativeAds = nullptr;
    engine::RegisterComponent<SceneLoader>("SceneLoader");
    engine::RegisterComponent<FakeGarage>("FakeGarage");
    engine::RegisterComponent<FakeDispatcher>("RewardedAdController");
    MakeAssets();
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    Prefs::DeleteAll();
    HomeTargets::isFromMountainDrive = false;
    fs::remove_all(assets);
  }

  // Marker scenes for every scene the menus load.
  void MakeAssets() {
    assets = fs::temp_directory_path() / ("home_test_" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "prefabs");
    std::ofstream(assets / "scenes" / "build.json") << R"(["Boot", "Home", "Play2", "GarageScene", "Dino", "missionScene", "freemode"])";
    for (const char* scene : {"Home", "Play2", "GarageScene", "Dino", "missionScene", "freemode"})
      std::ofstream(assets / "scenes" / (std::string(scene) + ".json"))
          << R"({"objects": [{"name": ")" << scene << R"(Marker"}]})";
    engine::SceneManager::SetAssetsRoot(assets);
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
  }

  // Builds the scene inactive and switches it on (creation callbacks), then runs `frames` frames
  // (start callbacks). Settings read at creation or start must be set before.
  void Create(int frames = 1) {
    services = t.engine.CreateGameObject("Services");
    services->SetActive(false);
    facade = services->AddComponent<Orbelt::Bridge::BridgeController>();
    facade->testGame = true;
    mediation = services->AddComponent<FakeMediation>();
    facade->AdsManager = mediation;
    nativeAds = services->AddComponent<FakeNativeAds>();
    tutorial = services->AddComponent<FakeTutorial>();
    services->SetActive(true);

    root = t.engine.CreateGameObject("Home");
    root->SetActive(false);
    menu = root->AddComponent<MainMenu>();

    GameObject* loaderObj = Child("SceneLoader");
    loader = loaderObj->AddComponent<SceneLoader>();
    GameObject* notice = Child("Notice", false);
    noticeText = t.engine.CreateGameObject("NoticeText", &notice->transform())->AddComponent<engine::Text>();
    checker = Child("UnLockModeChecker")->AddComponent<UnLockModeChecker>();
    checker->Notice = notice;
    checker->textNotice = noticeText;
    dispatcher = Child("RewardedAds")->AddComponent<FakeDispatcher>();

    music = Child("Music")->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;

    menu->MainMenuObj = Child("HomePanel", false);
    menu->CarrierMode = Child("CareerPanel", false);
    menu->ModeMenuObj = Child("FreeModePanel", false);
    menu->DinoMenuObj = Child("DinoPanel", false);
    menu->SelectionMenuObj = Child("GaragePanel", false);
    menu->InfomenuObj = Child("InfoPanel", false);
    menu->CashStoreObj = Child("CashStore", false);
    menu->SettingMenuObj = Child("Settings", false);
    menu->ExitMenuObj = Child("ExitDialog", false);
    menu->gdprObj = Child("Consent", false);
    menu->moreCoinEarnprompt = Child("MoreCoinsPrompt", false);
    menu->colorListObj = Child("ColorList", false);
    GameObject* dinoPageObj = Child("DinoLevelPage", false);
    dinoPage = dinoPageObj->AddComponent<FakeDinoPage>();
    menu->DinoModeSelectLevelObj = dinoPageObj;
    garage = Child("CarSelect")->AddComponent<FakeGarage>();
    menu->SelGarageObj = &garage->gameObject();

    menu->MusicON = Child("MusicON");
    menu->MusicOFF = Child("MusicOFF");
    menu->vehicleON = Child("vehicleON");
    menu->vehicleOFF = Child("vehicleOFF");
    menu->wheelSteerON = Child("wheelSteerON");
    menu->wheelSteerOFF = Child("wheelSteerOFF");
    menu->ArrowSteerON = Child("ArrowSteerON");
    menu->ArrowSteerOFF = Child("ArrowSteerOFF");
    menu->collectStarTxtAR = Child("StarsAR")->AddComponent<engine::Text>();
    menu->collectStarTxtCK = Child("StarsCK")->AddComponent<engine::Text>();
    menu->CoinValueforArrive = Child("CoinsCareer")->AddComponent<engine::Text>();
    menu->CoinValueforFree = Child("CoinsFree")->AddComponent<engine::Text>();
    menu->exitBg = Child("ExitPicture")->AddComponent<engine::Image>();
    menu->exitSp = {"exit0", "exit1", "exit2", "exit3", "exit4"};
    for (GameMode mode : {GameMode::Career, GameMode::Freemode, GameMode::Random}) {
      MainMenu::ModeButtonMapping row;
      row.mode = mode;
      row.highlightBG = Child("Highlight" + std::to_string(static_cast<int>(mode)), false);
      menu->modes.push_back(std::move(row));
    }
    for (size_t i = 0; i < menu->modes.size(); ++i) menu->modes[i].onClickAction.AddListener([this, i] { tileRuns.push_back(static_cast<int>(i)); });

    BuildLevelPage();
    root->SetActive(true);
    t.Frames(frames);
  }

  // The career level page, switched off: its LevelSelect starts when the page is first shown.
  void BuildLevelPage() {
    GameObject* pageObj = Child("LevelPage", false);
    menu->LevelPageObj = pageObj;
    page = pageObj->AddComponent<LevelSelect>();
    page->mainmenuSR = menu;
    auto list = [&](const std::string& name, std::vector<Ref<GameObject>>& buttons,
                    std::vector<Ref<engine::Text>>& times) {
      GameObject* listObj = t.engine.CreateGameObject(name, &pageObj->transform());
      listObj->SetActive(false);
      for (int i = 0; i < kLevels; ++i) {
        GameObject* button = t.engine.CreateGameObject(name + std::to_string(i), &listObj->transform());
        // The locked look: lock marks 2 and 9 and the plain frame 10 on, everything else off.
        for (int c = 0; c < kButtonChildren; ++c)
          t.engine.CreateGameObject("c" + std::to_string(c), &button->transform())->SetActive(c == 2 || c == 9 || c == 10);
        buttons.push_back(button);
        times.push_back(t.engine.CreateGameObject("Time", &button->transform())->AddComponent<engine::Text>());
      }
      return listObj;
    };
    page->ArrivalLevel = list("Arrival", page->ArrivalLevels, page->ArrivalbestTime);
    page->CheckPointLevel = list("CheckPoint", page->CkPointLevels, page->CkPointTime);
    menu->arrivalobj = page->ArrivalLevel;
    menu->checkpointobj = page->CheckPointLevel;
    page->GiftPromptArriveMode = t.engine.CreateGameObject("GiftArrive", &pageObj->transform());
    page->GiftPromptCheckpointMode = t.engine.CreateGameObject("GiftCheckPoint", &pageObj->transform());
    page->GiftPromptArriveMode->SetActive(false);
    page->GiftPromptCheckpointMode->SetActive(false);
  }

  GameObject* Child(const std::string& name, bool active = true) {
    GameObject* o = t.engine.CreateGameObject(name, &root->transform());
    o->SetActive(active);
    return o;
  }

  // Switches every panel the back key looks at off, so a case opens only its own.
  void CloseAllPanels() {
    for (auto* p : {&menu->MainMenuObj, &menu->CarrierMode, &menu->ModeMenuObj, &menu->DinoMenuObj,
                    &menu->SelectionMenuObj, &menu->LevelPageObj, &menu->InfomenuObj, &menu->CashStoreObj,
                    &menu->SettingMenuObj, &menu->ExitMenuObj, &menu->gdprObj, &menu->DinoModeSelectLevelObj})
      (*p)->SetActive(false);
  }

  void PressBack() {
    engine::InputFeed::PressKey(engine::KeyCode::Escape);
    t.Frames(3);
  }

  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name; }
  // The scene a started load ends in; "" when none comes within `seconds`.
  std::string SceneAfterLoad(float seconds = 5) {
    bool came = t.RunUntil([] { return ActiveScene() != "Test"; }, static_cast<int>(seconds * 60));
    return came ? ActiveScene() : "";
  }

  static bool ChildShown(const Ref<GameObject>& button, int index) {
    return button->transform().GetChild(index)->gameObject().activeSelf();
  }

  testing_support::TestEngine t;
  fs::path assets;
  GameObject* services = nullptr;
  GameObject* root = nullptr;
  Orbelt::Bridge::BridgeController* facade = nullptr;
  FakeMediation* mediation = nullptr;
  FakeNativeAds* nativeAds = nullptr;
  FakeTutorial* tutorial = nullptr;
  MainMenu* menu = nullptr;
  LevelSelect* page = nullptr;
  SceneLoader* loader = nullptr;
  UnLockModeChecker* checker = nullptr;
  engine::Text* noticeText = nullptr;
  FakeDispatcher* dispatcher = nullptr;
  FakeDinoPage* dinoPage = nullptr;
  FakeGarage* garage = nullptr;
  engine::AudioSource* music = nullptr;
  std::vector<int> tileRuns;
};

}  // namespace home_test
