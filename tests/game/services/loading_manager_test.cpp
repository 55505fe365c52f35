// The loading scene's controller: the panel at "0%", the home scene (build index 1) brought in
// through a held background load, one instance, and a build list without a home scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/device/Device.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/services/LoadingManager.h"
#include "game/services/ServiceTypes.h"

namespace {

namespace fs = std::filesystem;

class LoadingScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    RegisterServiceComponents();
    root = fs::temp_directory_path() / ("loading_manager_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    std::ofstream(root / "scenes" / "Home.json") << R"({"objects": [{"name": "HomeMarker"}]})";
    engine::SceneManager::SetAssetsRoot(root);
    engine::Screen::SetSleepTimeout(-2);
  }
  void TearDown() override { fs::remove_all(root); }

  void BuildList(const char* json) {
    std::ofstream(root / "scenes" / "build.json") << json;
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
  }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name; }

  // A loading scene with `managers` controllers; the panel starts hidden, as the start shows it.
  engine::Scene* Load(int managers, bool views) {
    std::string objects =
        R"({"name": "Panel", "id": 1, "active": false, "children": [
              {"name": "Progress", "components": [{"type": "Text", "id": 2, "text": ""}]}]})";
    for (int i = 0; i < managers; ++i) {
      objects += R"(, {"name": "LoadingManager)" + std::to_string(i) + R"(", "components": [{"type": "LoadingManager")";
      if (views) objects += R"(, "LoadingMenuObj": {"ref": 1}, "txtProgress": {"ref": 2})";
      objects += "}]}";
    }
    return t.LoadSceneText(R"({"objects": [)" + objects + "]}", "Loading");
  }
  engine::GameObject* Panel() { return engine::FindByPath("Panel"); }

  testing_support::TestEngine t;
  fs::path root;
};

TEST_F(LoadingScene, ShowsThePanelAtZeroAndBringsInTheHomeScene) {
  BuildList(R"(["Loading", "Home"])");
  ASSERT_NE(Load(1, true), nullptr);
  t.Frames(1);
  ASSERT_EQ(ActiveScene(), "Loading") << "the home scene waits for its load";
  EXPECT_TRUE(Panel()->activeSelf());
  EXPECT_EQ(engine::FindByPath("Panel/Progress")->GetComponent<engine::Text>()->text, "0%");
  EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);

  ASSERT_TRUE(t.RunUntil([] { return ActiveScene() == "Home"; }, 10));
  EXPECT_NE(engine::FindByPath("HomeMarker"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Active!"));
  EXPECT_EQ(LoadingManager::instance.get(), nullptr) << "the controller goes with its scene";
}

TEST_F(LoadingScene, LoadsWithoutItsOptionalViews) {
  BuildList(R"(["Loading", "Home"])");
  ASSERT_NE(Load(1, false), nullptr);
  EXPECT_TRUE(t.RunUntil([] { return ActiveScene() == "Home"; }, 10));
}

TEST_F(LoadingScene, ASecondControllerRemovesItselfAndLoadsNothing) {
  BuildList(R"(["Loading", "Home"])");
  ASSERT_NE(Load(2, true), nullptr);
  LoadingManager* first = engine::FindByPath("LoadingManager0")->GetComponent<LoadingManager>();
  EXPECT_EQ(LoadingManager::instance.get(), first);
  t.Frames(1);
  EXPECT_EQ(engine::FindByPath("LoadingManager1")->GetComponent<LoadingManager>(), nullptr);
  ASSERT_TRUE(t.RunUntil([] { return ActiveScene() == "Home"; }, 10));
  // A second load would replace the home scene with a fresh copy a frame later.
  engine::GameObject* marker = engine::FindByPath("HomeMarker");
  t.Frames(5);
  EXPECT_EQ(engine::FindByPath("HomeMarker"), marker);
}

TEST_F(LoadingScene, WithoutAHomeSceneThePanelStaysUp) {
  BuildList(R"(["Loading"])");
  ASSERT_NE(Load(1, true), nullptr);
  t.Frames(10);
  EXPECT_EQ(ActiveScene(), "Loading");
  EXPECT_TRUE(Panel()->activeSelf());
  EXPECT_TRUE(engine::Log::Contains("build index 1"));
}

}  // namespace
