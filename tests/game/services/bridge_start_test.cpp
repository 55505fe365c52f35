// The facade's creation and start: the one instance, the app-start count, the camera aspect,
// the time stamps and the first-touch test for the device-test mode.
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BridgeController.h"
#include "game/services/FPSDisplay.h"
#include "game/services/MediationManager.h"
#include "game/services/ServiceTypes.h"
#include <gtest/gtest.h>

namespace {

using engine::Prefs;
using engine::Vec2;
using Orbelt::Bridge::BridgeController;

// The engine is built before SetUp runs, and the preferences are emptied before and after each
// test, so every start counter begins at zero. No facade is made here: a test prepares resolution,
// preferences or extra objects first and then calls MakeFacade.
class FacadeStart : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    RegisterServiceComponents();
    // The reader hands out a copy of the vector at each call, so a test moves its fingers by
    // assigning touches between frames. Empty means no finger is down.
    BridgeController::SetTouchReader([this] { return touches; });
  }
  void TearDown() override { Prefs::DeleteAll(); }

  BridgeController* MakeFacade(const char* name = "Bridge") {
    return t.engine.CreateGameObject(name)->AddComponent<BridgeController>();
  }

  testing_support::TestEngine t;
  std::vector<Vec2> touches;
};

TEST_F(FacadeStart, FirstInstanceIsKeptAndADuplicateDestroysItself) {
  BridgeController* first = MakeFacade("First");
  BridgeController* second = MakeFacade("Second");
  // Taken while the duplicate is still alive, because the raw pointer must not be followed after
  // the next frame. The Ref turns false once the object is destroyed.
  engine::Ref<engine::GameObject> secondObject(&second->gameObject());
  EXPECT_EQ(BridgeController::instance.get(), first);
  t.Frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(BridgeController::instance.get(), first);
  EXPECT_EQ(Prefs::GetInt("Amount_Open"), 1);  // the duplicate never started
  // The surviving object has moved to the engine's kept scene, which is what lets it outlive a
  // scene switch.
  EXPECT_TRUE(first->gameObject().scene() == t.engine.keptScene());
}

TEST_F(FacadeStart, SurvivesASceneSwitch) {
  BridgeController* facade = MakeFacade();
  t.Frames(1);
  ASSERT_TRUE(t.LoadSceneText(R"({"objects": [{"name": "Other"}]})", "Home"));
  EXPECT_EQ(BridgeController::instance.get(), facade);
}

TEST_F(FacadeStart, CountsAppStartsAndStampsTimes) {
  // A count left by earlier runs: start must add one to it, 4 to 5, rather than begin again at 1.
  Prefs::SetInt("Amount_Open", 4);
  // Frames before the facade exists let the game clock advance, so the stamps below cannot match
  // merely by being zero.
  t.Frames(3);
  BridgeController* facade = MakeFacade();
  t.Frames(1);
  // The facade starts inside the single frame above and the clock stands still until the next one,
  // so the stamps can be compared exactly.
  float startedAt = engine::Time::time();
  EXPECT_EQ(facade->amountOpen, 5);
  EXPECT_EQ(Prefs::GetInt("Amount_Open"), 5);
  EXPECT_EQ(facade->lastTimeShowAd, startedAt);
  EXPECT_EQ(facade->lastTimeShowAdIngame, startedAt);
  EXPECT_EQ(facade->lastTimeShowNativeOverlay, startedAt);
  EXPECT_FALSE(Prefs::HasKey("CameraAspectGame"));  // no camera
}

TEST_F(FacadeStart, StoresTheCameraAspect) {
  engine::Screen::SetResolution(1920, 1080);
  BridgeController* facade = MakeFacade();
  // The camera is assigned after creation but before the first frame, in time for the start that
  // reads it.
  facade->cam = t.engine.CreateGameObject("Main Camera");
  t.Frames(1);
  EXPECT_FLOAT_EQ(BridgeController::CameraAspectGame(), 1920.0f / 1080.0f);
  // 1920 / 1080 prints as 1.7777778. The whole line has to match, including its leading space and
  // the Error level.
  bool logged = false;
  for (const auto& line : engine::Log::Captured())
    logged |= line.level == engine::LogLevel::Error && line.text == " aspect : 1.7777778";
  EXPECT_TRUE(logged);
}

