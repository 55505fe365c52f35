// The splash, the loading screen with tips and the in-game ad-slot hooks, plus the camera's
// screen-point ray that the 3D ad slots are tapped through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/menus/AdSlot3dClickSR.h"
#include "game/menus/InGameAdsShow.h"
#include "game/menus/LoadingTips.h"
#include "game/menus/MenuTypes.h"
#include "game/menus/RegisterMyGameObj.h"
#include "game/menus/RewardedAdController.h"
#include "game/menus/StartPromp.h"

namespace leftovers_test {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Prefs;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

// The prompt sits on an object of its own, so its countdown and its handlers do not depend on the
// splash object that it takes away.
constexpr const char* kSplashScene = R"({"objects": [
  {"name": "Splash", "id": 1},
  {"name": "Prompt", "components": [{"type": "StartPromp", "splashScreen": {"ref": 1}}]}]})";

// Gives each test a small assets folder with four scenes and an engine that can be rebuilt in the
// middle of a test. Tests about state that lasts for a run call NewRun to get rid of it.
class Leftovers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    assets = fs::temp_directory_path() / ("leftovers_test_" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would otherwise mix its scenes with
    // these.
    fs::remove_all(assets);
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / "build.json") << R"(["Boot", "Home", "Play2", "Splash"])";
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before NewRun reads the list.
    for (const char* scene : {"Boot", "Home", "Play2"})
      std::ofstream(assets / "scenes" / (std::string(scene) + ".json"))
          << R"({"objects": [{"name": ")" << scene << R"(Marker"}]})";
    std::ofstream(assets / "scenes" / "Splash.json") << kSplashScene;
    // Comes last because it loads the build list written above.
    NewRun();
  }
  void TearDown() override {
    // The engine goes first: components destroyed with it can still write preferences, as
    // StartPromp does with "Splashads", and DeleteAll must come after that.
    t.reset();
    Prefs::DeleteAll();
    fs::remove_all(assets);
  }

  // A fresh engine stands for a new app run.
  void NewRun() {
    t.reset();
    t.emplace();
    // Cleared after the old engine is gone, so that nothing written while its objects were
    // destroyed reaches the new run.
    Prefs::DeleteAll();
    engine::Time::SetTimeScale(1);
    // Scene files look their types up by name, so the registrations must be done before the first
    // load. The registry is filled again for each new engine.
    engine::RegisterUiComponents();
    engine::RegisterPhysicsComponents();
    RegisterMenuComponents();
    // The build list is read from under this root, so the order of this line and the next matters.
    engine::SceneManager::SetAssetsRoot(assets);
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
  }

  GameObject* Make(const std::string& name) { return t->engine.CreateGameObject(name); }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name; }
  static GameObject* Splash() { return GameObject::Find("Splash"); }

  // Optional, so that NewRun can destroy the engine and construct another within one test.
  std::optional<testing_support::TestEngine> t;
  fs::path assets;
};

// ---------------------------------------------------------------- splash

TEST_F(Leftovers, SplashShowsForTenSecondsAtTheFirstLoadOfARunOnly) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Splash"));
  t->Frames(1);
  ASSERT_NE(Splash(), nullptr);
  // 9.8 s lies just before the ten-second limit, and the later 0.4 s brings the total to 10.2 s,
  // just past it.
  t->Seconds(9.8f);
  EXPECT_NE(Splash(), nullptr) << "still up before 10 s";
  EXPECT_FALSE(Prefs::HasKey("Splashads"));
  t->Seconds(0.4f);
  EXPECT_EQ(Splash(), nullptr);
  EXPECT_TRUE(StartPromp::startup);
  EXPECT_EQ(Prefs::GetInt("Splashads", -1), 1);

  // This load is deferred, unlike LoadSceneNow, so two frames pass for the switch and the start of
  // the new component. In the switch the old component overwrites the 1 with 0, and the new one
  // finds startup set and hides the splash.
  engine::SceneManager::LoadScene("Splash");
  t->Frames(2);
  EXPECT_EQ(Prefs::GetInt("Splashads", -1), 0) << "the old splash component was destroyed";
  EXPECT_EQ(Splash(), nullptr) << "hidden at once on a reload in the same run";
  // Longer than the full ten seconds, so a countdown started by the reload would have written 1 by
  // now.
  t->Seconds(11);
  EXPECT_EQ(Prefs::GetInt("Splashads", -1), 0) << "a reload never runs the splash out again";

  NewRun();
  EXPECT_FALSE(StartPromp::startup);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Splash"));
  t->Frames(1);
  EXPECT_NE(Splash(), nullptr) << "a new run shows it again";
}

