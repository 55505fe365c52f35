// SceneLoader: the loading panel, the 3 s minimum in game time, and one load at a time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestEngine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/shared/SceneLoader.h"

namespace fs = std::filesystem;
using engine::Time;

namespace {

// Runs SceneLoader against a small assets folder written to the temp directory, with a build list
// and two scenes that each hold one marker object. SetUp writes the files before it points the
// scene manager at them, then builds a loader with a hidden panel in the starting scene, "Test".
// The tests request a load, step the engine frame by frame and measure how long the active scene
// takes to change. Time scale is static, so TearDown restores it along with removing the folder.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterComponent<SceneLoader>("SceneLoader");
    // The process id keeps test processes that run side by side out of each other's folder, and
    // the removal that follows clears what an aborted run with the same id may have left.
    root = fs::temp_directory_path() / ("scene_loader_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    std::ofstream(root / "scenes" / "build.json") << R"(["Boot", "Home", "Play2"])";
    // For "Play2" this writes Play2.json with one object named Play2Marker, which lets a test
    // prove that the scene's content arrived and not just its name. Boot is in the build list but
    // gets no file.
    for (const char* scene : {"Home", "Play2"})
      std::ofstream(root / "scenes" / (std::string(scene) + ".json"))
          << R"({"objects": [{"name": ")" << scene << R"(Marker"}]})";
    engine::SceneManager::SetAssetsRoot(root);
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());

    auto* obj = t.engine.CreateGameObject("Loader");
    panel = t.engine.CreateGameObject("Panel", &obj->transform());
    panel->SetActive(false);
    loader = obj->AddComponent<SceneLoader>();
    // The panel is assigned before the first frame, so the loader already has it when it starts.
    loader->LoadingMenuObj = panel;
    t.Frames(1);
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    fs::remove_all(root);
  }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name; }
  // Real seconds from now until the active scene is `name`; -1 when it never comes within `limit`.
  float SecondsUntilScene(const std::string& name, float limit = 20) {
    float start = Time::realtimeSinceStartup();
    // The limit in seconds becomes a number of frames at 60 per second, so the default of 20
    // allows 1200 frames.
    bool came = t.RunUntil([&] { return ActiveScene() == name; }, static_cast<int>(limit * 60));
    return came ? Time::realtimeSinceStartup() - start : -1;
  }

  testing_support::TestEngine t;
  fs::path root;
  engine::GameObject* panel = nullptr;
  SceneLoader* loader = nullptr;
};

// The expected real time is the 3 s minimum divided by the time scale: 3 / 0.5 gives 6 and 3 / 2
// gives 1.5.
struct ScaleCase {
  float timeScale;
  float realSeconds;
};
class SceneLoaderScaleTest : public SceneLoaderTest, public ::testing::WithParamInterface<ScaleCase> {};

// The panel must show before any frame runs, while the old scene is still active. The switch may
// come up to one and a half frames early or three frames late, which leaves room for frame
// rounding and for the load itself.
TEST_P(SceneLoaderScaleTest, ShowsThePanelAtOnceAndSwitchesAfterThreeSecondsOfGameTime) {
  Time::SetTimeScale(GetParam().timeScale);
  loader->LoadScene("Play2");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(ActiveScene(), "Test") << "the call only starts the load";
  float took = SecondsUntilScene("Play2");
  EXPECT_GE(took, GetParam().realSeconds - 1.5f * testing_support::TestEngine::kFrame);
  EXPECT_LE(took, GetParam().realSeconds + 3 * testing_support::TestEngine::kFrame);
  EXPECT_NE(engine::GameObject::Find("Play2Marker"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SceneLoaderScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 3.0f}, ScaleCase{0.5f, 6.0f}, ScaleCase{2.0f, 1.5f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                           // Test names may not contain a dot, so the scale is multiplied by 100:
                           // 0.5 becomes Scale50.
                           return "Scale" + std::to_string(static_cast<int>(info.param.timeScale * 100));
                         });

// Ten real seconds at scale 0 must not count towards the minimum. After the scale returns to 1 the
// whole 3 s still have to pass.
TEST_F(SceneLoaderTest, MinimumWaitStandsStillAtTimeScaleZero) {
  Time::SetTimeScale(0);
  loader->LoadScene("Play2");
  t.Seconds(10);
  EXPECT_EQ(ActiveScene(), "Test");
  EXPECT_TRUE(panel->activeSelf());
  Time::SetTimeScale(1);
  float took = SecondsUntilScene("Play2");
  EXPECT_GE(took, 3.0f - 1.5f * testing_support::TestEngine::kFrame);
}

TEST_F(SceneLoaderTest, HomeLoadsTheHomeScene) {
  loader->LoadSceneHome();
  EXPECT_GT(SecondsUntilScene("Home"), 0);
  EXPECT_NE(engine::GameObject::Find("HomeMarker"), nullptr);
}

// The second request comes 1 s into the load, so about 2 s remain and the limit of 3 is enough for
// the first one to finish. The extra 5 s would reveal a Home load that had been queued instead of
// dropped.
TEST_F(SceneLoaderTest, SecondRequestDuringALoadIsIgnored) {
  loader->LoadScene("Play2");
  t.Seconds(1);
  loader->LoadScene("Home");
  EXPECT_TRUE(engine::Log::Contains("'Home' is ignored"));
  EXPECT_GT(SecondsUntilScene("Play2", 3), 0) << "the first load still lands, on its own schedule";
  t.Seconds(5);
  EXPECT_EQ(ActiveScene(), "Play2");
}

TEST_F(SceneLoaderTest, KeptLoaderHidesItsPanelWhenDoneAndCanLoadAgain) {
  // Keeps the loader and its child panel alive across the scene change. Without this both pointers
  // would refer to objects of the old scene when they are checked below.
  engine::DontDestroyOnLoad(&loader->gameObject());
  loader->LoadScene("Play2");
  ASSERT_GT(SecondsUntilScene("Play2"), 0);
  t.Frames(2);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(loader->isLoading());

  loader->LoadScene("Home");
  EXPECT_GT(SecondsUntilScene("Home"), 0);
}

// The error is logged during the call itself, yet the panel is only checked after 3.2 s, just past
// the minimum wait. The loader must then be idle in the old scene and accept a valid request.
TEST_F(SceneLoaderTest, UnknownSceneIsTheEnginesErrorAndTheLoaderRecovers) {
  loader->LoadScene("Nowhere");
  EXPECT_TRUE(engine::Log::Contains("Scene 'Nowhere' couldn't be loaded"));
  t.Seconds(3.2f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(loader->isLoading());
  EXPECT_EQ(ActiveScene(), "Test");
  loader->LoadScene("Play2");
  EXPECT_GT(SecondsUntilScene("Play2"), 0);
}

}  // namespace
