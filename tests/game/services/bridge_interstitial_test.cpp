// The interstitial gate, the close-callback contract and the native overlay that follows.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

#include "ServicesFixture.h"

namespace services_test {
namespace {

using engine::LogLevel;
using Orbelt::Bridge::BridgeController;

// The expected shower is a separate type from the holder because a loaded ad can still be refused
// by the gate. Several rows have Held::Mediation together with ShownBy::Nobody.
enum class Held { None, Mediation, MobileAds };
enum class ShownBy { Nobody, Mediation, MobileAds };

// One row sets every input of the gate and names the fake that should show the ad. startShow false
// stands for a run that has shown no interstitial yet, and sinceLastClose is in seconds.
struct GateCase {
  const char* name;
  bool startShow;
  bool openAdsOnAwake;
  Held held;
  float sinceLastClose;
  bool canShowAds;
  int playCount;
  int totalLevelPlayToShowInter;
  bool alwayShowInters;
  ShownBy expected;
};

class InterstitialGate : public ServicesTest {};

// The interval is not set here, so the rows rest on the default TimeIntersitial of 20. With
// startShow true and 0 plays against a threshold of 2, 19.9 s is refused and 20.0 s passes, so the
// limit itself counts as elapsed.
TEST_F(InterstitialGate, TermsInOrder) {
  const GateCase cases[] = {
      // Term a: the first interstitial of a run skips the interval and the master switch.
      {"first of run, awake on", false, true, Held::Mediation, 1.0f, true, 0, 2, false, ShownBy::Mediation},
      {"first of run, awake on, ads off", false, true, Held::Mediation, 1.0f, false, 0, 2, false, ShownBy::Mediation},
      {"first of run, awake off", false, false, Held::Mediation, 1.0f, true, 0, 2, false, ShownBy::Nobody},
      {"later, awake on, within interval", true, true, Held::Mediation, 1.0f, true, 0, 2, false, ShownBy::Nobody},
      // Term b: a loaded interstitial, the master switch and the interval.
      {"interval 0 s", true, true, Held::Mediation, 0.0f, true, 0, 2, false, ShownBy::Nobody},
      {"interval 19.9 s", true, true, Held::Mediation, 19.9f, true, 0, 2, false, ShownBy::Nobody},
      {"interval 20 s", true, true, Held::Mediation, 20.0f, true, 0, 2, false, ShownBy::Mediation},
      {"interval 20 s, mobile ads holds it", true, true, Held::MobileAds, 20.0f, true, 0, 2, false,
       ShownBy::MobileAds},
      {"interval 20 s, ads off", true, true, Held::Mediation, 20.0f, false, 0, 2, false, ShownBy::Nobody},
      // Term c: plays counted against the remote threshold, without the master switch.
      {"play count below threshold", true, true, Held::Mediation, 0.0f, true, 1, 2, false, ShownBy::Nobody},
      {"play count at threshold", true, true, Held::Mediation, 0.0f, true, 2, 2, false, ShownBy::Mediation},
      {"threshold 0", true, true, Held::Mediation, 0.0f, true, 0, 0, false, ShownBy::Mediation},
      {"threshold 0, ads off", true, true, Held::Mediation, 0.0f, false, 0, 0, false, ShownBy::Mediation},
      // The override.
      {"always show", true, false, Held::MobileAds, 0.0f, false, 0, 2, true, ShownBy::MobileAds},
      // Gate passed, nothing loaded.
      {"gate passed, nothing loaded", false, true, Held::None, 30.0f, true, 5, 2, false, ShownBy::Nobody},
  };
  // All rows run on one fixture, so each pass rewrites every gate input. An input left out here
  // would carry over from the row before.
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    facade->startShow = c.startShow;
    BridgeController::SetOpenAdsOnAwake(c.openAdsOnAwake);
    BridgeController::SetCanShowAds(c.canShowAds);
    BridgeController::SetTotalLevelPlayToShowInter(c.totalLevelPlayToShowInter);
    facade->PlayCount = c.playCount;
    // Moving the last close back in time gives the wanted elapsed seconds without running frames.
    // A row with 19.9 sees a close that happened 19.9 s ago.
    facade->lastTimeShowAd = Now() - c.sinceLastClose;
    mediation->interLoaded = c.held == Held::Mediation;
    mobileAds->interLoaded = c.held == Held::MobileAds;
    mediation->interShown = mobileAds->interShown = 0;

    Counter closed;
    facade->ShowInterstitial("win", closed.Make(), nullptr, c.alwayShowInters);

    EXPECT_EQ(mediation->interShown, c.expected == ShownBy::Mediation ? 1 : 0);
    EXPECT_EQ(mobileAds->interShown, c.expected == ShownBy::MobileAds ? 1 : 0);
    // startShow only moves from false to true, and only when an ad was really shown. In the row
    // "first of run, awake off" nothing shows, so it stays false and the next call would still
    // count as the first of the run.
    EXPECT_EQ(facade->startShow, c.startShow || c.expected != ShownBy::Nobody);
    // A shown ad closes later; anything else closes inside the call.
    EXPECT_EQ(closed.count, c.expected == ShownBy::Nobody ? 1 : 0);
    // The fakes do not close by themselves. Raising the SDK's close event here is what brings the
    // counter from 0 to 1 in rows where an ad was shown.
    if (c.expected == ShownBy::Mediation) mediation->OnInterstitialHidden();
    if (c.expected == ShownBy::MobileAds) mobileAds->OnInterstitialClosed();
    EXPECT_EQ(closed.count, 1);
    // The reload after a close is left to the next frame. Running that frame now keeps it from
    // landing in the middle of the next row, after that row has set interLoaded.
    Frames(1);
  }
}

// The line counts calls and not displayed ads. The first call has nothing loaded and the second
// runs in test mode, yet both add one.
TEST_F(InterstitialGate, EveryCallIsLogged) {
  facade->ShowInterstitial("win", nullptr, nullptr);
  facade->testGame = true;
  facade->ShowInterstitial("win", nullptr, nullptr);
  EXPECT_EQ(engine::Log::Count("=====Interstitial Show success!====="), 2u);
  EXPECT_TRUE(Logged(LogLevel::Info, "=====Interstitial Show success!====="));
}

// The three queries look at different things. CheckStatusShowInter follows the loaded ad,
// CheckTimeShowInter follows the interval, and IsInterReady needs a loaded ad and the master
// switch. Before the ad is loaded the interval has already elapsed, which alone makes neither of
// the other two true.
TEST_F(InterstitialGate, ReadinessQueries) {
  BridgeController::SetTimeIntersitial(20);
  facade->lastTimeShowAd = Now() - 20;
  EXPECT_FALSE(facade->CheckStatusShowInter());
  EXPECT_FALSE(facade->IsInterReady());
  EXPECT_TRUE(facade->CheckTimeShowInter());
  mobileAds->interLoaded = true;
  EXPECT_TRUE(facade->CheckStatusShowInter());
  EXPECT_TRUE(facade->IsInterReady());
  // The ad stays loaded and the time is unchanged, so the master switch is the only thing that can
  // turn the answer to false.
  BridgeController::SetCanShowAds(false);
  EXPECT_FALSE(facade->IsInterReady());
}

// ---- onClosed runs exactly once per call, in every outcome ----

struct CloseCase {
  const char* name;
  // Runs after the loop's common reset, so a row states only what differs from an ordinary call
  // with nothing loaded.
  std::function<void(ServicesTest&, FakeMediation&, FakeMobileAds&, BridgeController&)> before;
  // What the SDK does after the call (closes, fails); may be empty.
  std::function<void(FakeMediation&, FakeMobileAds&)> after;
  // The two "inside" counts are taken as soon as ShowInterstitial returns, the last one after the
  // SDK event and three more frames. There is no final count for closed because the loop demands 1
  // for every row.
  int closedInsideCall;
  int doneInsideCall;
  int doneInTheEnd;
};

class CloseContract : public ServicesTest {};

// The two callbacks differ on failure. When an ad fails to show, closed still runs once but done
// never does, so code that must continue after the call belongs in closed.
TEST_F(CloseContract, ExactlyOnce) {
  // Uses the first-of-run term, which ignores the interval, so earlier rows cannot shut the gate
  // by having just closed an ad.
  auto gatePasses = [](ServicesTest&, FakeMediation&, FakeMobileAds&, BridgeController& f) {
    f.startShow = false;  // "OpenAdsOnAwake" is on by default
  };
  const CloseCase cases[] = {
      {"gate shut", [](ServicesTest&, FakeMediation& m, FakeMobileAds&, BridgeController& f) {
         // Takes away the first-of-run pass. An ad is loaded as well, so it is the refusal and not
         // a missing ad that closes the call.
         f.startShow = true;
         m.interLoaded = true;
       }, nullptr, 1, 0, 0},
      {"nothing loaded", gatePasses, nullptr, 1, 0, 0},
      {"mediation closes normally",
       [&](ServicesTest& s, FakeMediation& m, FakeMobileAds& a, BridgeController& f) {
         gatePasses(s, m, a, f);
         m.interLoaded = true;
       },
       [](FakeMediation& m, FakeMobileAds&) { m.OnInterstitialHidden(); }, 0, 0, 1},
      {"mediation fails to show",
       [&](ServicesTest& s, FakeMediation& m, FakeMobileAds& a, BridgeController& f) {
         gatePasses(s, m, a, f);
         m.interLoaded = true;
       },
       [](FakeMediation& m, FakeMobileAds&) { m.OnInterstitialDisplayFailed("NoFill"); }, 0, 0, 0},
      {"mobile ads closes normally",
       [&](ServicesTest& s, FakeMediation& m, FakeMobileAds& a, BridgeController& f) {
         gatePasses(s, m, a, f);
         a.interLoaded = true;
       },
       [](FakeMediation&, FakeMobileAds& a) { a.OnInterstitialClosed(); }, 0, 0, 1},
      {"mobile ads fails to show",
       [&](ServicesTest& s, FakeMediation& m, FakeMobileAds& a, BridgeController& f) {
         gatePasses(s, m, a, f);
         a.interLoaded = true;
       },
       [](FakeMediation&, FakeMobileAds& a) { a.OnInterstitialFailedToShow("Internal error"); }, 0, 0, 0},
      {"test mode",
       [](ServicesTest&, FakeMediation& m, FakeMobileAds&, BridgeController& f) {
         // In test mode both callbacks run inside the call, so no SDK event has to follow.
         f.testGame = true;
         m.interLoaded = true;
       },
       nullptr, 1, 1, 1},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // startShow is not part of this reset. The rows that depend on it set it in their own hook.
    facade->testGame = false;
    mediation->interLoaded = mobileAds->interLoaded = false;
    mediation->interShown = mobileAds->interShown = 0;
    c.before(*this, *mediation, *mobileAds, *facade);

    Counter closed, done;
    facade->ShowInterstitial("retrylevel", closed.Make(), done.Make());
    EXPECT_EQ(closed.count, c.closedInsideCall);
    EXPECT_EQ(done.count, c.doneInsideCall);
    if (c.after) c.after(*mediation, *mobileAds);
    // The extra frames give a deferred second callback time to appear. The check for exactly 1
    // then catches both a lost close and a doubled one.
    Frames(3);
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(done.count, c.doneInTheEnd);
  }
}

// An ad is loaded on purpose, to show that test mode answers the caller without displaying it. The
// vector records the order, which two counters could not.
TEST_F(CloseContract, TestModeRunsCloseThenDoneBeforeReturning) {
  facade->testGame = true;
  mediation->interLoaded = true;
  std::vector<std::string> order;
  facade->ShowInterstitial("win", engine::MakeCallback([&] { order.push_back("closed"); }),
                           engine::MakeCallback([&] { order.push_back("done"); }));
  EXPECT_EQ(order, (std::vector<std::string>{"closed", "done"}));
  EXPECT_EQ(mediation->interShown, 0);
}

// There is nothing to expect here, as the test passes when the calls return. It covers the refused
// interstitial and the test-mode paths of interstitial and rewarded, where a callback would
// otherwise run inside the call.
TEST_F(CloseContract, AbsentCallbacksAreSkipped) {
  facade->startShow = true;
  facade->ShowInterstitial("win", nullptr, nullptr);
  facade->testGame = true;
  facade->ShowInterstitial("win", nullptr, nullptr);
  facade->ShowRewarded("reward", nullptr, nullptr);
}

TEST_F(CloseContract, SkipFlagHeldWhileTheAdIsUp) {
  Frames(4);  // the close stamp must not be the start's
  mediation->interLoaded = true;
  facade->ShowInterstitial("win", nullptr, nullptr);
  EXPECT_TRUE(facade->ShouldSkipAppOpenAd);
  // The game stands still under the ad: its close comes at the game time of its show.
  float closedAt = Now();
  ASSERT_NE(closedAt, facade->lastTimeShowAd);
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  mediation->OnInterstitialHidden();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(facade->lastTimeShowAd, closedAt);
  EXPECT_EQ(facade->lastTimeShowAdIngame, closedAt);
  EXPECT_TRUE(facade->ShouldSkipAppOpenAd);  // cleared with the reload, on the next frame
  int loads = mediation->interLoads;
  Frames(1);
  EXPECT_FALSE(facade->ShouldSkipAppOpenAd);
  EXPECT_EQ(mediation->interLoads, loads + 1);
}

// Calls the two controllers directly, past the facade's gate. With no ad loaded each one must
// still run closed inside the call and ask for a load, or the caller would wait forever.
TEST_F(CloseContract, ControllerAskedWithoutAdClosesAtOnce) {
  analytics->ClearSent();
  facade->isCheckAppServices = true;
  Counter closed, done;
  EXPECT_FALSE(mediation->ShowInterstitial("win", closed.Make(), done.Make()));
  EXPECT_EQ(closed.count, 1);
  EXPECT_EQ(mediation->interLoads, 1);
  ASSERT_FALSE(analytics->sentEvents().empty());
  EXPECT_EQ(analytics->sentEvents().front().name, "inter_attempt");

  // The same counter carries on, so 1 becomes 2. It must stay 2 over the following frames, and
  // done must not run for an ad that was never shown.
  mobileAds->ShowInterAds("win", closed.Make(), done.Make());
  EXPECT_EQ(closed.count, 2);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "Interstitial ad is not ready yet."));
  Frames(2);
  EXPECT_EQ(closed.count, 2);
  EXPECT_EQ(done.count, 0);
  EXPECT_EQ(mobileAds->interLoads, 1);
}

