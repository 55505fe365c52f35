// The start-up from the shipped loading scene to a small home scene: consent, the dependency
// check, the remote fetch and its activation, the bar, the splash interstitial, the hand-over
// and the banner; and how each start-up service's failure changes that.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/net/Network.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdScreen.h"
#include "engine/services/AppServices.h"
#include "engine/services/ConsentService.h"
#include "engine/services/EventLog.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/audio/AudioTypes.h"
#include "game/shared/SharedTypes.h"
#include "game/services/BridgeController.h"
#include "game/services/LoadingManager.h"
#include "game/services/MyTime.h"
#include "game/services/ServiceTypes.h"

namespace {

namespace fs = std::filesystem;
using Orbelt::Bridge::BridgeController;

// Loads the real loading scene from a temporary assets folder whose home scene is a single marker
// object, so a test can tell cheaply that the hand-over took place.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored settings outlive an engine, and the consent flag and start count are among them. They
    // are wiped here and again in TearDown so that each test is a first start.
    engine::Prefs::DeleteAll();
    // Components must be registered before the scene is loaded, because the scene file refers to
    // them by name.
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    RegisterServiceComponents();
    // The scene also holds the run's music and connection dialog.
    RegisterSharedComponents();
    // The process id keeps test processes running at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("startup_test_" + std::to_string(::getpid()));
    // Clears whatever an earlier process with the same id may have left behind.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    fs::copy_file(fs::path(GAME_ASSETS_DIR) / "scenes" / "Loading.json", root / "scenes" / "Loading.json");
    std::ofstream(root / "scenes" / "Home.json") << R"({"objects": [{"name": "HomeMarker"}]})";
    // The order matters: Loading is build index 0 and Home is index 1, the index the loader goes
    // to.
    std::ofstream(root / "scenes" / "build.json") << R"(["Loading", "Home"])";
    engine::SceneManager::SetAssetsRoot(root);
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    engine::Screen::SetSleepTimeout(-2);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The fetch brings values other than the settings' defaults, so a copy shows.
    engine::RemoteConfigService::SetServerValue("timeIntersitial", "7");
    engine::RemoteConfigService::SetServerValue("countShowAOA", "1");
    engine::RemoteConfigService::SetServerValue("timeNativeOverlay", "45");
  }
  void TearDown() override {
    fs::remove_all(root);
    engine::Prefs::DeleteAll();
  }

  // A failed assertion here leaves only this helper, not the test that called it.
  void Start() { ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loading")); }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name; }
  static bool AtHome() { return ActiveScene() == "Home"; }
  // Gives a marker text when the label is not found, as after the change of scene, so callers can
  // compare the result without a null check.
  static std::string Percent() {
    engine::GameObject* o = engine::FindByPath("Canvas/Progress");
    return o ? o->GetComponent<engine::Text>()->text : std::string("(gone)");
  }
  // Counts the analytics events sent under one name.
  static size_t Sent(const char* name) { return engine::EventLog::Find("event", name).size(); }

  testing_support::TestEngine t;
  fs::path root;
};

