// The two ad controllers over the simulated SDKs: load retries, the interstitial close contract on
// both networks, the app-open ad on return to the foreground, banner retries, paid impressions, and
// the native panels and overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdScreen.h"
#include "engine/services/AppServices.h"
#include "engine/services/EventLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BridgeController.h"
#include "game/services/CommunityController.h"
#include "game/services/ConnectInternetManager.h"
#include "game/services/MediationManager.h"
#include "game/services/MobileAdsController.h"
#include "game/services/NativeAds.h"
#include "game/services/NativeOverlayAds.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ServiceTypes.h"

namespace {

using engine::AdKind;
using engine::AdNetwork;
using engine::AdNetworkId;
using engine::AdScript;
using Orbelt::Bridge::BridgeController;
using Orbelt::Native::NativeAds;
using Orbelt::Native::NativeInterAds;

// One frame in seconds. A quarter is exact in binary, so the tests can compare gaps with ==; an
// SDK answer takes one frame, which is why a 2 s delay shows up as 2.25.
constexpr float kStep = 0.25f;

// The facade with both controllers, the remote configuration and a connectivity monitor, the SDKs
// not started yet.
struct AdRig {
  // Resets the global state the tests depend on, then builds the services while their object is
  // inactive, so that the references between them are set before activation.
  AdRig() {
    engine::Prefs::DeleteAll();
    engine::RegisterUiComponents();
    RegisterServiceComponents();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The clock is fixed because the age of an app-open ad is judged by it: the return test moves
    // it to just before and just after four hours.
    engine::Clock::SetFixed("2026-12-27T10:00:00+07:00", true);
    root = t.engine.CreateGameObject("Services");
    root->SetActive(false);
    facade = root->AddComponent<BridgeController>();
    analytics = root->AddComponent<AnalyticsManager>();
    mediation = root->AddComponent<MediationManager>();
    mobile = root->AddComponent<NuskMobileAds::MobileAdsController>();
    facade->Communnity = root->AddComponent<NuskMobileAds::CommunityController>();
    root->AddComponent<RemoteConfig>();
    facade->analytics = analytics;
    facade->AdsManager = mediation;
    facade->DirectAds = mobile;
    engine::GameObject* net = t.engine.CreateGameObject("Connect Internet Manager");
    network = net->AddComponent<Quorvyn::ConnectInternetManager>();
    root->SetActive(true);
    // Opens the gate for the facade's own events; with it closed LogAdsEvent sends nothing.
    facade->isCheckAppServices = true;
    Frames(1);
    engine::Log::ClearCaptured();
  }
  ~AdRig() {
    // The clock is global, so a test that moved it must not leave it fixed for the next.
    engine::Clock::UseSystem();
    engine::Prefs::DeleteAll();
  }
  void Frames(int n) { t.Frames(n, kStep); }
  // Rounds to whole frames: 11 s is 44 frames, and 4.1 s would be 16.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kStep))); }
  float Now() const { return engine::Time::time(); }
  void StartBoth() {
    // Four frames, one second of game time, let the SDKs start and their first loads be answered.
    StartSdks();
    Frames(4);
  }
  // Runs no frame, so a test that needs to see the early loads can begin counting before the first
  // frame.
  void StartSdks() {
    mediation->InitializedMediation();
    mobile->InitializeAds();
  }
  // Game times at which loads of a kind were asked for, over `seconds`.
  std::vector<float> LoadTimes(AdNetworkId net, AdKind kind, float seconds) {
    // Samples the load counter after each frame, so a time is exact to one frame and two loads in
    // one frame give one entry. A load from before the call is not listed.
    std::vector<float> at;
    int seen = AdNetwork::loads(net, kind);
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Frames(1);
      if (AdNetwork::loads(net, kind) > seen) at.push_back(Now());
      seen = AdNetwork::loads(net, kind);
    }
    return at;
  }
  // Gives the differences between neighbours: n times yield n - 1 gaps, and fewer than two yield
  // none.
  static std::vector<float> Gaps(const std::vector<float>& at) {
    std::vector<float> g;
    for (size_t i = 1; i < at.size(); ++i) g.push_back(at[i] - at[i - 1]);
    return g;
  }
  static size_t Sent(const char* name) { return engine::EventLog::Find("event", name).size(); }

  testing_support::TestEngine t;
  engine::GameObject* root = nullptr;
  BridgeController* facade = nullptr;
  AnalyticsManager* analytics = nullptr;
  MediationManager* mediation = nullptr;
  NuskMobileAds::MobileAdsController* mobile = nullptr;
  Quorvyn::ConnectInternetManager* network = nullptr;
};

// The rig is a plain base of its own, so that a test can also create a new one for each case.
class AdControllers : public ::testing::Test, public AdRig {};

// ---- Retries ----