// ---- The splash interstitial ----

TEST_F(CloseContract, SplashInterstitial) {
  Counter closed;
  // With nothing loaded the splash closes inside the call, so startup can go on.
  facade->ShowInterstitialAOA("inter_splash", closed.Make(), nullptr, false);
  EXPECT_EQ(closed.count, 1);

  mediation->interLoaded = true;
  facade->testGame = true;  // ignored by the splash
  facade->ShowInterstitialAOA("inter_splash", closed.Make(), nullptr, false);
  EXPECT_EQ(mediation->interShown, 1);
  // A splash ad does not use up the first-of-run pass, so the next regular interstitial still gets
  // it.
  EXPECT_FALSE(facade->startShow);
  mediation->OnInterstitialHidden();
  EXPECT_EQ(closed.count, 2);

  BridgeController::SetCanShowAds(false);
  // Loaded again because showing the first ad consumed it. Without this the unchanged counts could
  // be explained by a missing ad. Note that closed does not run here either, unlike in the regular
  // interstitial's refusal.
  mediation->interLoaded = true;
  facade->ShowInterstitialAOA("inter_splash", closed.Make(), nullptr, false);
  EXPECT_EQ(closed.count, 2);  // master switch off: nothing at all
  EXPECT_EQ(mediation->interShown, 1);
}

