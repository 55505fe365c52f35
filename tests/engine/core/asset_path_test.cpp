// Names from data stay inside their folder: the one helper, and the readers that join names to folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CoreTestKit.h"
#include "SceneFolder.h"
#include "engine/core/AssetPath.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AssetPathTest : public core_test::CoreTest {
 protected:
  AssetPathTest() {
    outside_ = folder_.root() / ".." / ("outside-" + std::to_string(::getpid()));
    fs::create_directories(outside_);
    std::ofstream(outside_ / "secret.json") << R"({"objects": [{"name": "Secret"}]})";
    fs::create_symlink(outside_, folder_.root() / "prefabs" / "escape");
    fs::create_symlink(outside_ / "secret.json", folder_.root() / "prefabs" / "Linked.json");
    fs::create_directories(folder_.root() / "prefabs" / "cars");
    Log::ClearCaptured();
  }
  ~AssetPathTest() override { fs::remove_all(outside_); }
  core_test::SceneFolder folder_;
  fs::path outside_;
};

TEST_F(AssetPathTest, NamesResolveOnlyInsideTheirFolder) {
  struct Case {
    std::string name;
    const char* refusal;  // nullptr: the name is fine
  };
  const fs::path prefabs = folder_.root() / "prefabs";
  const Case cases[] = {
      {"Car", nullptr},
      {"cars/Red", nullptr},
      {"cars/./Red", nullptr},
      {"Red.v2", nullptr},
      {"..Car", nullptr},  // only a whole ".." part climbs
      {"", "empty"},
      {"/etc/passwd", "absolute"},
      {"//etc/passwd", "absolute"},
      {"../scenes/Home", "'..'"},
      {"cars/../../outside", "'..'"},
      {"cars/..", "'..'"},
      {"..", "'..'"},
      {std::string("Car\0/../../x", 12), "NUL"},
      {"escape/secret", "outside"},  // a link in the folder that points out of it
      {"Linked", "outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name '" + c.name + "'");
    std::string why;
    const fs::path p = ConfinedPath(prefabs, c.name, ".json", why);
    if (!c.refusal) {
      EXPECT_EQ(p, prefabs / (c.name + ".json")) << why;
      EXPECT_TRUE(why.empty()) << why;
    } else {
      EXPECT_TRUE(p.empty()) << p;
      EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    }
  }
}

// Each reader refuses such a name with one error that says what was asked for, and loads nothing.
TEST_F(AssetPathTest, PrefabAndSceneNamesFromFilesAreConfined) {
  for (const char* name : {"../scenes/Home", "/etc/hostname", "escape/secret", "Linked"}) {
    SCOPED_TRACE(name);
    Log::ClearCaptured();
    const std::string scene = std::string(R"({"objects": [{"prefab": ")") + name + R"(", "name": "P"}]})";
    EXPECT_EQ(t.LoadSceneText(scene, "Bad"), nullptr);
    ASSERT_EQ(ErrorCount(), 1u) << Errors();
    EXPECT_NE(Errors().find("field 'prefab'"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find(name), std::string::npos) << Errors();
    EXPECT_EQ(GameObject::Find("Secret"), nullptr);
    Log::ClearCaptured();
    EXPECT_EQ(Resources::Load(name), nullptr);
    EXPECT_EQ(ErrorCount(), 1u) << Errors();
  }

  folder_.Scene("Home", R"({"objects": [{"name": "HomeRoot"}]})");
  for (const char* list : {R"(["Home", "../prefabs/escape/secret"])", R"(["Home", "/tmp/x"])", R"(["Home", 7])"}) {
    SCOPED_TRACE(list);
    Log::ClearCaptured();
    folder_.BuildList(list);
    EXPECT_FALSE(SceneManager::LoadBuildList());
    EXPECT_EQ(ErrorCount(), 1u) << Errors();
    EXPECT_NE(Errors().find("build.json"), std::string::npos) << Errors();
  }
  // A name asked for at run time that is not in a good build list is refused before any file is read.
  folder_.BuildList(R"(["Home"])");
  ASSERT_TRUE(SceneManager::LoadBuildList());
  Log::ClearCaptured();
  EXPECT_FALSE(SceneManager::LoadSceneNow("../prefabs/escape/secret"));
  EXPECT_EQ(ErrorCount(), 1u) << Errors();
  EXPECT_TRUE(SceneManager::LoadSceneNow("Home")) << Errors();
}

}  // namespace
}  // namespace engine
