// The connectivity monitor: one instance, the first test after a real second, the Wi-Fi state and
// the name look-ups (off the main thread, given up at 5 s), re-tests every 15 s of real time while
// offline, and the two events.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/net/Network.h"
#include "engine/services/JavaBridge.h"
#include "game/services/ConnectInternetManager.h"
#include "game/services/ServiceTypes.h"

namespace {

using engine::Application;
using engine::NetworkReachability;
using engine::net::DnsBehaviour;
using engine::net::Network;
using Quorvyn::ConnectInternetManager;

// The monitor is created in SetUp, which also starts its one-second wait for the first test. The
// listeners are added before any frame runs, so the counters miss no event.
class Connectivity : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterServiceComponents();
    monitor = t.engine.CreateGameObject("Connect Internet Manager")->AddComponent<ConnectInternetManager>();
    monitor->onConnectInternet.AddListener([this] { ++connects; });
    monitor->onDisconnectInternet.AddListener([this] { ++disconnects; });
  }
  // Time scale and reachability are set through static calls and not on this fixture's engine, so
  // they are put back for the next test.
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    SetOnline(true);
  }
  void SetOnline(bool online) {
    Application::SetInternetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                : NetworkReachability::NotReachable);
  }
  // Runs the test to its verdict; false when none came within the frames.
  bool CheckNow(int maxFrames = 30) {
    // Check only starts the test; the verdict arrives during later frames, when isTesting goes
    // back to false.
    monitor->Check();
    return t.RunUntil([this] { return !monitor->isTesting(); }, maxFrames);
  }

  testing_support::TestEngine t;
  ConnectInternetManager* monitor = nullptr;
  int connects = 0, disconnects = 0;
};

TEST_F(Connectivity, FirstTestOneRealSecondAfterCreation) {
  EXPECT_EQ(ConnectInternetManager::instance.get(), monitor);
  // 0.9 s is still short of the wait. The 0.2 s below bring it to 1.1 s, so the test has to start
  // and finish in that stretch.
  t.Seconds(0.9f);
  EXPECT_FALSE(monitor->isFirst);
  EXPECT_FALSE(monitor->isOnline);
  engine::Time::SetTimeScale(0);  // the first test counts real time
  t.Seconds(0.2f);
  EXPECT_TRUE(monitor->isOnline);
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(disconnects, 0);
  EXPECT_FALSE(monitor->isRecheckPending());
  EXPECT_TRUE(engine::Log::Contains("API Level: 33"));
  EXPECT_TRUE(engine::Log::Contains("wifiStatus: WIFI_STATE_ENABLED   isConnecting: True"));
  EXPECT_EQ(engine::Log::Count("HAhahahahah: "), 0u);  // one look-up answered
}