// ---- Rewarded ----

class Rewarded : public ServicesTest {};

// A missing rewarded ad answers with neither callback, even after 240 frames. The caller gets only
// a new load request, so it must not wait for failed to learn that nothing was shown.
TEST_F(Rewarded, NothingReadyRunsNothingEver) {
  Counter rewarded, failed;
  facade->ShowRewarded("revive", rewarded.Make(), failed.Make());
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "=====Rewarded Show success!===== | placement: revive"));
  EXPECT_EQ(mediation->rewardLoads, 1);
  Frames(240);
  EXPECT_EQ(rewarded.count, 0);
  EXPECT_EQ(failed.count, 0);
  EXPECT_FALSE(facade->IsRewardReady());
}

TEST_F(Rewarded, EarnedOnceThenHidden) {
  mediation->rewardLoaded = true;
  EXPECT_TRUE(facade->IsRewardReady());
  Counter rewarded, failed;
  facade->ShowRewarded("revive", rewarded.Make(), failed.Make());
  EXPECT_EQ(mediation->rewardShown, 1);
  EXPECT_TRUE(facade->ShouldSkipAppOpenAd);
  // Showing the ad does not grant the reward. Only the SDK's reward event does.
  EXPECT_EQ(rewarded.count, 0);
  mediation->OnRewardReceived();
  // A repeated reward event must not pay twice, so the count below stays at 1.
  mediation->OnRewardReceived();
  mediation->OnRewardedHidden();
  EXPECT_EQ(rewarded.count, 1);
  EXPECT_EQ(failed.count, 0);
  // Cleared in the hidden event itself, with no frame in between, unlike the interstitial's flag.
  EXPECT_FALSE(facade->ShouldSkipAppOpenAd);
}