TEST_F(Leftovers, SplashButtonsBeforeTheEndLeaveItOnScreenAndWriteNothing) {
  for (const char* button : {"Nothanks", "Yes_sure"}) {
    SCOPED_TRACE(button);
    // The first button leaves startup set for the rest of the run, which would hide the splash at
    // once in the second pass.
    NewRun();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Splash"));
    t->Seconds(2);
    // Sent by method name, the way a scene file's button would reach the handler.
    GameObject::Find("Prompt")->SendMessage(button);
    EXPECT_TRUE(StartPromp::startup);
    // 2 + 10 = 12 s is past the limit, so a splash still on screen means that the button ended the
    // countdown instead of shortening it.
    t->Seconds(10);
    EXPECT_NE(Splash(), nullptr);
    EXPECT_FALSE(Prefs::HasKey("Splashads"));
  }
}

TEST_F(Leftovers, SplashWithoutItsObjectLogsOnceAndStillCountsDown) {
  auto* prompt = Make("Prompt")->AddComponent<StartPromp>();
  // Eleven seconds cover many frames and the end of the countdown, so a count of one shows that
  // the error is not repeated by later steps.
  t->Seconds(11);
  EXPECT_EQ(engine::Log::Count("splashScreen is not set"), 1u);
  EXPECT_TRUE(StartPromp::startup);
  EXPECT_EQ(Prefs::GetInt("Splashads", -1), 1);
  (void)prompt;
}

// ---------------------------------------------------------------- loading screen

struct LoadingScreen {
  // The menu and the tips component belong to the scene and go with it at the switch; read them
  // before that. The fill and the tip survive.
  GameObject* menu = nullptr;
  engine::Image* fill = nullptr;
  engine::Text* tip = nullptr;
  LoadingTips* tips = nullptr;
};

class LoadingTipsTest : public Leftovers {
 protected:
  // The fill and the tip are kept across loads so that they can be read after the switch.
  LoadingScreen Build(std::vector<std::string> tipTexts) {
    LoadingScreen s;
    GameObject* ui = Make("LoadingUI");
    // Keeping the parent keeps its children, which is why the fill and the tip are put under it
    // below.
    t->engine.DontDestroyOnLoad(ui);
    s.fill = Make("Fill")->AddComponent<engine::Image>();
    s.fill->transform().SetParent(&ui->transform());
    // A value that the component must overwrite: the 0 read after the first frame cannot be left
    // over from building.
    s.fill->fillAmount = 0.5f;
    s.tip = Make("Tip")->AddComponent<engine::Text>();
    s.tip->transform().SetParent(&ui->transform());
    s.menu = Make("LoadingMenu");
    // Hidden, so that a visible menu later shows that the component opened it.
    s.menu->SetActive(false);
    GameObject* host = Make("Loader");
    // The host stays inactive while the fields are filled, so the component cannot start with an
    // empty tip list or missing labels. Activating it at the end is what sets it going.
    host->SetActive(false);
    s.tips = host->AddComponent<LoadingTips>();
    s.tips->LoadingMenuObj = s.menu;
    s.tips->fillImage = s.fill;
    s.tips->loadingrandomTXT = s.tip;
    s.tips->randomtxtvales = std::move(tipTexts);
    host->SetActive(true);
    return s;
  }
};

TEST_F(LoadingTipsTest, FillFollowsTheLoadOfHomeUntilHomeReplacesTheScene) {
  LoadingScreen s = Build({"first", "second"});
  t->Frames(1);
  EXPECT_TRUE(s.menu->activeSelf());
  EXPECT_FLOAT_EQ(s.fill->fillAmount, 0.0f);
  EXPECT_EQ(s.tip->text, "first");
  // Checked while the old scene still lives, since the component holding the handle is gone after
  // the next frame.
  ASSERT_TRUE(s.tips->ao);
  EXPECT_TRUE(s.tips->ao->allowSceneActivation);
  t->Frames(1);
  EXPECT_EQ(ActiveScene(), "Home");
  // An async load reports at most 0.9 until its scene is activated. The switch follows in the same
  // frame, so 0.9 is the last value that the fill receives.
  EXPECT_FLOAT_EQ(s.fill->fillAmount, 0.9f) << "the last progress seen before the switch";
}