TEST_F(Connectivity, WifiStates) {
  struct Case {
    int state;
    bool queryFails;
    bool online;
    const char* log;
  };
  // The look-ups succeed throughout, so the Wi-Fi state alone decides, and only 0 makes the
  // verdict offline. A state without a name, such as 7, is logged as its number and counts as
  // online. With a failed query the 0 set here is never seen.
  const Case cases[] = {
      {3, false, true, "wifiStatus: WIFI_STATE_ENABLED   isConnecting: True"},
      {1, false, true, "wifiStatus: WIFI_STATE_DISABLED   isConnecting: True"},  // mobile data
      {2, false, true, "wifiStatus: WIFI_STATE_ENABLING   isConnecting: True"},
      {4, false, true, "wifiStatus: WIFI_STATE_UNKNOWN   isConnecting: True"},
      {0, false, false, "wifiStatus: WIFI_STATE_DISABLING   isConnecting: True"},
      {0, true, true, "wifiStatus: WIFI_STATE_DISABLED   isConnecting: True"},  // a failed query reads 1
      {7, false, true, "wifiStatus: 7   isConnecting: True"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    engine::JavaBridge::SetWifiState(c.state);
    engine::JavaBridge::SetWifiQueryFails(c.queryFails);
    // Several cases expect the same line, so one left from an earlier case would hide a missing
    // one.
    engine::Log::ClearCaptured();
    ASSERT_TRUE(CheckNow());
    EXPECT_EQ(monitor->isOnline, c.online);
    EXPECT_TRUE(engine::Log::Contains(c.log));
  }
}

TEST_F(Connectivity, TheOsActiveNetworkQuery) {
  using Net = engine::JavaBridge::ActiveNetwork;
  struct Case {
    const char* name;
    Net network;
    bool activity;
    bool connected;
  };
  const Case cases[] = {
      {"connected", Net::Connected, true, true},
      {"an active network not connected", Net::Disconnected, true, false},
      {"no active network (null)", Net::None, true, false},
      {"no activity to ask through", Net::Connected, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::JavaBridge::SetActiveNetwork(c.network);
    engine::JavaBridge::SetActivityAvailable(c.activity);
    EXPECT_EQ(monitor->NetworkConnectionAndroidRequest(), c.connected);
  }
  engine::JavaBridge::SetActivityAvailable(true);
  engine::JavaBridge::SetActiveNetwork(Net::Connected);
  // It is its own query: the connectivity test does not ask it.
  engine::JavaBridge::SetActiveNetwork(Net::None);
  ASSERT_TRUE(CheckNow());
  EXPECT_TRUE(monitor->isOnline);
  engine::JavaBridge::SetActiveNetwork(Net::Connected);
}

TEST_F(Connectivity, LookUpsThatFailOrHangAreGivenUpAtFiveSeconds) {
  struct Case {
    DnsBehaviour dns;
    float delay;
    size_t failures;  // "HAhahahahah" lines
    double seconds;   // about how long the test took
  };
  // With a 2 s delay, failures come at 2 s and 4 s; the third would come at 6 s, past the limit,
  // so two are logged. Ten quick failures end the test by themselves, without the time-out line.
  const Case cases[] = {
      {DnsBehaviour::Fail, 0, 10, 0.2},    // fast failures: all ten look-ups
      {DnsBehaviour::Fail, 2.0f, 2, 5.0},  // slow ones: the third is still out at 5 s
      {DnsBehaviour::Hang, 0, 0, 5.0},     // no answer at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    Network::SetDns(c.dns, c.delay);
    engine::Log::ClearCaptured();
    double start = engine::Time::realtimeSinceStartup();
    // Two of the cases last five seconds, so they get far more frames than the default 30.
    ASSERT_TRUE(CheckNow(600));
    double took = engine::Time::realtimeSinceStartup() - start;
    EXPECT_FALSE(monitor->isOnline);
    EXPECT_EQ(engine::Log::Count("HAhahahahah: Name or service not known"), c.failures);
    EXPECT_EQ(engine::Log::Count("Time Out!"), c.failures == 10 ? 0u : 1u);
    EXPECT_NEAR(took, c.seconds, 0.2);
    EXPECT_TRUE(monitor->isRecheckPending());
  }
}

TEST_F(Connectivity, OfflineRetestsEveryFifteenRealSecondsEvenWhilePaused) {
  SetOnline(false);
  ASSERT_TRUE(CheckNow());
  EXPECT_FALSE(monitor->isOnline);
  EXPECT_EQ(disconnects, 1);
  EXPECT_TRUE(monitor->isRecheckPending());
  // Also passes the one-second mark of the first test, which must not add a second verdict.
  t.Seconds(14.5f);
  EXPECT_EQ(disconnects, 1);  // the delayed first test sees a test has already run
  // 14.5 + 1.0 = 15.5 s since the verdict, just past the interval.
  t.Seconds(1.0f);
  EXPECT_EQ(disconnects, 2);

  // The connection dialog stops game time; the re-test still comes.
  engine::Time::SetTimeScale(0);
  t.Seconds(15.5f);
  EXPECT_EQ(disconnects, 3);

  SetOnline(true);
  // The re-test still pending from the last offline verdict finds the connection; an online
  // verdict plans no further one.
  t.Seconds(15.5f);
  EXPECT_EQ(connects, 1);
  EXPECT_TRUE(monitor->isOnline);
  EXPECT_FALSE(monitor->isRecheckPending());
}

TEST_F(Connectivity, AskingCancelsThePendingRetest) {
  SetOnline(false);
  ASSERT_TRUE(CheckNow());
  t.Seconds(10);
  // Restarts the 15 s. The old re-test was due 15 s after the first verdict; ten seconds from here
  // is about 20 s, so a third disconnect by then would mean it had survived.
  ASSERT_TRUE(CheckNow());  // "try again"
  EXPECT_EQ(disconnects, 2);
  t.Seconds(10);
  EXPECT_EQ(disconnects, 2);  // the first re-test was cancelled
  t.Seconds(5.5f);
  EXPECT_EQ(disconnects, 3);
}

TEST_F(Connectivity, ATestThatIsAskedAgainWhileRunningReportsOnce) {
  Network::SetDns(DnsBehaviour::Hang);
  monitor->Check();
  t.Frames(5);
  // Changed before the second request, so only the new test can get an answer. The hanging one
  // must be dropped without a verdict of its own, or the sum below would be 2.
  Network::SetDns(DnsBehaviour::Ok);
  ASSERT_TRUE(CheckNow());
  EXPECT_EQ(connects + disconnects, 1);
  EXPECT_TRUE(monitor->isOnline);
}

TEST_F(Connectivity, TheOtherFormRunsItsCallbacksFirst) {
  std::vector<std::string> order;
  monitor->onConnectInternet.AddListener([&] { order.push_back("event"); });
  monitor->CheckInternet([&] { order.push_back("callback"); }, [&] { order.push_back("offline"); });
  t.RunUntil([this] { return !monitor->isTesting(); }, 30);
  EXPECT_EQ(order, (std::vector<std::string>{"callback", "event"}));
}

TEST_F(Connectivity, FocusOutsideTheLoadingSceneTests) {
  // Build index 0 is the loading scene, where regaining focus starts nothing. At index 1 isFirst
  // is set within the SetFocus call, before any frame.
  t.engine.activeScene()->buildIndex = 0;
  t.engine.SetFocus(false);
  t.engine.SetFocus(true);
  EXPECT_FALSE(monitor->isFirst);
  t.engine.activeScene()->buildIndex = 1;
  t.engine.SetFocus(false);
  t.engine.SetFocus(true);
  EXPECT_TRUE(monitor->isFirst);
  t.Frames(3);
  EXPECT_EQ(connects, 1);
}

TEST_F(Connectivity, ADuplicateRemovesItself) {
  engine::GameObject* other = t.engine.CreateGameObject("Another");
  auto* second = other->AddComponent<ConnectInternetManager>();
  engine::Ref<ConnectInternetManager> secondRef(second);
  t.Frames(1);
  // Only the component goes; the object that carried it stays, unlike a duplicate facade, which
  // takes its whole object along.
  EXPECT_FALSE(secondRef);
  EXPECT_NE(engine::GameObject::Find("Another"), nullptr);
  EXPECT_EQ(ConnectInternetManager::instance.get(), monitor);
}

}  // namespace