TEST_F(Rewarded, ClosedEarlyRunsNothing) {
  mediation->rewardLoaded = true;
  Counter rewarded, failed;
  facade->ShowRewarded("revive", rewarded.Make(), failed.Make());
  // Hidden without a reward event before it means the player left early. That counts as neither
  // success nor failure, but the next ad is still requested.
  mediation->OnRewardedHidden();
  Frames(10);
  EXPECT_EQ(rewarded.count + failed.count, 0);
  EXPECT_EQ(mediation->rewardLoads, 1);
}

TEST_F(Rewarded, TestModeRewardsAtOnce) {
  facade->testGame = true;
  Counter rewarded, failed;
  facade->ShowRewarded("revive", rewarded.Make(), failed.Make());
  EXPECT_EQ(rewarded.count, 1);
  EXPECT_EQ(failed.count, 0);
  EXPECT_EQ(mediation->rewardShown, 0);
}

// ---- The native overlay after interstitials ----

class NativeOverlay : public ServicesTest {
 protected:
  // One interstitial through the mediation controller, closed by the player.
  void ShowAndClose() {
    mediation->interLoaded = true;
    facade->ShowInterstitial("win", nullptr, nullptr);
    // Showing consumes the loaded ad, so a flag that is still set means the gate refused. A fatal
    // assertion leaves only this helper, and the calling test goes on.
    ASSERT_FALSE(mediation->interLoaded) << "the gate should have let it through";
    mediation->OnInterstitialHidden();
    Frames(1);
  }
};