TEST_F(LoadingTipsTest, TipMovesOnEachSecondAndStaysOnTheLast) {
  const std::vector<std::string> all = {"a", "b", "c", "d"};
  for (size_t count : {1u, 2u, 4u}) {
    SCOPED_TRACE(count);
    // A held load would block later ones, so each pass needs an engine without the previous pass's
    // queue.
    NewRun();
    // A held load ahead of ours keeps the loading screen up for as long as the test needs.
    auto held = engine::SceneManager::LoadSceneAsync("Play2");
    // Loads are served in order, so the load of Home that the tips component requests waits behind
    // this one and the scene does not change.
    held->allowSceneActivation = false;
    LoadingScreen s = Build({all.begin(), all.begin() + static_cast<long>(count)});
    t->Seconds(0.5f);  // read between the changes: the label follows the index a frame later
    for (int second = 0; second <= 5; ++second) {
      // The index grows by one each second and stops at the last tip. With two tips the six
      // readings are 0, 1, 1, 1, 1, 1; with four they are 0, 1, 2, 3, 3, 3.
      size_t expected = std::min<size_t>(static_cast<size_t>(second), count - 1);
      EXPECT_EQ(s.tip->text, all[expected]) << "at " << second << " s";
      EXPECT_EQ(s.tips->index, static_cast<int>(expected));
      t->Seconds(1);
    }
  }
}

TEST_F(LoadingTipsTest, NoTipsLogsOneErrorAndStillLoads) {
  // An empty list must not stop the load: the label stays blank and Home still replaces the scene.
  LoadingScreen s = Build({});
  t->Seconds(2);
  EXPECT_EQ(engine::Log::Count("randomtxtvales has no tips"), 1u);
  EXPECT_EQ(ActiveScene(), "Home");
  EXPECT_EQ(s.tip->text, "");
}

// ---------------------------------------------------------------- in-game ad hooks

TEST_F(Leftovers, MoveToNextSceneLeavesOnlyTheLoadingScene) {
  struct Case {
    const char* from;
    const char* after;
  };
  // From "Boot" the call moves on to Home; from a play scene or from Home itself the active scene
  // stays the same, so the hook can be called anywhere in these scenes.
  for (Case c : {Case{"Boot", "Home"}, Case{"Play2", "Play2"}, Case{"Home", "Home"}}) {
    SCOPED_TRACE(c.from);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(c.from));
    InGameAdsShow::moveToNextScene();
    t->Frames(1);
    EXPECT_EQ(ActiveScene(), c.after);
  }
}

TEST_F(Leftovers, BannersNeedTheRewardDispatcher) {
  auto* ads = Make("Ads")->AddComponent<InGameAdsShow>();
  ads->ShowGarageBanner();
  EXPECT_EQ(engine::Log::Count("there is no RewardedAdController"), 1u);
  // Drops the first message, so that the last check sees just the calls made with a controller
  // present.
  engine::Log::ClearCaptured();
  // No frame runs before the banners are asked for, so the controller must be reachable from the
  // moment it is added.
  Make("Rewards")->AddComponent<RewardedAdController>();
  ads->ShowGarageBanner();
  ads->ShowGamePlayBanner();
  EXPECT_FALSE(engine::Log::Contains("there is no RewardedAdController"));
}

