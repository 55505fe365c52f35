// UIConnectionError: the dialog follows the connectivity manager's reports and pauses play only
// while it is up, and only when the facade requires a connection.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/services/BridgeController.h"
#include "game/services/ConnectInternetManager.h"
#include "game/shared/UIConnectionError.h"

using engine::Time;
using Quorvyn::ConnectInternetManager;

namespace {

// Counts how often the panel is shown.
class ShowCounter : public engine::Component {
 public:
  int shown = 0;
  void OnEnable() override { ++shown; }
};

// Builds the dialog by hand, with the component on the root and the panel as its child, so hiding
// the panel does not switch off the component that has to show it again. The manager is created
// separately by StartManager, which lets a test choose when it appears and what it first sees.
class ConnectionErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::DeleteAll();
    auto* root = t.engine.CreateGameObject("ConnectionError");
    panel = t.engine.CreateGameObject("pnlConnectionError", &root->transform());
    counter = panel->AddComponent<ShowCounter>();
    panel->SetActive(false);
    // The panel was active when the counter was added, so OnEnable may already have run. From here
    // only showings by the dialog count.
    counter->shown = 0;
    box = t.engine.CreateGameObject("Dialog", &panel->transform());
    ui = root->AddComponent<UIConnectionError>();
    ui->pnlConnectionError = panel;
    ui->dialog = &box->transform();
  }
  void TearDown() override {
    // The time scale is global, and several tests end while paused. Without this the next test
    // would start with a stopped clock.
    Time::SetTimeScale(1);
    engine::Prefs::DeleteAll();
  }
  // The manager reports after its first test, 1 s after it is created.
  void StartManager(engine::NetworkReachability r) {
    // Set before the manager exists, so that its first test already sees this state.
    engine::Application::SetInternetReachability(r);
    manager = t.engine.CreateGameObject("Connectivity")->AddComponent<ConnectInternetManager>();
    t.Frames(2);
  }
  // Reachability must change before Check, since that is the state being tested. Waiting for the
  // test to end means the dialog has had its report when this returns.
  void Report(bool online) {
    engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                        : engine::NetworkReachability::NotReachable);
    manager->Check();
    FinishTest();
  }
  // The online test answers on a later frame.
  void FinishTest() { t.RunUntil([this] { return !manager->isTesting(); }, 10); }

  testing_support::TestEngine t;
  // The engine owns these objects. The pointers are plain references and dangle once their object
  // is destroyed.
  engine::GameObject* panel = nullptr;
  engine::GameObject* box = nullptr;
  ShowCounter* counter = nullptr;
  UIConnectionError* ui = nullptr;
  ConnectInternetManager* manager = nullptr;
};

TEST_F(ConnectionErrorTest, OfflineReportShowsThePanelAndPausesOnlineHidesAndResumes) {
  StartManager(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Report(false);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  Report(true);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ConnectionErrorTest, WaitsForTheManagerBeforeListening) {
  // These frames run with no manager in the scene. The dialog has to keep looking, not give up
  // after its first try.
  t.Frames(30);
  StartManager(engine::NetworkReachability::NotReachable);
  t.Seconds(1.5f);  // the first test 1 s after creation, then ten failing look-ups
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(ConnectionErrorTest, TwoDisconnectsShowThePanelOncePunchTwiceAndLeaveTheScaleAsItWas) {
  StartManager(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The count is compared with this baseline, so tweens that already run for other reasons do not
  // matter.
  int before = engine::Tweens::ActiveCount();
  Report(false);
  EXPECT_EQ(engine::Tweens::ActiveCount(), before + 1);
  t.Frames(2);
  // The time scale is 0 by now, so a punch driven by scaled time would leave the box at exactly 1.
  EXPECT_NE(box->transform().localScale().x, 1.0f) << "the punch runs while the game is paused";
  Report(false);
  // The panel is already active at the second report, so OnEnable does not run again.
  EXPECT_EQ(counter->shown, 1);
  EXPECT_EQ(engine::Tweens::ActiveCount(), before + 1) << "the first punch ended, the second runs";
  t.Seconds(0.5f);
  // A second punch that took the half-way scale of the first as its resting size would settle away
  // from 1.
  EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(box->transform().localScale().y, 1.0f);
}

TEST_F(ConnectionErrorTest, PausedGameStaysPausedWhenTheDialogWasNotShowing) {
  StartManager(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Time::SetTimeScale(0);  // another screen's pause
  // An online report with no dialog up must leave the time scale alone; setting it to 1 here would
  // end a pause the dialog did not start.
  Report(true);
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(ConnectionErrorTest, PauseFromAnotherScreenOutlivesTheDialog) {
  StartManager(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Time::SetTimeScale(0);
  // The scale is already 0 when the dialog opens, so closing it must lead back to 0 and not to a
  // fixed 1.
  Report(false);
  Report(true);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(ConnectionErrorTest, NothingHappensOfflineWhenTheFacadeDoesNotRequireAConnection) {
  Orbelt::Bridge::BridgeController::SetInternetRequire(false);
  StartManager(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // With no connection required, an offline report must not even start the punch, hence the tween
  // count beside the panel and the time scale.
  int before = engine::Tweens::ActiveCount();
  Report(false);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(engine::Tweens::ActiveCount(), before);
}

TEST_F(ConnectionErrorTest, TryAgainAsksTheManagerForANewCheck) {
  StartManager(engine::NetworkReachability::NotReachable);
  t.Seconds(1.5f);  // the first test 1 s after creation, then ten failing look-ups
  ASSERT_TRUE(panel->activeSelf());
  // The new state has no effect on the panel until a check runs. If the button started none,
  // FinishTest would find no test in progress and the panel would still be up.
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ui->OnClickButtonTryAgain();
  FinishTest();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ConnectionErrorTest, DialogSurvivesASceneSwitch) {
  StartManager(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // Loading another scene must spare both the dialog and the manager: the report below goes
  // through the old manager pointer to the old panel.
  ASSERT_NE(t.LoadSceneText(R"({"objects": [{"name": "Other"}]})"), nullptr);
  Report(false);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(ConnectionErrorTest, DestroyedDialogLeavesTheManagerReportingSafely) {
  StartManager(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The panel and the box are children of this object and go with it, so ui, panel, box and
  // counter must not be used afterwards. The time scale is what remains to check: still 1, so the
  // offline report paused nothing.
  engine::DestroyImmediate(&ui->gameObject());
  Report(false);
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