TEST_F(NativeOverlay, SecondCloseIsFreeThenTheIntervalCounts) {
  // With a threshold of 0 even a play count of 0 reaches it, so the interstitial interval cannot
  // interfere with the overlay's own interval.
  BridgeController::SetTotalLevelPlayToShowInter(0);  // every call passes the gate
  BridgeController::SetTimeNativeOverlay(30);

  // The first close only sets isShowNativeOverlay. It takes the second close to request the
  // overlay.
  ShowAndClose();
  EXPECT_TRUE(overlay->displayRequests.empty());
  EXPECT_FALSE(engine::Log::Contains("=====NativeOverlay Show success!====="));
  EXPECT_TRUE(facade->isShowNativeOverlay);

  ShowAndClose();
  EXPECT_EQ(overlay->displayRequests, std::vector<bool>{true});
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "=====NativeOverlay Show success!====="));

  overlay->DisplayNativeAds(false);  // the player closes the overlay
  EXPECT_EQ(facade->lastTimeShowNativeOverlay, Now());
  overlay->displayRequests.clear();
  // Cleared so that the line found after the third close can only come from that close.
  engine::Log::ClearCaptured();

  ShowAndClose();
  EXPECT_TRUE(overlay->displayRequests.empty());
  EXPECT_TRUE(engine::Log::Contains("=====NativeOverlay Show success!====="));  // logged all the same

  // The frame inside ShowAndClose already used one kStep, which is why it is taken off the 29 s.
  Frames(static_cast<int>((29.0f - kStep) / kStep));  // 29 s after the overlay closed, with this close
  ShowAndClose();
  EXPECT_TRUE(overlay->displayRequests.empty());
  Frames(static_cast<int>(1.0f / kStep) - 1);  // 30 s
  ShowAndClose();
  EXPECT_EQ(overlay->displayRequests, std::vector<bool>{true});
}

TEST_F(NativeOverlay, GatePassedNothingLoadedClosesThenAsks) {
  facade->isShowNativeOverlay = true;
  // No real request count comes near 99, so a callback that never ran cannot pass for one that saw
  // 0 requests.
  size_t requestsAtClose = 99;
  facade->ShowInterstitial("win", engine::MakeCallback([&] { requestsAtClose = overlay->displayRequests.size(); }),
                           nullptr);
  EXPECT_EQ(requestsAtClose, 0u);
  EXPECT_EQ(overlay->displayRequests, std::vector<bool>{true});
}

TEST_F(NativeOverlay, NoRequestWhenTheGateIsShut) {
  // The overlay is already armed, so the shut gate is the only reason left for it not to be
  // requested.
  facade->isShowNativeOverlay = true;
  BridgeController::SetOpenAdsOnAwake(false);
  facade->ShowInterstitial("win", nullptr, nullptr);
  EXPECT_TRUE(overlay->displayRequests.empty());
  EXPECT_FALSE(engine::Log::Contains("=====NativeOverlay Show success!====="));
}

TEST_F(NativeOverlay, MissingOverlayIsOneErrorNotACrash) {
  engine::DestroyImmediate(overlay);
  facade->isShowNativeOverlay = true;
  facade->ShowNativeOverlay();
  facade->ShowNativeOverlay();
  // Two calls meet the missing overlay but only one error line may name it, so the fault is
  // reported once and not on each attempt.
  size_t errors = 0;
  for (const auto& line : engine::Log::Captured())
    if (line.level == engine::LogLevel::Error && line.text.find("NativeInterAds") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1u);
}

}  // namespace
}  // namespace services_test
