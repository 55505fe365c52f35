// Link operations (log line, app-open skip flag, callback before the page opens) and helpers.
#include <functional>
#include <string>

#include "ServicesFixture.h"
#include "engine/device/Device.h"
#include "game/services/CommunityLinks.h"
#include "game/services/ConnectInternetManager.h"

namespace services_test {
namespace {

using engine::Application;
using Orbelt::Bridge::BridgeController;
namespace Links = NuskMobileAds::CommunityLinks;

// Each row wraps one operation in the same signature. Operations that have no callback ignore the
// argument, and takesCallback then makes the loop expect 0 runs.
struct LinkCase {
  const char* name;
  std::function<void(BridgeController&, engine::Callback)> call;
  const char* logLine;
  bool setsSkipFlag;
  bool takesCallback;
  std::string opens;  // empty: nothing opens
  bool startsReview;
};

class LinkOperations : public ServicesTest {};

TEST_F(LinkOperations, LogSkipFlagCallbackThenAction) {
  // SubscribeYtb is handed an address, yet the row expects kVideoChannel to open. The argument
  // does not choose the page.
  const LinkCase cases[] = {
      {"RateGame", [](BridgeController& f, engine::Callback cb) { f.RateGame(cb); }, "=====Rate Success=====", true,
       true, "", true},
      {"ShareGame", [](BridgeController& f, engine::Callback cb) { f.ShareGame(cb); }, "=====Share Success=====",
       false, true, "", false},
      {"PublishHighScore", [](BridgeController& f, engine::Callback) { f.PublishHighScore(42); },
       "=====Publish Score:42Success=====", false, false, "", false},
      {"ShowLeaderBoard", [](BridgeController& f, engine::Callback) { f.ShowLeaderBoard(); },
       "=====Show Leaderboard success!=====", false, false, "", false},
      {"ShowFacebook", [](BridgeController& f, engine::Callback cb) { f.ShowFacebook(cb); },
       "=====Show Facebook Success=====", true, true, Links::kPublisherPage, false},
      {"FollowTikTok", [](BridgeController& f, engine::Callback cb) { f.FollowTikTok(cb); },
       "=====Show TikTok Success=====", true, true, Links::kShortVideoPage, false},
      {"SubcribeYoutube", [](BridgeController& f, engine::Callback cb) { f.SubcribeYoutube(cb); },
       "=====Show Youtube Success=====", true, true, Links::kVideoChannel, false},
      {"ShowInstagram", [](BridgeController& f, engine::Callback cb) { f.ShowInstagram(cb); },
       "=====Show Instagram Success=====", true, true, Links::kPhotoNetwork, false},
      {"SubscribeYtb", [](BridgeController& f, engine::Callback cb) { f.SubscribeYtb("https://unused.example", cb); },
       "=====Subcribe Youtube Success=====", true, true, Links::kVideoChannel, false},
      {"Moregames", [](BridgeController& f, engine::Callback) { f.Moregames(); },
       "=====Show Moregames success!=====", true, false, "", false},
      {"ShowWebsite", [](BridgeController& f, engine::Callback) { f.ShowWebsite(); },
       "=====Show Website success!=====", true, false, "", false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag stays set after an operation, so without this reset a row that expects false would
    // see the value of the row before.
    facade->ShouldSkipAppOpenAd = false;
    engine::Log::ClearCaptured();
    // Opened pages and review flows add up over all rows, so they are compared with a starting
    // count and not with fixed numbers.
    size_t urlsBefore = Application::openedUrls().size();
    int reviewsBefore = review->reviewFlowsStarted();

    int calls = 0;
    bool loggedFirst = false, flagFirst = false;
    size_t urlsAtCallback = 0;
    // The callback samples the log, the flag and the page count at the moment it runs. This is how
    // the order is proved, since after the call everything has happened already.
    auto cb = engine::MakeCallback([&] {
      ++calls;
      loggedFirst = engine::Log::Contains(c.logLine);
      flagFirst = facade->ShouldSkipAppOpenAd;
      urlsAtCallback = Application::openedUrls().size();
    });
    c.call(*facade, cb);

    // Stops the test here when nothing was logged, because front() on an empty container is
    // undefined.
    ASSERT_EQ(engine::Log::Captured().empty(), false);
    EXPECT_EQ(engine::Log::Captured().front().text, c.logLine);
    EXPECT_EQ(engine::Log::Captured().front().level, engine::LogLevel::Info);
    EXPECT_EQ(facade->ShouldSkipAppOpenAd, c.setsSkipFlag);
    EXPECT_EQ(calls, c.takesCallback ? 1 : 0);
    if (c.takesCallback) {
      EXPECT_TRUE(loggedFirst);
      EXPECT_EQ(flagFirst, c.setsSkipFlag);
      EXPECT_EQ(urlsAtCallback, urlsBefore);
    }
    // Checked before back() is read, so the last entry is known to be the page this row opened and
    // not an older one.
    ASSERT_EQ(Application::openedUrls().size(), urlsBefore + (c.opens.empty() ? 0 : 1));
    if (!c.opens.empty()) {
      EXPECT_EQ(Application::openedUrls().back(), c.opens);
    }
    EXPECT_EQ(review->reviewFlowsStarted(), reviewsBefore + (c.startsReview ? 1 : 0));
  }
}

// The caller's callback does not depend on the controller. Two calls give two callbacks, but the
// missing controller is logged only once.
TEST_F(LinkOperations, CallbackRunsEvenWithoutTheCommunityController) {
  facade->Communnity = nullptr;
  Counter rewarded;
  facade->ShowFacebook(rewarded.Make());
  facade->ShowFacebook(rewarded.Make());
  EXPECT_EQ(rewarded.count, 2);
  EXPECT_EQ(engine::Log::Count("Communnity is not set"), 1u);
}

TEST_F(LinkOperations, CommunityStorePage) {
  EXPECT_EQ(community->url, "market://details?id=" + Application::identifier());
  community->RateGame();
  EXPECT_EQ(Application::openedUrls().back(), community->url);
  // An empty address takes the branch that only warns and opens nothing useful to compare, so the
  // log is checked.
  community->url.clear();
  community->RateGame();
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Unable to open URL, invalid OS"));
}

// Holds the operation to having no effect: no log line, no skip flag and no page.
TEST_F(LinkOperations, InstallGameDoesNothing) {
  size_t urls = Application::openedUrls().size();
  facade->InstallGame();
  EXPECT_TRUE(engine::Log::Captured().empty());
  EXPECT_FALSE(facade->ShouldSkipAppOpenAd);
  EXPECT_EQ(Application::openedUrls().size(), urls);
}

class Helpers : public ServicesTest {};

TEST_F(Helpers, HostNamesWrapBothWays) {
  facade->urls = {"https://a.example", "https://b.example", "https://c.example", "d.example", "https://e.example"};
  // Five hosts make the index wrap modulo 5. Index 7 gives 2, and -6 leaves a remainder of -1,
  // which wraps to 4. The smallest int leaves -3 and wraps to 2, so simply negating the index
  // would overflow. It is written as a subtraction because 2147483648 does not fit an int. The
  // entry without a scheme comes back unchanged.
  const std::pair<int, const char*> cases[] = {{0, "a.example"}, {4, "e.example"}, {5, "a.example"},
                                               {7, "c.example"}, {-1, "e.example"}, {-6, "e.example"},
                                               {3, "d.example"}, {-2147483647 - 1, "c.example"}};
  for (auto [index, host] : cases) {
    SCOPED_TRACE(index);
    EXPECT_EQ(facade->GetHostNameOrAddress(index), host);
  }
}

TEST_F(Helpers, DefaultHostsAreSecureAddresses) {
  for (const std::string& u : facade->urls) EXPECT_TRUE(u.starts_with("https://")) << u;
  EXPECT_EQ(facade->GetHostNameOrAddress(-1), facade->urls[4].substr(8));
  EXPECT_EQ(facade->GetHostNameOrAddress(7), facade->urls[2].substr(8));
}

TEST_F(Helpers, HasInternet) {
  EXPECT_TRUE(facade->HasInternet());
  Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  EXPECT_FALSE(facade->HasInternet());
  // Reachability still says NotReachable here, so the final true shows that the monitor's isOnline
  // takes precedence once the component exists.
  auto* monitor = root->AddComponent<Quorvyn::ConnectInternetManager>();
  monitor->isOnline = true;
  EXPECT_TRUE(facade->HasInternet());
}

// Only the running application's own identifier counts as installed here, and an empty name gives
// false.
TEST_F(Helpers, AppInstallation) {
  EXPECT_TRUE(facade->CheckAppInstallation(Application::identifier()));
  EXPECT_FALSE(facade->CheckAppInstallation("com.example.other"));
  EXPECT_FALSE(facade->CheckAppInstallation(""));
}

TEST_F(Helpers, FixedAnswers) {
  EXPECT_TRUE(facade->CheckLevelShowAds(3));
  EXPECT_FALSE(facade->CheckShowInterReward());
  facade->PlayCount = 1;
  EXPECT_FALSE(facade->IsCheckLevelShowInter());
  facade->PlayCount = 2;
  EXPECT_TRUE(facade->IsCheckLevelShowInter());
  Counter rewarded, failed;
  // Grants the reward inside the call although no ad was loaded, and never reports failure.
  facade->ShowIntersitialRewardedAd(rewarded.Make(), failed.Make());
  EXPECT_EQ(rewarded.count, 1);
  EXPECT_EQ(failed.count, 0);
}

// The second argument forces the output. "quiet" is dropped because the setting is off and it is
// not forced, "forced" passes with the setting off, and "loud" passes through the setting alone.
TEST_F(Helpers, DebugLogFollowsTheDeviceTestSetting) {
  BridgeController::SetIsDeviceTest(false);
  facade->Debug_Log("quiet", false);
  facade->Debug_LogWarning("forced", true);
  BridgeController::SetIsDeviceTest(true);
  facade->Debug_LogError("loud", false);
  EXPECT_FALSE(engine::Log::Contains("quiet"));
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "forced"));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "loud"));
}

}  // namespace
}  // namespace services_test