TEST_F(Leftovers, RefreshRoutineWaitsItsDelayThenLogsEverySeventySeconds) {
  auto* ads = Make("Ads")->AddComponent<InGameAdsShow>();
  ads->RefreshInGameAds();
  t->Seconds(5);
  EXPECT_FALSE(engine::Log::Contains("In-game ads refreshed")) << "RefreshInGameAds starts nothing";
  // The routine has to be started by hand. From here the checks fall at 0.5, 1.5, 70.5 and 71.5 s:
  // the first log comes between the first two, and the second about seventy seconds after it,
  // between the last two.
  ads->StartCoroutine(ads->RefreshRepeatInGameAds());
  t->Seconds(0.5f);
  EXPECT_EQ(engine::Log::Count("In-game ads refreshed"), 0u);
  t->Seconds(1);
  EXPECT_EQ(engine::Log::Count("In-game ads refreshed"), 1u);
  t->Seconds(69);
  EXPECT_EQ(engine::Log::Count("In-game ads refreshed"), 1u);
  t->Seconds(1);
  EXPECT_EQ(engine::Log::Count("In-game ads refreshed"), 2u);
}

// ---------------------------------------------------------------- camera ray

TEST_F(Leftovers, ScreenPointToRayRunsBackThroughTheSameViewportPoint) {
  // A fixed size makes the expected viewport point a plain division: pixel (100, 500) becomes
  // 0.125 across and about 0.833 up.
  engine::Screen::SetResolution(800, 600);
  struct Case {
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    Vec2 screen;
  };
  // The rows cover the screen centre, off-centre points, a point at the edge, and cameras that are
  // moved, turned and rolled, for both projections. An axis or sign mistake that cancels at the
  // centre shows in the others.
  const Case cases[] = {
      {false, {0, 0, 0}, {0, 0, 0}, {400, 300}},
      {false, {1, 2, 3}, {20, 45, 0}, {100, 500}},
      {false, {0, 5, -10}, {10, -30, 5}, {799, 1}},
      {true, {0, 0, 0}, {0, 0, 0}, {200, 450}},
      {true, {3, 1, -2}, {0, 90, 0}, {650, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ortho " << c.orthographic << " at " << c.screen.x << "," << c.screen.y);
    GameObject* o = Make("Cam");
    o->transform().SetPosition(c.position);
    o->transform().SetRotation(engine::Quat::Euler(c.euler));
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographic = c.orthographic;
    engine::Ray ray = cam->ScreenPointToRay(c.screen);
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    // The z of a viewport point is its distance in front of the camera, so the ray's origin can be
    // compared with nearClipPlane directly.
    Vec3 near = cam->WorldToViewportPoint(ray.origin);
    EXPECT_NEAR(near.z, cam->nearClipPlane, 1e-4f) << "starts on the near plane";
    // A correct ray projects to one viewport point along its whole length. Several distances catch
    // a direction that is slightly off, which the origin alone would not show.
    for (float along : {0.0f, 7.0f, 50.0f}) {
      Vec3 v = cam->WorldToViewportPoint(ray.origin + ray.direction * along);
      EXPECT_NEAR(v.x, c.screen.x / 800, 1e-4f) << along;
      EXPECT_NEAR(v.y, c.screen.y / 600, 1e-4f) << along;
    }
    // Removed before the next pass, so that the cases do not pile up cameras in the scene.
    engine::DestroyImmediate(o);
  }
}

// ---------------------------------------------------------------- 3D ad slots

class CountingSlot : public RegisterMy3DGameObj {
 public:
  // Counts the calls, so that a slot opened twice by one tap fails as well as a slot not opened.
  int shown = 0;
  void ShowFloatAd() override { ++shown; }
};

TEST_F(Leftovers, ATapOpensTheSlotOfTheHitObjectsName) {
  engine::Screen::SetResolution(800, 600);
  GameObject* camObj = Make("AdCamera");
  // The click component looks for its camera itself; the check of cam after the first frame
  // confirms that it found this one.
  camObj->AddComponent<engine::Camera>();
  auto* clicks = camObj->AddComponent<AdSlot3dClickSR>();
  std::vector<CountingSlot*> slots;
  for (int i = 0; i < 5; ++i) slots.push_back(Make("Slot" + std::to_string(i))->AddComponent<CountingSlot>());
  // The fields are assigned in index order, which lets the table below name a slot by its number.
  clicks->inGameAdsObj = slots[0];
  clicks->inGameAdsObjad = slots[1];
  clicks->inGameAdsObjad1 = slots[2];
  clicks->inGameAdsObjad2 = slots[3];
  clicks->inGameAdsObjad3 = slots[4];
  t->Frames(1);
  ASSERT_TRUE(clicks->cam);

  // A tap takes two frames, one with the button down and one with it up. Without the release the
  // next tap would not be a new press.
  auto tap = [&](Vec2 at) {
    engine::InputFeed::MouseMove(at);
    engine::InputFeed::MouseButton(0, true);
    t->Frames(1);
    engine::InputFeed::MouseButton(0, false);
    t->Frames(1);
  };
  struct Case {
    const char* name;
    int slot;  // -1: none
  };
  // Both garage names share slot 0. The names must match exactly: "Ad" differs from "ad" by case,
  // and "ad4" has no slot although it looks like the next in the row.
  for (Case c : {Case{"citygarage", 0}, Case{"offroadgarage", 0}, Case{"ad", 1}, Case{"ad1", 2}, Case{"ad2", 3},
                 Case{"ad3", 4}, Case{"ad4", -1}, Case{"Ad", -1}, Case{"billboard", -1}}) {
    SCOPED_TRACE(c.name);
    GameObject* board = Make(c.name);
    // Straight ahead of the camera at the origin. Pixel (400, 300) is the centre of the 800 by 600
    // screen, so the first tap's ray runs through the middle of the board.
    board->transform().SetPosition({0, 0, 10});
    board->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.2f};
    t->Frames(1);
    tap({400, 300});
    // A tap into empty space must add nothing; the expected count stays at the one from the hit.
    tap({5, 5});  // misses the board
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(slots[static_cast<size_t>(i)]->shown, i == c.slot ? 1 : 0) << "slot " << i;
      slots[static_cast<size_t>(i)]->shown = 0;
    }
    // Destroyed at once, because a board still standing at the same place would take the next
    // case's tap.
    engine::DestroyImmediate(board);
  }

  // A known name whose slot is not set does nothing.
  clicks->inGameAdsObjad = nullptr;
  GameObject* board = Make("ad");
  board->transform().SetPosition({0, 0, 10});
  board->AddComponent<engine::BoxCollider>();
  t->Frames(1);
  tap({400, 300});
  EXPECT_EQ(slots[1]->shown, 0);
}