TEST_F(StartUp, FirstStartRunsEveryServiceAndHandsOverWithTheSplashAndTheBanner) {
  Start();
  t.Frames(1);
  EXPECT_EQ(Percent(), "0%");
  EXPECT_EQ(ActiveScene(), "Loading");

  bool saw99 = false, settingsCopiedBeforeActivation = false;
  // The limit turns a start-up that hangs into a failed assertion below instead of an endless
  // loop.
  for (int i = 0; i < 2000 && !AtHome(); ++i) {
    t.Frames(1);
    // The label disappears with the loading scene, so 99% has to be caught while stepping one
    // frame at a time.
    if (!AtHome() && Percent() == "99%") saw99 = true;
    // Catches a copy made too early: the fetch has reported success, the CanShowAdsIngame line has
    // not been logged, yet the interval already reads the server's 7. The flag must still be false
    // at the end.
    if (engine::Log::Contains("Fetch completed successfully!") && !engine::Log::Contains("CanShowAdsIngame") &&
        BridgeController::TimeIntersitial() == 7.0f)
      settingsCopiedBeforeActivation = true;
  }
  ASSERT_TRUE(AtHome());
  EXPECT_NE(engine::FindByPath("HomeMarker"), nullptr);
  EXPECT_TRUE(saw99);

  EXPECT_EQ(engine::Prefs::GetInt("googleconsent", 0), 1);
  // The start count was wiped in SetUp, so this start makes it 1, which meets the server's
  // countShowAOA of 1 and lets the splash interstitial show.
  EXPECT_EQ(engine::Prefs::GetInt("Amount_Open", 0), 1);
  EXPECT_EQ(Sent("app_open"), 1u);
  EXPECT_TRUE(engine::Log::Contains("isOnline: True"));
  EXPECT_TRUE(engine::Log::Contains("Active!"));
  auto splash = engine::EventLog::Find("event", "ad_inter_show");
  // Fatal because the next line indexes the first event.
  ASSERT_EQ(splash.size(), 1u);
  EXPECT_EQ(splash[0]["params"]["placement"], "inter_splash");

  // The facade outlives the loading scene, unlike the loading controller checked at the end of
  // this test.
  BridgeController* facade = BridgeController::instance.get();
  ASSERT_NE(facade, nullptr);
  EXPECT_TRUE(facade->isCheckAppServices);
  EXPECT_TRUE(facade->isLoadGameSuccess);
  EXPECT_TRUE(facade->IsBannerShowing);
  EXPECT_TRUE(engine::AdScreen::ViewShown(engine::AdKind::Banner));
  // The copy ran once the fetched values were active, not before.
  EXPECT_FALSE(settingsCopiedBeforeActivation);
  EXPECT_EQ(BridgeController::TimeIntersitial(), 7.0f);
  EXPECT_EQ(BridgeController::TimeNativeOverlay(), 45.0f);
  EXPECT_EQ(engine::ConsentService::formShows(), 1);
  EXPECT_EQ(LoadingManager::instance.get(), nullptr) << "the controller goes with its scene";
}

// One start-up with a single thing arranged differently. A row that does not reach home must end
// with the application quitting.
struct StartCase {
  const char* name;
  void (*arrange)();
  bool reachesHome, consentStored, splash, copied;
  const char* logged;  // a log line the case shows
  int consentUpdates;
};

// With the flag stored beforehand the consent service is not asked at all, hence the 0 updates in
// its row.
void ConsentPresent() { engine::Prefs::SetInt("googleconsent", 1); }
void ConsentUpdateFails() { engine::ConsentService::SetOutcome(engine::ConsentOutcome::UpdateError); }
void ConsentFormFails() { engine::ConsentService::SetOutcome(engine::ConsentOutcome::LoadError); }
// The form was shown but closed with an error: the start-up goes on, and the consent is not
// stored.
void ConsentDismissFails() { engine::ConsentService::SetOutcome(engine::ConsentOutcome::DismissError); }
void DependencyMissing() { engine::AppServices::SetDependencyStatus(engine::DependencyStatus::UnavailableMissing); }
void FetchThrottled() { engine::RemoteConfigService::SetFetchOutcome(engine::FetchOutcome::Throttled); }
void FetchFails() { engine::RemoteConfigService::SetFetchOutcome(engine::FetchOutcome::Error); }
void ActivationFails() { engine::RemoteConfigService::SetActivateFails(true); }
void SplashNotYet() { engine::RemoteConfigService::SetServerValue("countShowAOA", "3"); }
// Two starts are already on record, so this one becomes the third and meets the server's 3. The
// row above it has the same server value without the history; it stops at 1 and shows no splash.
void SplashOnThirdStart() {
  engine::RemoteConfigService::SetServerValue("countShowAOA", "3");
  engine::Prefs::SetInt("aoa_show", 3);
  engine::Prefs::SetInt("Amount_Open", 2);
}
void Offline() { engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable); }
// Offline where the game does not insist on a connection: the loading's own offline path, without the
// connection dialog (which holds the loading otherwise; see below).
void OfflineAllowed() {
  Offline();
  BridgeController::SetInternetRequire(false);
  // The server's value is changed along with the local one, so that the settings copied after the
  // fetch do not bring the requirement back.
  engine::RemoteConfigService::SetServerValue("internetRequire", "false");
}
// With neither network able to supply an interstitial, the wait for the splash ends by its time
// limit and the loading still reaches home.
void NoInterstitialAnywhere() {
  engine::AdNetwork::Set(engine::AdNetworkId::Mediation, engine::AdKind::Interstitial, engine::AdScript::None);
  engine::AdNetwork::Set(engine::AdNetworkId::MobileAds, engine::AdKind::Interstitial, engine::AdScript::None);
}
// Only the mediation is emptied, so the splash has to come from the other network, which reports
// it under an event name of its own.
void OnlyTheFallbackInterstitial() {
  engine::AdNetwork::Set(engine::AdNetworkId::Mediation, engine::AdKind::Interstitial, engine::AdScript::None);
}

