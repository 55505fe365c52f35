// What the game asks of the phone is recorded per engine: links, quit, screen and identity.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/device/Device.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Drives the static Application, Screen and SystemInfo calls and reads back what they recorded.
// The values belong to the running engine, so each test builds a TestEngine before touching them,
// and a later engine starts from the defaults again. Quitting is the one request here that reaches
// game objects: it calls OnApplicationQuit on components, which this watcher counts.
struct QuitWatcher : Component {
  int quits = 0;
  void OnApplicationQuit() override { ++quits; }
};

TEST(Application, OpenedLinksAreRecordedInOrderAndLogged) {
  TestEngine t;
  EXPECT_TRUE(Application::openedUrls().empty());
  Application::OpenURL("https://example.com/privacy");
  Application::OpenURL("market://details?id=x");
  // The list keeps the order of the calls, and an address with an app scheme is recorded just like
  // a web one.
  EXPECT_EQ(Application::openedUrls(),
            (std::vector<std::string>{"https://example.com/privacy", "market://details?id=x"}));
  EXPECT_TRUE(Log::Contains("OpenURL: market://details?id=x"));
}

TEST(Application, IdentifierIsTheConfiguredOneAndAnEmptyOneKeepsIt) {
  // Declared outside the block so that the built-in value outlives the first engine and can be
  // compared with the second one's.
  std::string builtIn;
  {
    TestEngine t;
    builtIn = Application::identifier();
    EXPECT_FALSE(builtIn.empty());
    Application::SetIdentifier("com.example.other");
    EXPECT_EQ(Application::identifier(), "com.example.other");
    Application::SetIdentifier("");
    EXPECT_EQ(Application::identifier(), "com.example.other");
  }
  TestEngine fresh;
  EXPECT_EQ(Application::identifier(), builtIn) << "a new run starts from the built-in one";
}

TEST(Application, QuitTellsEveryComponentOnceAndIsRemembered) {
  TestEngine t;
  auto* w = t.engine.CreateGameObject("W")->AddComponent<QuitWatcher>();
  EXPECT_FALSE(Application::isQuitting());
  Application::Quit();
  // The second request is logged again but does not call the component again, hence one quit and
  // two log entries below.
  Application::Quit();
  EXPECT_TRUE(Application::isQuitting());
  EXPECT_EQ(w->quits, 1);
  EXPECT_EQ(Log::Count("Application.Quit"), 2u);
}

TEST(Application, SettingsAndIdentity) {
  TestEngine t;
  EXPECT_FALSE(Application::version().empty());
  EXPECT_FALSE(Application::identifier().empty());
  EXPECT_FALSE(Application::productName().empty());
  // A fresh engine reports -1 until a rate is set.
  EXPECT_EQ(Application::targetFrameRate(), -1);
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  // Reachability starts as a local network, so a test of offline behaviour has to set NotReachable
  // itself.
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::SetPersistentDataPath("/tmp/somewhere");
  EXPECT_EQ(Application::persistentDataPath(), std::filesystem::path("/tmp/somewhere"));
}

TEST(Screen, ResolutionIsKeptPositiveAndSleepTimeoutRecorded) {
  TestEngine t;
  EXPECT_GT(Screen::width(), 0);
  EXPECT_GT(Screen::dpi(), 0);
  Screen::SetResolution(720, 1280);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  // Zero and negative sizes are raised to 1 on each side, so code that divides by the width or
  // height never meets a zero.
  Screen::SetResolution(0, -5);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
  EXPECT_EQ(Screen::sleepTimeout(), -2);
  Screen::SetSleepTimeout(-1);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
}

TEST(SystemInfo, DeviceIdentifierIsStableAndSettable) {
  TestEngine t;
  std::string id = SystemInfo::deviceUniqueIdentifier();
  EXPECT_FALSE(id.empty());
  // Asking twice must give the same answer, which a value made up anew on each call would not.
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
  SystemInfo::SetDeviceUniqueIdentifier("abc");
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "abc");
}

TEST(Device, EveryEngineStartsAfresh) {
  {
    TestEngine t;
    Application::OpenURL("https://a");
    Screen::SetResolution(10, 10);
    SystemInfo::SetDeviceUniqueIdentifier("abc");
    Application::SetTargetFrameRate(30);
  }
  TestEngine t;
  EXPECT_TRUE(Application::openedUrls().empty());
  // The default width is not spelled out; it is enough that the 10 set above is gone.
  EXPECT_NE(Screen::width(), 10);
  EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), "abc");
  EXPECT_EQ(Application::targetFrameRate(), -1);
}

}  // namespace
}  // namespace engine
