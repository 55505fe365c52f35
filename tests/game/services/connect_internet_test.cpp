// The connectivity monitor: one instance, the first test after a real second, re-tests every
// 15 s of game time while offline, and the two events.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "game/services/ConnectInternetManager.h"
#include "game/services/ServiceTypes.h"

namespace {

using engine::Application;
using engine::NetworkReachability;
using Quorvyn::ConnectInternetManager;

class Connectivity : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterServiceComponents();
    monitor = t.engine.CreateGameObject("Connect Internet Manager")->AddComponent<ConnectInternetManager>();
    monitor->onConnectInternet.AddListener([this] { ++connects; });
    monitor->onDisconnectInternet.AddListener([this] { ++disconnects; });
  }
  void SetOnline(bool online) {
    Application::SetInternetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                : NetworkReachability::NotReachable);
  }

  testing_support::TestEngine t;
  ConnectInternetManager* monitor = nullptr;
  int connects = 0, disconnects = 0;
};

TEST_F(Connectivity, FirstTestOneRealSecondAfterCreation) {
  EXPECT_EQ(ConnectInternetManager::instance.get(), monitor);
  t.Seconds(0.9f);
  EXPECT_FALSE(monitor->isFirst);
  EXPECT_FALSE(monitor->isOnline);
  engine::Time::SetTimeScale(0);  // the first test counts real time
  t.Seconds(0.2f);
  EXPECT_TRUE(monitor->isOnline);
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(disconnects, 0);
  EXPECT_FALSE(monitor->IsInvoking("Check"));
  EXPECT_TRUE(engine::Log::Contains("wifiStatus: WIFI_STATE_DISABLED   isConnecting: True"));
}

TEST_F(Connectivity, OfflineRetestsEveryFifteenGameSeconds) {
  SetOnline(false);
  monitor->Check();
  EXPECT_FALSE(monitor->isOnline);
  EXPECT_EQ(disconnects, 1);
  EXPECT_TRUE(monitor->IsInvoking("Check"));
  t.Seconds(14.9f);
  EXPECT_EQ(disconnects, 1);  // the delayed first test sees a test has already run
  t.Seconds(0.2f);
  EXPECT_EQ(disconnects, 2);

  engine::Time::SetTimeScale(0);  // a paused game holds the re-test
  t.Seconds(30);
  EXPECT_EQ(disconnects, 2);
  engine::Time::SetTimeScale(1);

  SetOnline(true);
  t.Seconds(15.1f);
  EXPECT_EQ(connects, 1);
  EXPECT_TRUE(monitor->isOnline);
  EXPECT_FALSE(monitor->IsInvoking("Check"));
}

TEST_F(Connectivity, AskingCancelsThePendingRetest) {
  SetOnline(false);
  monitor->Check();
  t.Seconds(10);
  monitor->Check();  // "try again"
  EXPECT_EQ(disconnects, 2);
  t.Seconds(10);
  EXPECT_EQ(disconnects, 2);  // the first re-test was cancelled
  t.Seconds(5.1f);
  EXPECT_EQ(disconnects, 3);
}

TEST_F(Connectivity, FocusOutsideTheLoadingSceneTests) {
  t.engine.activeScene()->buildIndex = 0;
  t.engine.SetFocus(false);
  t.engine.SetFocus(true);
  EXPECT_FALSE(monitor->isFirst);
  t.engine.activeScene()->buildIndex = 1;
  t.engine.SetFocus(false);
  t.engine.SetFocus(true);
  EXPECT_TRUE(monitor->isFirst);
  EXPECT_EQ(connects, 1);
}

TEST_F(Connectivity, ADuplicateRemovesItself) {
  engine::GameObject* other = t.engine.CreateGameObject("Another");
  auto* second = other->AddComponent<ConnectInternetManager>();
  engine::Ref<ConnectInternetManager> secondRef(second);
  t.Frames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_NE(engine::GameObject::Find("Another"), nullptr);
  EXPECT_EQ(ConnectInternetManager::instance.get(), monitor);
}

}  // namespace