TEST_F(StartUp, EachServiceOutcome) {
  // The flags after the arranging function are: reaches home, consent stored, splash shown,
  // settings copied. Only the failed dependency check stops the start-up; the consent is stored by
  // then, but no fetch is made. A failed fetch or activation still reaches home with the splash
  // and merely leaves the settings uncopied.
  const StartCase cases[] = {
      {"consent already given", ConsentPresent, true, true, true, true, "Active!", 0},
      {"consent update error", ConsentUpdateFails, true, false, true, true, "Error making request", 1},
      {"consent form does not load", ConsentFormFails, true, false, true, true, "Form unavailable", 1},
      {"consent dismissed with an error", ConsentDismissFails, true, false, true, true, "Active!", 1},
      {"dependency check fails", DependencyMissing, false, true, false, false,
       "Could not resolve all app services dependencies: UnavailableMissing", 1},
      {"fetch throttled", FetchThrottled, true, true, true, false, "Fetch throttled until ", 1},
      {"fetch error", FetchFails, true, true, true, false, "Fetch failed for unknown reason", 1},
      {"activation fails", ActivationFails, true, true, true, false, "Activating the fetched remote configuration failed",
       1},
      {"splash needs a third start", SplashNotYet, true, true, false, true, "Amount_Open : 1    3", 1},
      {"third start with the splash", SplashOnThirdStart, true, true, true, true, "Amount_Open : 3    3", 1},
      {"offline", OfflineAllowed, true, true, false, true, "isOnline: False", 1},
      {"no interstitial anywhere", NoInterstitialAnywhere, true, true, false, true, "TIME OUT!", 1},
      {"only the fallback network's interstitial", OnlyTheFallbackInterstitial, true, true, true, true,
       "Showing interstitial ad.", 1},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row, because the counts compared below are totals and must start from
    // nothing.
    testing_support::TestEngine fresh;
    engine::Prefs::DeleteAll();
    engine::SceneManager::SetAssetsRoot(root);
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::RemoteConfigService::SetServerValue("timeIntersitial", "7");
    engine::RemoteConfigService::SetServerValue("countShowAOA", "1");
    // Stated for each row, since the offline row turns it off.
    engine::RemoteConfigService::SetServerValue("internetRequire", "true");
    // Runs after the common values, so that a row can override them, and before the scene loads,
    // so that the start-up sees the change from its first frame.
    c.arrange();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loading"));
    bool home = fresh.RunUntil(AtHome, 2000);
    fresh.Frames(5);

    EXPECT_EQ(home, c.reachesHome);
    // Exactly one of the two must hold: the home scene is reached or the application is quitting.
    EXPECT_EQ(engine::Application::isQuitting(), !c.reachesHome);
    EXPECT_EQ(engine::Log::Contains("Active!"), c.reachesHome);
    EXPECT_EQ(engine::Prefs::HasKey("googleconsent"), c.consentStored);
    EXPECT_EQ(engine::ConsentService::updates(), c.consentUpdates);
    EXPECT_EQ(Sent("app_open"), c.reachesHome ? 1u : 0u);
    // The two networks log the splash under different names. The sum checks that it was shown
    // once, whichever network supplied it.
    EXPECT_EQ(Sent("ad_inter_show") + Sent("ad_inter_admob_show"), c.splash ? 1u : 0u);
    // 7 is the server's value and 20 the default that remains when no copy was made.
    EXPECT_EQ(BridgeController::TimeIntersitial(), c.copied ? 7.0f : 20.0f);
    EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.logged;
    if (!c.reachesHome) EXPECT_EQ(engine::RemoteConfigService::fetches(), 0);
  }
}

TEST_F(StartUp, OfflineWithAConnectionRequiredTheDialogComesUpAfterTheFirstTestAndTryAgainFindsTheNetwork) {
  Offline();
  Start();
  // Offline, the trusted clock tries the web five times before it makes the monitor; the loader reads the
  // monitor before its first test has reported, and the dialog comes up once that test finds no network.
  engine::GameObject* panel = nullptr;
  // The dialog does not exist at first, so it is looked up again every frame, and the null test
  // must come before activeSelf.
  ASSERT_TRUE(t.RunUntil([&] {
    panel = engine::FindByPath("UIConnectionError/Panel");
    return panel && panel->activeSelf();
  }, 3000));
  // The game stands still while the dialog is up, and the button has to set it going again.
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  // The network returns before the button is pressed, so the new test can succeed and close the
  // dialog.
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  engine::FindByPath("UIConnectionError")->SendMessage("OnClickButtonTryAgain");
  EXPECT_TRUE(t.RunUntil([&] { return !panel->activeSelf(); }, 60));
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  // The loading was only held up, not abandoned: it goes on to the home scene without being
  // started again.
  EXPECT_TRUE(t.RunUntil(AtHome, 2000));
}