struct TouchCase {
  const char* name;
  std::vector<Vec2> firstTouch;
  bool deviceTest;
};

TEST_F(FacadeStart, FirstTouchDecidesTheDeviceTestMode) {
  engine::Screen::SetResolution(1080, 1920);  // half height 960
  // Exactly three fingers must lie above the middle; those below are not counted. Three up and one
  // down passes, four up fails. The comparison is strict: a finger at y = 960 is not above, which
  // leaves two.
  const TouchCase cases[] = {
      {"three fingers up", {{100, 1500}, {500, 1600}, {900, 1000}}, true},
      {"three up and one down", {{100, 1500}, {500, 1600}, {900, 1000}, {500, 100}}, true},
      {"one exactly at the middle", {{100, 1500}, {500, 1600}, {900, 960}}, false},
      {"two fingers up", {{100, 1500}, {500, 1600}}, false},
      {"four fingers up", {{100, 1500}, {500, 1600}, {900, 1000}, {300, 1900}}, false},
      {"three fingers down", {{100, 10}, {500, 20}, {900, 30}}, false},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine run;  // a fresh run per case
    engine::Screen::SetResolution(1080, 1920);
    Prefs::DeleteAll();
    std::vector<Vec2> fingers;
    // Replaces the fixture's reader with one that sees this pass's own vector, and does so before
    // the facade runs a frame.
    BridgeController::SetTouchReader([&] { return fingers; });
    BridgeController* facade = run.engine.CreateGameObject("Bridge")->AddComponent<BridgeController>();
    run.Frames(3);
    EXPECT_FALSE(Prefs::HasKey("IsDeviceTest"));  // still waiting for a finger
    fingers = c.firstTouch;
    run.Frames(2);
    // The default of -1 keeps "never decided" apart from a stored 0.
    EXPECT_EQ(Prefs::GetInt("IsDeviceTest", -1), c.deviceTest ? 1 : 0);
    FPSDisplay* fps = facade->GetComponent<FPSDisplay>();
    // A missing overlay and a disabled one both count as off.
    EXPECT_EQ(fps != nullptr && fps->enabled(), c.deviceTest);
  }
}

TEST_F(FacadeStart, OnlyTheFirstTouchCounts) {
  engine::Screen::SetResolution(1080, 1920);
  BridgeController* facade = MakeFacade();
  t.Frames(1);
  // One finger settles the question as 0, so the valid three-finger touch that follows must change
  // nothing.
  touches = {{500, 1500}};
  t.Frames(1);
  touches = {{100, 1500}, {500, 1600}, {900, 1000}};
  t.Frames(5);
  EXPECT_EQ(Prefs::GetInt("IsDeviceTest", -1), 0);
  EXPECT_EQ(facade->GetComponent<FPSDisplay>(), nullptr);
}

TEST_F(FacadeStart, ChangeTestModeTogglesTheOverlay) {
  BridgeController* facade = MakeFacade();
  // Fixes the starting value, so the three toggles give on, off, on. The first adds the overlay,
  // the second only disables it and the third enables the same component, which is why one is left
  // at the end.
  BridgeController::SetIsDeviceTest(false);
  facade->ChangeTestMode();
  ASSERT_NE(facade->GetComponent<FPSDisplay>(), nullptr);
  EXPECT_TRUE(BridgeController::IsDeviceTest());
  facade->ChangeTestMode();
  EXPECT_FALSE(BridgeController::IsDeviceTest());
  EXPECT_FALSE(facade->GetComponent<FPSDisplay>()->enabled());
  facade->ChangeTestMode();
  EXPECT_TRUE(facade->GetComponent<FPSDisplay>()->enabled());
  EXPECT_EQ(facade->GetComponents<FPSDisplay>().size(), 1u);
}