TEST_F(AdControllers, FailedLoadsRetryWithGrowingDelaysAndASuccessResets) {
  struct Case {
    const char* name;
    AdNetworkId net;
    AdKind kind;
    std::vector<float> gaps;  // from one load request to the next: the delay plus the frame of the answer
  };
  const Case cases[] = {
      {"mediation interstitial", AdNetworkId::Mediation, AdKind::Interstitial,
       {2.25f, 4.25f, 8.25f, 16.25f, 32.25f, 64.25f, 64.25f}},
      {"rewarded", AdNetworkId::Mediation, AdKind::Rewarded, {2.25f, 4.25f, 8.25f, 16.25f, 32.25f, 64.25f, 64.25f}},
      {"fallback interstitial", AdNetworkId::MobileAds, AdKind::Interstitial,
       {2.25f, 4.25f, 8.25f, 16.25f, 32.25f, 64.25f, 64.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No fill from the start, so the very first load already fails and the delays begin at 2 s.
    AdNetwork::Set(c.net, c.kind, AdScript::None);
    StartSdks();
    // The seven expected gaps add up to 191.75 s and need eight loads, which 256 s leaves room
    // for.
    std::vector<float> at = LoadTimes(c.net, c.kind, 256);
    ASSERT_GE(at.size(), 8u);
    std::vector<float> gaps = Gaps(at);
    // Drops the gaps beyond those listed. The check above ensures there are enough, as resize
    // would otherwise pad with zeros.
    gaps.resize(c.gaps.size());
    EXPECT_EQ(gaps, c.gaps);
    // A fill resets the count: the next failure waits 2 s again.
    AdNetwork::Set(c.net, c.kind, AdScript::Ready);
    AdNetwork::SetLoaded(c.net, c.kind, false);
    // Longer than the longest delay of 64 s, so a retry still waiting from before runs and is
    // filled.
    Seconds(70);
    int retry = c.net == AdNetworkId::MobileAds ? mobile->retryAttemptInter
                : c.kind == AdKind::Rewarded    ? mediation->retryAttemptReward
                                                : mediation->retryAttemptInter;
    EXPECT_EQ(retry, 0);
    AdNetwork::Set(c.net, c.kind, AdScript::Ready);
    AdNetwork::Set(c.net, c.kind, AdScript::None);
  }
}

TEST_F(AdControllers, NativePanelRetriesUpTo32Seconds) {
  AdNetwork::Set(AdNetworkId::MobileAds, AdKind::Native, AdScript::None);
  engine::GameObject* o = t.engine.CreateGameObject("Panel");
  o->AddComponent<NativeAds>();  // its first load is at creation
  // Creation asked for the first load before LoadTimes began to watch, so its time is entered by
  // hand.
  std::vector<float> at = {Now()};
  for (float when : LoadTimes(AdNetworkId::MobileAds, AdKind::Native, 160)) at.push_back(when);
  std::vector<float> gaps = Gaps(at);
  // Six gaps show the cap: 2, 4, 8, 16, 32 and 32 again, each with the frame of the answer.
  gaps.resize(6);
  EXPECT_EQ(gaps, (std::vector<float>{2.25f, 4.25f, 8.25f, 16.25f, 32.25f, 32.25f}));
  EXPECT_TRUE(engine::Log::Contains("Native ad failed to load: No fill."));
}

TEST_F(AdControllers, AppOpenRetriesOnlyWhileTheNetworkIsReachable) {
  AdNetwork::Set(AdNetworkId::MobileAds, AdKind::AppOpen, AdScript::None);
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  StartBoth();
  EXPECT_TRUE(mobile->failedToLoadAOA);
  int loads = AdNetwork::loads(AdNetworkId::MobileAds, AdKind::AppOpen);
  // Far longer than the longest delay of 32 s, so a retry merely put off would have shown up.
  Seconds(120);
  EXPECT_EQ(AdNetwork::loads(AdNetworkId::MobileAds, AdKind::AppOpen), loads) << "no retry without a network";
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // The wait is measured from here. Had it run on during the two minutes offline, the load would
  // follow at once and not after 2.25 s.
  float back = Now();
  std::vector<float> at = LoadTimes(AdNetworkId::MobileAds, AdKind::AppOpen, 200);
  ASSERT_FALSE(at.empty());
  EXPECT_FLOAT_EQ(at[0] - back, 2.25f) << "one failure so far: 2 s";
  // The list starts at the first retry, so the 2 s wait is not among the gaps and they begin at
  // 4.25.
  std::vector<float> gaps = Gaps(at);
  gaps.resize(5);
  // The count is never reset, so the delays grow to 32 s and stay there.
  EXPECT_EQ(gaps, (std::vector<float>{4.25f, 8.25f, 16.25f, 32.25f, 32.25f}));
}

// ---- The interstitial close contract on both networks ----

TEST_F(AdControllers, InterstitialCloseContractOnBothNetworks) {
  for (bool fallback : {false, true}) {
    SCOPED_TRACE(fallback ? "mobile ads network" : "mediation network");
    // With no fill from mediation the facade falls back to the other network, so one call covers
    // both paths.
    if (fallback) AdNetwork::Set(AdNetworkId::Mediation, AdKind::Interstitial, AdScript::None);
    StartBoth();
    AdNetworkId net = fallback ? AdNetworkId::MobileAds : AdNetworkId::Mediation;
    ASSERT_TRUE(facade->CheckStatusShowInter());
    facade->startShow = false;
    int closed = 0, done = 0;
    float closedAt = -1, doneAt = -1;
    facade->ShowInterstitial("win", engine::MakeCallback([&] { ++closed, closedAt = Now(); }),
                             engine::MakeCallback([&] { ++done, doneAt = Now(); }));
    EXPECT_EQ(closed, 0) << "the ad is up";
    EXPECT_TRUE(facade->ShouldSkipAppOpenAd);
    EXPECT_TRUE(engine::AdScreen::FullScreenShown());
    int loads = AdNetwork::loads(net, AdKind::Interstitial);
    // Stops in the very frame in which the close arrives. A fixed number of frames would run past
    // it, and the next check could no longer tell a delayed reload from an immediate one.
    for (int i = 0; i < 8 && closed == 0; ++i) Frames(1);
    ASSERT_EQ(closed, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(closedAt, doneAt) << "onClosed and onDone in one frame";
    EXPECT_EQ(AdNetwork::loads(net, AdKind::Interstitial), loads) << "the reload waits for the next frame";
    Frames(1);
    EXPECT_EQ(AdNetwork::loads(net, AdKind::Interstitial), loads + 1);
    EXPECT_FALSE(facade->ShouldSkipAppOpenAd);
    // Extra frames would expose a callback that runs a second time.
    Frames(10);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(done, 1);

    // A display failure closes for the caller without onDone and reloads on the next frame.
    AdNetwork::Set(net, AdKind::Interstitial, AdScript::FailShow);
    facade->startShow = false;
    closed = done = 0;
    facade->ShowInterstitial("win", engine::MakeCallback([&] { ++closed; }), engine::MakeCallback([&] { ++done; }));
    Frames(10);
    // The caller waits for onClosed to carry on, so it must come even on failure, while onDone
    // stays reserved for an ad that was shown.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(done, 0);
    EXPECT_GE(Sent(fallback ? "ad_inter_admob_fail" : "ad_inter_fail"), 1u);

    // Not ready at the controller: the close callback at once.
    AdNetwork::Set(net, AdKind::Interstitial, AdScript::None);
    Frames(2);
    closed = 0;
    engine::Log::ClearCaptured();
    // Asked of the controller directly, since the facade would turn to the other network when one
    // has no ad.
    if (fallback) mobile->ShowInterAds("win", engine::MakeCallback([&] { ++closed; }), nullptr);
    else mediation->ShowInterstitial("win", engine::MakeCallback([&] { ++closed; }), nullptr);
    // No frame has run since the call, so the callback came from within it.
    EXPECT_EQ(closed, 1);
    if (fallback) EXPECT_TRUE(engine::Log::Contains("Interstitial ad is not ready yet."));
    // The scripts belong to the networks and not to the pass; left at None, they would distort the
    // next one.
    AdNetwork::Set(AdNetworkId::Mediation, AdKind::Interstitial, AdScript::Ready);
    AdNetwork::Set(AdNetworkId::MobileAds, AdKind::Interstitial, AdScript::Ready);
  }
}

TEST_F(AdControllers, RewardedEarnsOnceOrNothing) {
  StartBoth();
  // The same show with two endings: Earn must call back exactly once, CloseEarly not at all; the
  // skip flag and the reload behave alike in both.
  for (AdScript script : {AdScript::Earn, AdScript::CloseEarly}) {
    AdNetwork::Set(AdNetworkId::Mediation, AdKind::Rewarded, script);
    int earned = 0;
    facade->ShowRewarded("reward", engine::MakeCallback([&] { ++earned; }), nullptr);
    EXPECT_TRUE(facade->ShouldSkipAppOpenAd);
    Frames(10);
    EXPECT_EQ(earned, script == AdScript::Earn ? 1 : 0);
    EXPECT_FALSE(facade->ShouldSkipAppOpenAd);
    EXPECT_TRUE(facade->IsRewardReady()) << "reloaded after the close";
  }
}

TEST_F(AdControllers, ARewardedVideoClosedByThePlayerEarnsOnlyAfterItsLength) {
  StartBoth();
  // Keeps the video up until the test closes it, so the loop decides how long it is watched.
  AdNetwork::SetAutoClose(false);
  for (float watched : {2.0f, 6.0f}) {
    int earned = 0;
    facade->ShowRewarded("reward", engine::MakeCallback([&] { ++earned; }), nullptr);
    Seconds(watched);
    ASSERT_TRUE(engine::AdScreen::FullScreenShown());
    engine::AdScreen::CloseFullScreen();
    Frames(4);
    // Compared with the network's own length, so the expectation follows it if the length changes.
    EXPECT_EQ(earned, watched >= AdNetwork::rewardedLength() ? 1 : 0) << watched;
  }
}

TEST_F(AdControllers, AFullScreenAdKeepsTheSkipFlagAndTheAppOpenAdAwayThroughTripsOutOfTheApp) {
  struct Case {
    const char* name;
    void (*show)(AdRig&, int& earned);
  };
  const Case cases[] = {
      {"rewarded video",
       [](AdRig& f, int& earned) {
         f.facade->ShowRewarded("reward", engine::MakeCallback([&earned] { ++earned; }), nullptr);
       }},
      {"mediation interstitial", [](AdRig& f, int&) { f.facade->ShowInterstitial("win", nullptr, nullptr); }},
      {"fallback interstitial",
       [](AdRig& f, int&) {
         AdNetwork::Set(AdNetworkId::Mediation, AdKind::Interstitial, AdScript::None);
         AdNetwork::SetLoaded(AdNetworkId::Mediation, AdKind::Interstitial, false);
         f.facade->ShowInterstitial("win", nullptr, nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdRig f;
    f.StartBoth();
    f.facade->isLoadGameSuccess = true;
    f.network->isOnline = true;
    AdNetwork::SetAutoClose(false);
    int earned = 0;
    c.show(f, earned);
    f.Frames(2);
    ASSERT_TRUE(f.facade->IsFullScreenAdShowing());
    int shows = AdNetwork::shows(AdNetworkId::MobileAds, AdKind::AppOpen);
    for (int trip = 0; trip < 2; ++trip) {
      f.t.engine.SetPaused(true);
      f.Frames(1);
      f.t.engine.SetPaused(false);
      f.Frames(3);
      EXPECT_TRUE(f.facade->ShouldSkipAppOpenAd) << "trip " << trip;
    }
    EXPECT_EQ(AdNetwork::shows(AdNetworkId::MobileAds, AdKind::AppOpen), shows);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    f.Seconds(6);
    engine::AdScreen::CloseFullScreen();
    f.Frames(4);
    EXPECT_FALSE(f.facade->IsFullScreenAdShowing());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    if (std::string(c.name) == "rewarded video") EXPECT_EQ(earned, 1);
    EXPECT_FALSE(f.facade->ShouldSkipAppOpenAd);
    // Now the next return may bring it.
    f.t.engine.SetPaused(true);
    f.Frames(1);
    f.t.engine.SetPaused(false);
    f.Frames(3);
    EXPECT_EQ(AdNetwork::shows(AdNetworkId::MobileAds, AdKind::AppOpen), shows + 1);
    engine::AdScreen::CloseFullScreen();
    f.Frames(2);
  }
}

TEST_F(AdControllers, MediationAppOpenPartStartsOnlyWithAUnit) {
  StartBoth();
  mediation->InitializeAOAAds();  // no unit: never starts
  Frames(2);
  EXPECT_EQ(AdNetwork::loads(AdNetworkId::Mediation, AdKind::AppOpen), 0);
  mediation->ShowAppOpenAd("aoa");
  EXPECT_EQ(AdNetwork::shows(AdNetworkId::Mediation, AdKind::AppOpen), 0);

  mediation->AoaAdUnitId = "00aa11bb22cc33dd";
  int answered = 0;
  mediation->InitializeAOAAds();
  mediation->DoneFirstRequest(engine::MakeCallback([&] { ++answered; }));
  EXPECT_EQ(answered, 0);
  Frames(2);
  EXPECT_EQ(answered, 1);
  ASSERT_TRUE(mediation->IsAOAAvailable());
  // Not while the skip flag is set; then shown, holding the flag and the game until it closes.
  facade->ShouldSkipAppOpenAd = true;
  mediation->ShowAppOpenAd("aoa");
  EXPECT_EQ(AdNetwork::shows(AdNetworkId::Mediation, AdKind::AppOpen), 0);
  facade->ShouldSkipAppOpenAd = false;
  mediation->ShowAppOpenAd("aoa");
  EXPECT_EQ(AdNetwork::shows(AdNetworkId::Mediation, AdKind::AppOpen), 1);
  EXPECT_TRUE(facade->ShouldSkipAppOpenAd);
  EXPECT_TRUE(facade->IsFullScreenAdShowing());
  Frames(4);  // auto close
  EXPECT_FALSE(facade->ShouldSkipAppOpenAd);
  EXPECT_FALSE(facade->IsFullScreenAdShowing());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(AdNetwork::loads(AdNetworkId::Mediation, AdKind::AppOpen), 2) << "reloaded after the close";

  // Failed loads retry after 2, 4, 8 s, counted from each failure's answer a frame after its request.
  AdNetwork::Set(AdNetworkId::Mediation, AdKind::AppOpen, AdScript::None);
  AdNetwork::SetLoaded(AdNetworkId::Mediation, AdKind::AppOpen, false);
  mediation->LoadAOA();
  std::vector<float> at = LoadTimes(AdNetworkId::Mediation, AdKind::AppOpen, 15);
  ASSERT_GE(at.size(), 3u);
  EXPECT_EQ(Gaps(at), (std::vector<float>{4 + kStep, 8 + kStep}));
}

bool LoggedError(const std::string& text) {
  for (const auto& line : engine::Log::Captured())
    if (line.level == engine::LogLevel::Error && line.text == text) return true;
  return false;
}

TEST_F(AdControllers, LoadsAnsweredWithNeitherAnAdNorAnErrorAreReportedOnly) {
  AdNetwork::Set(AdNetworkId::MobileAds, AdKind::AppOpen, AdScript::Empty);
  AdNetwork::Set(AdNetworkId::MobileAds, AdKind::Interstitial, AdScript::Empty);
  StartBoth();
  EXPECT_TRUE(LoggedError("Unexpected error: App open ad load event fired with  null ad and null error."));
  EXPECT_TRUE(LoggedError("Unexpected error: Interstitial load event fired with null ad and null error."));
  EXPECT_FALSE(mobile->IsAppOpenAdAvailable());
  EXPECT_FALSE(mobile->IsInterAdsReady());
  EXPECT_FALSE(mobile->failedToLoadAOA) << "no retry: it was no failure";
  int loads = AdNetwork::loads(AdNetworkId::MobileAds, AdKind::Interstitial);
  Seconds(70);
  EXPECT_EQ(AdNetwork::loads(AdNetworkId::MobileAds, AdKind::Interstitial), loads);
  EXPECT_EQ(Sent("ad_inter_admob_fail"), 0u);
}

// ---- The app-open ad on return to the foreground ----

TEST_F(AdControllers, AppOpenAdOnReturn) {
  struct Case {
    const char* name;
    // Changes at most one condition of a state in which the ad would show, so each refusal has a
    // single cause.
    void (*arrange)(AdRig&);
    bool shown;
    bool requested;  // a new load asked for on the return
  };
  // The ad is loaded at 10:00:00. At 14:00:01 it is one second past four hours, so the return asks
  // for a new one; at 13:59:00 it is still shown.
  const Case cases[] = {
      {"shown", [](AdRig&) {}, true, false},
      {"not after an outside link", [](AdRig& f) { f.facade->ShowFacebook(); }, false, false},
      {"not offline", [](AdRig& f) { f.network->isOnline = false; }, false, false},
      {"not before the game has loaded", [](AdRig& f) { f.facade->isLoadGameSuccess = false; }, false, false},
      {"not in test mode", [](AdRig& f) { f.facade->testGame = true; }, false, false},
      {"not when switched off", [](AdRig&) { BridgeController::SetCanShowAOA(false); }, false, false},
      {"expired after 4 h: a new request",
       [](AdRig&) { engine::Clock::SetFixed("2026-12-27T14:00:01+07:00", true); }, false, true},
      {"3 h 59 min: still shown",
       [](AdRig&) { engine::Clock::SetFixed("2026-12-27T13:59:00+07:00", true); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig per case loads a new ad at the fixed hour and resets the clock and preferences
    // that the previous case may have changed.
    AdRig f;
    f.StartBoth();
    f.facade->isLoadGameSuccess = true;
    f.network->isOnline = true;
    ASSERT_TRUE(f.mobile->IsAppOpenAdAvailable());
    c.arrange(f);
    int shows = AdNetwork::shows(AdNetworkId::MobileAds, AdKind::AppOpen);
    int loads = AdNetwork::loads(AdNetworkId::MobileAds, AdKind::AppOpen);
    // Pausing and resuming the engine stands for leaving the app and coming back; the ad is
    // expected on the resume.
    f.t.engine.SetPaused(true);
    f.Frames(1);
    f.t.engine.SetPaused(false);
    f.Frames(2);
    EXPECT_EQ(AdNetwork::shows(AdNetworkId::MobileAds, AdKind::AppOpen), shows + (c.shown ? 1 : 0));
    if (c.shown) EXPECT_EQ(engine::EventLog::Find("event", "ad_aoa_show").back()["params"]["placement"], "backtogame_aoa");
    // Checked only where no ad was shown, as closing a shown one may bring a load of its own.
    if (!c.shown) EXPECT_EQ(AdNetwork::loads(AdNetworkId::MobileAds, AdKind::AppOpen), loads + (c.requested ? 1 : 0));
    // The return clears the skip flag for the next one.
    f.Frames(6);
    EXPECT_FALSE(f.facade->ShouldSkipAppOpenAd);
  }
}

TEST_F(AdControllers, AppOpenShowFailureRetriesAfterFiveSeconds) {
  StartBoth();
  facade->isLoadGameSuccess = true;
  network->isOnline = true;
  AdNetwork::Set(AdNetworkId::MobileAds, AdKind::AppOpen, AdScript::FailShow);
  int loads = AdNetwork::loads(AdNetworkId::MobileAds, AdKind::AppOpen);
  mobile->ShowAppOpenAd("backtogame_aoa");
  Frames(1);
  EXPECT_TRUE(engine::Log::Contains("App open ad failed to open full screen content with error : "));
  EXPECT_FALSE(mobile->isShowingAppOpenAd);
  float failedAt = Now();
  // Eight seconds take in the retry at 5 s and show that only one load follows.
  std::vector<float> at = LoadTimes(AdNetworkId::MobileAds, AdKind::AppOpen, 8);
  ASSERT_FALSE(at.empty());
  EXPECT_EQ(AdNetwork::loads(AdNetworkId::MobileAds, AdKind::AppOpen), loads + 1);
  EXPECT_FLOAT_EQ(at[0] - failedAt, 5.0f);
  EXPECT_EQ(Sent("ad_aoa_fail"), 1u);
}

// ---- Banner retries and paid impressions ----

TEST_F(AdControllers, BannerRetriesStartOnlyOnceTheSdkIsInitialised) {
  // Asked for before the SDK is started; the wish must be remembered, as the banner is to appear
  // by itself once one loads.
  facade->ShowBanner();
  Seconds(60);
  EXPECT_EQ(AdNetwork::loads(AdNetworkId::Mediation, AdKind::Banner), 0) << "no SDK, no banner work";
  EXPECT_FALSE(engine::Log::Contains("lastTimeLoadbanner : "));
  AdNetwork::Set(AdNetworkId::Mediation, AdKind::Banner, AdScript::None);
  mediation->InitializedMediation();
  // 41 s hold the load at set-up and four re-creations at 10 s intervals, five in all.
  std::vector<float> at = LoadTimes(AdNetworkId::Mediation, AdKind::Banner, 41);
  // The set-up's load, then a re-creation every 10 s while the banner is not on screen.
  ASSERT_EQ(at.size(), 5u);
  std::vector<float> gaps = Gaps(at);
  EXPECT_EQ(gaps, (std::vector<float>{10, 10, 10, 10}));
  AdNetwork::Set(AdNetworkId::Mediation, AdKind::Banner, AdScript::Ready);
  // A little over one 10 s interval, enough for the next re-creation to find a fill.
  Seconds(11);
  EXPECT_TRUE(facade->IsBannerShowing) << "shown as soon as it loads, since the game wants it";
  EXPECT_TRUE(engine::AdScreen::ViewShown(AdKind::Banner));
}

TEST_F(AdControllers, PaidImpressionsReachAnalyticsAndAttribution) {
  // The value is in millionths of a dollar: 1500 is 0.0015 USD, or 1.5 USD per thousand
  // impressions, which is the ecpm.
  mobile->ImpressionSuccessEvent(1500, "Inter", "unit-1");
  auto admob = engine::EventLog::Find("event", "ad_impression_admob");
  ASSERT_EQ(admob.size(), 1u);
  EXPECT_EQ(admob[0]["params"]["value"], "0.0015");
  EXPECT_EQ(admob[0]["params"]["currency"], "USD");
  EXPECT_EQ(admob[0]["params"]["ad_unit_name"], "inter");
  EXPECT_EQ(admob[0]["params"]["ad_format"], "custom");
  auto records = engine::EventLog::Find("attribution", "ad_impression");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_DOUBLE_EQ(records[0]["ecpm"].get<double>(), 1.5);
  EXPECT_EQ(records[0]["ad_id"], "unit-1");

  engine::MediationAdInfo info{"Net", "abc", "INTER", "win", 0.0015};
  // Each name maps to a code in the attribution record; a name that is not known gives 0.
  const std::pair<const char*, int> types[] = {{"Reward", 1}, {"AOA", 2},    {"Inter", 3}, {"Banner", 5},
                                               {"Native", 6}, {"MREC", 10}, {"Other", 0}};
  for (auto [type, code] : types) {
    mediation->TrackAdRevenue(info, type);
    auto r = engine::EventLog::Find("attribution", "ad_impression").back();
    EXPECT_EQ(r["ad_type"], code) << type;
    EXPECT_DOUBLE_EQ(r["ecpm"].get<double>(), 1.5);
  }
  auto med = engine::EventLog::Find("event", "ad_impression_mediation");
  ASSERT_EQ(med.size(), 7u);
  EXPECT_DOUBLE_EQ(med[0]["params"]["value"].get<double>(), 0.0015);
  // Impressions are sent even before the services check, unlike the wrapper's events.
  facade->isCheckAppServices = false;
  mediation->TrackAdRevenue(info, "Inter");
  EXPECT_EQ(engine::EventLog::Find("event", "ad_impression_mediation").size(), 8u);
}

TEST_F(AdControllers, AdEventsPassTheGateWithTheirParameters) {
  using Orbelt::Bridge::AdsEvent;
  facade->isCheckAppServices = false;
  // Dropped for good and not kept for later: after the gate opens, the same event is found exactly
  // once.
  facade->LogAdsEvent(AdsEvent::InterLoad, std::nullopt, "");
  EXPECT_EQ(Sent("ad_inter_load"), 0u);
  facade->isCheckAppServices = true;
  struct Case {
    AdsEvent type;
    std::optional<std::string> placement;
    const char* error;
    const char* name;
    const char* params;
  };
  // InterFail passes the error text on as errormsg, while AoaFail is given one but sends no
  // parameters.
  const Case cases[] = {
      {AdsEvent::InterLoad, std::nullopt, "", "ad_inter_load", "{}"},
      {AdsEvent::InterFail, std::string(), "error_code_NoFill", "ad_inter_fail", R"({"errormsg":"error_code_NoFill"})"},
      {AdsEvent::AoaFail, std::nullopt, "error_code_3", "ad_aoa_fail", "{}"},
      {AdsEvent::RewardShow, std::string("revive"), "", "ads_reward_show", R"({"placement":"revive"})"},
  };
  for (const Case& c : cases) {
    facade->LogAdsEvent(c.type, c.placement, c.error);
    auto sent = engine::EventLog::Find("event", c.name);
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(sent[0]["params"].dump(), c.params) << c.name;
  }
}

// ---- Native panels and the overlay ----

class NativePanels : public AdControllers {
 protected:
  // The panel is a child of the canvas that carries the component, so hiding the panel does not
  // switch the component off.
  void SetUp() override {
    canvas = t.engine.CreateGameObject("NativeCanvas");
    engine::GameObject* panel = t.engine.CreateGameObject("Overlay", &canvas->transform());
    engine::GameObject* main = t.engine.CreateGameObject("Main", &panel->transform());
    main->AddComponent<engine::RectTransform>();
    canvas->SetActive(false);
    overlay = canvas->AddComponent<NativeInterAds>();
    overlay->nativeAds = panel;
    overlay->rawMainImage = main->AddComponent<engine::Image>();
    canvas->SetActive(true);
    StartBoth();
    Frames(2);  // the overlay's first ad is in its views
  }
  engine::Vec2 MainSize() { return overlay->rawMainImage->gameObject().GetComponent<engine::RectTransform>()->sizeDelta; }
  // One interstitial shown and closed through the facade.
  void Interstitial() {
    facade->startShow = false;
    // With no minimum time between interstitials, the tests can show them one after another.
    BridgeController::SetTimeIntersitial(0);
    facade->ShowInterstitial("win", nullptr, nullptr);
    Frames(4);
  }
  engine::GameObject* canvas = nullptr;
  NativeInterAds* overlay = nullptr;
};

TEST_F(NativePanels, FollowsTheSecondInterstitialHidingTheBannerAndMrecUntilClosed) {
  facade->ShowBanner();
  Frames(1);
  ASSERT_TRUE(facade->IsBannerShowing);
  facade->ShowMRECs();
  ASSERT_TRUE(facade->IsMRECsShowing);

  Interstitial();
  EXPECT_FALSE(overlay->nativeAds->activeSelf()) << "the first interstitial of a run brings no overlay";
  Interstitial();
  EXPECT_TRUE(overlay->nativeAds->activeSelf());
  EXPECT_FALSE(facade->IsBannerShowing);
  EXPECT_FALSE(facade->IsMRECsShowing);

  overlay->Close();
  EXPECT_FALSE(overlay->nativeAds->activeSelf());
  EXPECT_TRUE(facade->IsBannerShowing) << "the banner comes back";
  EXPECT_FALSE(facade->IsMRECsShowing) << "the medium rectangle does not";
  EXPECT_EQ(facade->lastTimeShowNativeOverlay, Now());

  // The next interstitial ends at most 11 s after the overlay was closed and falls within the
  // limit; the last one comes more than 40 s after that close and is past it.
  Seconds(10);
  Interstitial();
  EXPECT_FALSE(overlay->nativeAds->activeSelf()) << "a third overlay within 30 s is suppressed";
  Seconds(30);
  Interstitial();
  EXPECT_TRUE(overlay->nativeAds->activeSelf());
}

// A refresh time of 0 or below, from the remote configuration or stored by an earlier run, would
// reload the native ad every frame; the default 15 s is used instead, and said once.
TEST_F(NativePanels, ARefreshTimeOutOfRangeReloadsAtTheDefaultPace) {
  struct Case {
    const char* name;
    void (*arrange)();
  };
  const Case cases[] = {
      {"remote 0", [] { engine::RemoteConfigService::SetLong("timeRefreshNative", 0); }},
      {"remote -5", [] { engine::RemoteConfigService::SetLong("timeRefreshNative", -5); }},
      {"stored 0", [] { engine::Prefs::SetFloat("TimeRefreshNative", 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteKey("TimeRefreshNative");
    engine::RemoteConfigService::Clear();
    engine::Log::ClearCaptured();
    c.arrange();
    facade->GetData();
    const int before = AdNetwork::loads(AdNetworkId::MobileAds, AdKind::Native);
    Seconds(60);
    const int loads = AdNetwork::loads(AdNetworkId::MobileAds, AdKind::Native) - before;
    EXPECT_GE(loads, 3);
    EXPECT_LE(loads, 5) << "one reload each 15 s";
    // Said once a run, however the value came.
    EXPECT_EQ(engine::Log::Count("Remote value \"timeRefreshNative\""), &c == cases ? 1u : 0u);
  }
}

TEST_F(NativePanels, MainImageFitsTheBoundsKeepingItsShape) {
  struct Case {
    int w, h;
    float fw, fh;
  };
  // The longer side fills 200 and the other follows in proportion: 628 * 200 / 1200 = 104.67. A
  // square fills both.
  const Case cases[] = {{1200, 628, 200, 104.67f}, {628, 1200, 104.67f, 200}, {500, 500, 200, 200}};
  for (const Case& c : cases) {
    engine::MobileAdsSdk::SetNativeImages({{c.w, c.h}}, engine::NativeTexture{128, 128});
    overlay->LoadNativeAds();
    Frames(2);
    EXPECT_NEAR(MainSize().x, c.fw, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(MainSize().y, c.fh, 0.01f) << c.w << "x" << c.h;
  }
}

TEST_F(NativePanels, APanelWantedBeforeItsAdLoadsShowsTheFrameAfter) {
  engine::GameObject* holder = t.engine.CreateGameObject("PausePanel");
  engine::GameObject* panel = t.engine.CreateGameObject("Panel", &holder->transform());
  engine::GameObject* icon = t.engine.CreateGameObject("Icon", &panel->transform());
  holder->SetActive(false);
  auto* ads = holder->AddComponent<NativeAds>();
  ads->nativeAds = panel;
  ads->rawIconImage = icon->AddComponent<engine::Image>();
  // Makes the panel depend on the ad's icon, which the second half takes away.
  ads->isIconNative = true;
  holder->SetActive(true);
  // Called before an ad is there; the request has to be kept so that the panel opens without a
  // second call.
  ads->DisplayNativeAds(true);
  EXPECT_FALSE(panel->activeSelf()) << "nothing loaded yet";
  Frames(1);  // the ad arrives
  Frames(1);  // and is put into the panel
  EXPECT_TRUE(panel->activeSelf());

  // An ad without an icon keeps an icon panel off, though its main image is there.
  engine::MobileAdsSdk::SetNativeImages({{1200, 628}}, std::nullopt);
  ads->LoadNativeAds();
  Frames(2);
  ads->DisplayNativeAds(true);
  Frames(2);
  EXPECT_FALSE(panel->activeSelf());
}

TEST(CheckSizeCanvas, MatchesHeightOnWideScreens) {
  // The choice goes by width over height: 2340/1080 is about 2.17 and 1920/1080 about 1.78, both
  // matched by height, while 1600/1200 is 1.33 and gets the middle value.
  EXPECT_EQ(Orbelt::Native::CheckSizeCanvas::MatchFor(2340, 1080), 1.0f);
  EXPECT_EQ(Orbelt::Native::CheckSizeCanvas::MatchFor(1920, 1080), 1.0f);
  EXPECT_EQ(Orbelt::Native::CheckSizeCanvas::MatchFor(1600, 1200), 0.5f);
}

// ---- Push messaging ----

TEST_F(AdControllers, PushTokenAndMessageDataNeverReachTheLog) {
  auto* rc = RemoteConfig::instance.get();
  ASSERT_NE(rc, nullptr);
  rc->InitializePushMessages();
  // The token and the body are distinctive texts, so that a search of the log finds any trace. The
  // sender may be logged, these two may not.
  engine::PushMessaging::DeliverToken("secret-token-1234");
  engine::PushMessaging::DeliverMessage({"sender-42", {{"body", "secret-body-5678"}}});
  Frames(2);
  EXPECT_TRUE(engine::Log::Contains("Received Registration Token"));
  EXPECT_TRUE(engine::Log::Contains("Received a new message from: sender-42"));
  for (const auto& line : engine::Log::Captured()) {
    EXPECT_EQ(line.text.find("secret-token"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("secret-body"), std::string::npos) << line.text;
  }
}

}  // namespace

// ---- The template native overlay ----

namespace {

class TemplateOverlay : public AdControllers {
 protected:
  void SetUp() override {
    // The SDKs are up before the overlay is added, and no frame follows, so each test sees the
    // overlay's own start and first load.
    StartBoth();
    holder = t.engine.CreateGameObject("NativeOverlayAds");
    closePanel = t.engine.CreateGameObject("pnlAdsClose");
    overlay = holder->AddComponent<Orbelt::Native::NativeOverlayAds>();
    overlay->_adUnitId = "unit-overlay";
    overlay->pnlAdsClose = closePanel;
    closePanel->SetActive(true);
    engine::Log::ClearCaptured();
  }
  // The counter is shared with the native panels, so tests compare with an earlier value and not
  // with zero.
  int Loads() { return AdNetwork::loads(AdNetworkId::MobileAds, AdKind::Native); }
  engine::GameObject* holder = nullptr;
  engine::GameObject* closePanel = nullptr;
  Orbelt::Native::NativeOverlayAds* overlay = nullptr;
};

TEST_F(TemplateOverlay, LoadsOnceAtStartAndShowsWithTheBannerAway) {
  const int before = Loads();
  Frames(1);  // starts and asks for its ad
  EXPECT_FALSE(closePanel->activeSelf());
  EXPECT_EQ(Loads(), before + 1);
  Frames(1);
  ASSERT_TRUE(overlay->_nativeOverlayAd);
  EXPECT_TRUE(engine::Log::Contains("Native Overlay ad loaded with response : "));

  facade->ShowBanner();
  Frames(1);
  ASSERT_TRUE(facade->IsBannerShowing);
  overlay->ShowAd();
  EXPECT_TRUE(facade->ShouldSkipAppOpenAd);
  EXPECT_TRUE(closePanel->activeSelf());
  EXPECT_FALSE(facade->IsBannerShowing);
  Frames(1);  // the impression and its revenue
  EXPECT_TRUE(engine::Log::Contains("Native Overlay ad paid 1500 USD."));
  auto records = engine::EventLog::Find("attribution", "ad_impression");
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back()["ad_id"], "unit-overlay");

  overlay->HideAd();
  EXPECT_FALSE(facade->ShouldSkipAppOpenAd);
  EXPECT_FALSE(closePanel->activeSelf());
  EXPECT_TRUE(facade->IsBannerShowing);
  EXPECT_EQ(facade->lastTimeShowNativeOverlay, engine::Time::time());
}

TEST_F(TemplateOverlay, ClosingItsFullScreenContentDestroysItAndLoadsOneNewAd) {
  Frames(2);
  ASSERT_TRUE(overlay->_nativeOverlayAd);
  // Keeps the ad object alive after the overlay lets go of it, so its destroyed flag can still be
  // read.
  std::shared_ptr<engine::NativeOverlayAd> first = overlay->_nativeOverlayAd;
  first->onFullScreenOpened();
  EXPECT_TRUE(closePanel->activeSelf());
  EXPECT_TRUE(facade->ShouldSkipAppOpenAd);
  const int before = Loads();
  first->onFullScreenClosed();
  EXPECT_TRUE(first->destroyed);
  EXPECT_FALSE(overlay->_nativeOverlayAd);
  EXPECT_FALSE(facade->ShouldSkipAppOpenAd);
  // No frame has run since the close, so the load was asked for in the handler itself.
  EXPECT_EQ(Loads(), before + 1);
  // Asking for a new load while one is held destroys the held one, which loads once, not twice.
  Frames(1);
  ASSERT_TRUE(overlay->_nativeOverlayAd);
  overlay->LoadAd();
  // One load from the close and one from this call. Destroying the held ad must not ask for
  // another, which would make three.
  EXPECT_EQ(Loads(), before + 2);
  // Operations without a held ad do nothing.
  overlay->DestroyAd();
  // The ad is already gone, so this must neither crash nor start a load.
  overlay->ShowAd();
  EXPECT_EQ(Loads(), before + 2);
}

TEST_F(TemplateOverlay, AFailedLoadIsRetriedAfterTheRefreshTime) {
  AdNetwork::Set(AdNetworkId::MobileAds, AdKind::Native, AdScript::None);
  BridgeController::SetTimeRefreshNative(12);
  const int before = Loads();
  Frames(2);
  EXPECT_TRUE(engine::Log::Contains("Native Overlay ad failed to load an ad  with error: Code: 3, Message: No fill."));
  EXPECT_EQ(Loads(), before + 1);
  AdNetwork::Set(AdNetworkId::MobileAds, AdKind::Native, AdScript::Ready);
  Seconds(12);
  EXPECT_EQ(Loads(), before + 2);
  Frames(1);
  EXPECT_TRUE(overlay->_nativeOverlayAd);
}

bool Logged(const std::string& text) {
  for (const auto& line : engine::Log::Captured())
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(AdControllers, TheCollapsibleBannerTakesThePlaceOfTheMediationBannerUntilHidden) {
  StartBoth();
  facade->ShowBanner();
  Frames(1);
  ASSERT_TRUE(engine::AdScreen::ViewShown(AdKind::Banner)) << "the mediation banner is up before";
  mobile->LoadBanner();
  EXPECT_TRUE(mobile->isLoading);
  EXPECT_TRUE(Logged("Loading banner ad."));
  Frames(2);
  EXPECT_FALSE(mobile->isLoading);
  EXPECT_TRUE(mobile->IsBannerAdsReady());
  EXPECT_TRUE(mobile->IsBannerCollapsibleReady());
  EXPECT_TRUE(mobile->isShowing);
  EXPECT_TRUE(LoggedError("Is Banner Collap : True"));
  EXPECT_TRUE(engine::AdScreen::BottomBannerShown());
  EXPECT_FALSE(engine::AdScreen::ViewShown(AdKind::Banner)) << "the collapsible banner stands in for it";
  EXPECT_FALSE(engine::AdScreen::ViewShown(AdKind::MREC));
  EXPECT_FLOAT_EQ(facade->lastTimeShowBannerCollap, Now() - kStep);
  EXPECT_TRUE(Logged("Banner view paid 1500 USD.")) << "its paid impression is reported";
  mediation->ShowBanner();
  EXPECT_FALSE(engine::AdScreen::ViewShown(AdKind::Banner)) << "not while the collapsible one shows";

  facade->HideBannerCollapsible();
  EXPECT_FALSE(engine::AdScreen::BottomBannerShown());
  EXPECT_FALSE(mobile->isShowing);
  EXPECT_EQ(mobile->bannerAd, nullptr);
  EXPECT_TRUE(engine::AdScreen::ViewShown(AdKind::Banner)) << "the mediation banner is back";
}

TEST_F(AdControllers, ACollapsibleBannerWithNoFillIsDestroyedAndLeavesTheMediationBanner) {
  AdNetwork::Set(AdNetworkId::MobileAds, AdKind::Banner, AdScript::None);
  StartBoth();
  mobile->LoadBanner();
  Frames(2);
  EXPECT_TRUE(Logged("Banner view failed to load an ad with error : Code: 3, Message: No fill."));
  EXPECT_EQ(mobile->bannerAd, nullptr);
  EXPECT_FALSE(mobile->IsBannerAdsReady());
  EXPECT_FALSE(mobile->isShowing);
  EXPECT_FALSE(mobile->isLoading);
  EXPECT_FALSE(engine::AdScreen::BottomBannerShown());

  // A second load replaces the first view, and destroying it clears the state.
  AdNetwork::Set(AdNetworkId::MobileAds, AdKind::Banner, AdScript::Ready);
  mobile->LoadBanner();
  mobile->LoadBanner();
  Frames(2);
  EXPECT_EQ(AdNetwork::shows(AdNetworkId::MobileAds, AdKind::Banner), 1) << "only the latest view answers";
  EXPECT_TRUE(mobile->isShowing);
  mobile->destroyBanner();
  EXPECT_TRUE(Logged("Destroying banner view."));
  EXPECT_FALSE(mobile->isShowing || mobile->isLoading || mobile->IsBannerAdsReady());
  EXPECT_FALSE(engine::AdScreen::BottomBannerShown());
}

}  // namespace