TEST_F(StartUp, TipsRotateOnceASecondAndStopAtTheLast) {
  Start();
  t.Frames(2);
  // Looks the label up on every call, so it gives the text shown at that moment.
  auto tip = [] { return engine::FindByPath("Canvas/Tips")->GetComponent<engine::Text>()->text; };
  LoadingManager* lm = LoadingManager::instance.get();
  ASSERT_NE(lm, nullptr);
  // Three is the least the test can work with: it reads the first two tips and later restarts from
  // the last but one.
  ASSERT_GE(lm->randomtxtvales.size(), 3u);
  EXPECT_EQ(tip(), lm->randomtxtvales[0]);
  // Slightly over a second, enough for one change but not for two.
  t.Seconds(1.05f);
  EXPECT_EQ(tip(), lm->randomtxtvales[1]);
  // Without an end to the loading the tips run out and keep the last one.
  lm->StopAllCoroutines();
  // With three tips this is index 1, a single step from the end. The 3.1 seconds below leave room
  // for more steps than there are tips, so running past the last one would show.
  lm->index = static_cast<int>(lm->randomtxtvales.size()) - 2;
  lm->StartCoroutine(lm->TextLoading());
  t.Seconds(3.1f);
  EXPECT_EQ(tip(), lm->randomtxtvales.back());
}

// A time host that never answers: the loading waits for the web time's budget, not for five
// ten-second tries, and the tips go on rotating meanwhile.
TEST_F(StartUp, AHangingTimeHostHoldsTheLoadingForItsBudgetWithTheTipsRotating) {
  engine::net::Network::SetWeb(engine::net::WebBehaviour::Hang);
  Start();
  auto tip = [] { return engine::FindByPath("Canvas/Tips")->GetComponent<engine::Text>()->text; };
  std::set<std::string> tipsWhileWaiting;
  for (int i = 0; i < 3000 && !AtHome(); ++i) {
    t.Frames(1);
    if (!AtHome() && MyTime::instance && !MyTime::instance->isDoneStart) tipsWhileWaiting.insert(tip());
  }
  ASSERT_TRUE(AtHome());
  ASSERT_TRUE(MyTime::instance);
  const float budget = MyTime::instance->webTimeBudget;
  EXPECT_TRUE(engine::Log::Contains("MyTime: no web time within"));
  EXPECT_FALSE(MyTime::instance->isCheckedTimeOnline);
  // The rest of the start-up takes under three seconds of its own.
  EXPECT_LE(engine::Time::realtimeSinceStartup(), budget + 3.0f);
  EXPECT_GE(tipsWhileWaiting.size(), static_cast<size_t>(budget) - 1) << "a new tip each second of the wait";
}

TEST_F(StartUp, ASecondControllerRemovesItself) {
  Start();
  engine::GameObject* extra = t.engine.CreateGameObject("LoadingManager2");
  auto* second = extra->AddComponent<LoadingManager>();
  // The duplicate is removed during this frame; the checks below look for the component, not for
  // its object.
  t.Frames(1);
  EXPECT_NE(LoadingManager::instance.get(), second);
  EXPECT_EQ(extra->GetComponent<LoadingManager>(), nullptr);
  ASSERT_TRUE(t.RunUntil(AtHome, 2000));
  // The marker's address is kept, because a second load of the home scene would build a new object
  // under the same name.
  engine::GameObject* marker = engine::FindByPath("HomeMarker");
  t.Frames(5);
  EXPECT_EQ(engine::FindByPath("HomeMarker"), marker) << "a second load would replace the home scene";
}

TEST_F(StartUp, WithoutAHomeSceneThePanelStaysUp) {
  // Overwrites the list SetUp wrote, so it has to be loaded again. With Loading alone in it there
  // is no index 1 to go to.
  std::ofstream(root / "scenes" / "build.json") << R"(["Loading"])";
  ASSERT_TRUE(engine::SceneManager::LoadBuildList());
  Start();
  t.Frames(30);
  EXPECT_EQ(ActiveScene(), "Loading");
  // The loader must leave its panel visible when the next scene cannot be loaded, so the player is
  // not left with an empty screen.
  EXPECT_TRUE(engine::FindByPath("Canvas")->activeSelf());
  EXPECT_TRUE(engine::Log::Contains("build index 1"));
}

}  // namespace