TEST_F(FacadeStart, FrameTimeOverlay) {
  FPSDisplay* fps = t.engine.CreateGameObject("Fps")->AddComponent<FPSDisplay>();
  EXPECT_EQ(fps->Text(), "0.0 ms (0 fps)");
  // 200 frames of 20 ms are 4 s of game time, and 1 / 0.02 gives the 50 fps shown. The target of
  // 60 is a request to the platform and does not affect the simulated step.
  t.Frames(200, 1.0f / 50.0f);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(fps->Text(), "20.0 ms (50 fps)");
}

TEST_F(FacadeStart, TheDeviceTestModeDrawsTheFrameTimeOnScreen) {
  BridgeController* facade = MakeFacade();
  BridgeController::SetIsDeviceTest(false);
  facade->ChangeTestMode();
  // A paused game (an ad up) still draws its frames: the label measures them.
  engine::Time::SetTimeScale(0);
  t.Frames(200, 1.0f / 50.0f);
  FPSDisplay* fps = facade->GetComponent<FPSDisplay>();
  ASSERT_NE(fps->label(), nullptr);
  engine::Text* label = fps->label();
  EXPECT_TRUE(label->gameObject().activeInHierarchy());
  EXPECT_EQ(label->text, "20.0 ms (50 fps)");
  EXPECT_TRUE(label->color.r == 1 && label->color.g == 0 && label->color.b == 0 && label->color.a == 1);
  EXPECT_EQ(label->alignment, engine::TextAnchor::UpperLeft);
  int h = engine::Screen::height();
  EXPECT_EQ(label->fontSize, h * 4 / 100);
  auto* rect = label->gameObject().GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->anchoredPosition.y, -static_cast<float>(h - 100));
  EXPECT_EQ(rect->sizeDelta.x, static_cast<float>(engine::Screen::width()));
  // Off again: nothing drawn.
  facade->ChangeTestMode();
  t.Frames(1);
  EXPECT_FALSE(label->gameObject().activeInHierarchy());
  engine::Time::SetTimeScale(1);
}

TEST_F(FacadeStart, SceneFileSetsTheReferencesByName) {
  // Each "ref" points to the "id" of the same number, on a component or an object. The camera, 10,
  // comes last in the list, so references can only be resolved once all the objects have been
  // read.
  const char* scene = R"({"objects": [
    {"name": "BridgeController", "components": [
      {"type": "BridgeController", "testGame": true, "AdsManager": {"ref": 2}, "DirectAds": {"ref": 3},
       "analytics": {"ref": 4}, "Communnity": {"ref": 5}, "SocialShare": {"ref": 6}, "cam": {"ref": 10}},
      {"type": "MediationManager", "id": 2},
      {"type": "MobileAdsController", "id": 3},
      {"type": "AnalyticsManager", "id": 4},
      {"type": "CommunityController", "id": 5},
      {"type": "SocialShareController", "id": 6},
      {"type": "InAppReviewManager"}]},
    {"name": "Native", "components": [{"type": "NativeInterAds"}]},
    {"name": "Connect Internet Manager", "components": [{"type": "ConnectInternetManager"}]},
    {"name": "Main Camera", "id": 10}
  ]})";
  ASSERT_NE(t.LoadSceneText(scene, "Loading"), nullptr);
  BridgeController* facade = BridgeController::instance.get();
  ASSERT_NE(facade, nullptr);
  EXPECT_TRUE(facade->testGame);
  EXPECT_EQ(facade->AdsManager.get(), facade->GetComponent<MediationManager>());
  EXPECT_NE(facade->DirectAds.get(), nullptr);
  EXPECT_EQ(facade->analytics.get(), facade->GetComponent<AnalyticsManager>());
  EXPECT_NE(facade->Communnity.get(), nullptr);
  EXPECT_NE(facade->SocialShare.get(), nullptr);
  EXPECT_EQ(facade->cam.get(), engine::GameObject::Find("Main Camera"));
}

}  // namespace