// ---------------------------------------------------------------- UI ad slot

TEST_F(Leftovers, UiSlotShowsANewTextureOnlyWithASpriteAndSwitchesOffOtherwise) {
  struct Case {
    const char* label;
    std::string texture;
    std::string mySprite;
    // The button is optional on a slot. Without one the image alone must switch, and the call must
    // not fail.
    bool withButton;
    bool startOn;  // image enabled and button interactable before the call
    bool on;       // after
    std::string sprite;
  };
  const Case cases[] = {
      {"new texture with a sprite", "slot_tex", "old", true, false, true, "slot_tex"},
      {"new texture, no button", "slot_tex", "old", false, false, true, "slot_tex"},
      {"new texture without a sprite changes nothing", "slot_tex", "", true, false, false, "start"},
      {"the default texture switches off", "default_tex", "old", true, true, false, "start"},
      {"no texture switches off", "", "old", true, true, false, "start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject* o = Make("UiSlot");
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = "start";
    // The starting state is the opposite of the expected one wherever the call should switch
    // something, so a call that did nothing would be noticed.
    image->SetEnabled(c.startOn);
    engine::Button* button = c.withButton ? o->AddComponent<engine::Button>() : nullptr;
    if (button) button->SetInteractable(c.startOn);
    auto* slot = o->AddComponent<RegisterMyGameObj>();
    slot->defaultTexture = "default_tex";
    slot->mySprite = c.mySprite;
    slot->OnTextureLoaded("unit", c.texture, 0);
    EXPECT_EQ(image->enabled(), c.on);
    if (button) {
      EXPECT_EQ(button->interactable, c.on);
    }
    EXPECT_EQ(image->sprite, c.sprite);
    engine::DestroyImmediate(o);
  }

  // With no Image there is nothing to dress; the slot reports it once and returns.
  auto* bare = Make("Bare")->AddComponent<RegisterMyGameObj>();
  bare->OnTextureLoaded("unit", "slot_tex", 0);
  EXPECT_EQ(engine::Log::Count("the object has no Image"), 1u);
}

}  // namespace
}  // namespace leftovers_test
