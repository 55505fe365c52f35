// Scene and prefab files (JSON in assets/), the build list, scene loading and prefab templates.
//
// A file is {"objects": [object, ...]}. An object:
//   {"name": "Play", "id": 7, "tag": "Untagged", "layer": 5, "active": true,
//    "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//    "components": [{"type": "Button", "id": 8, "enabled": true, "<field>": value, ...}],
//    "children": [object, ...]}
// or a prefab instance: {"prefab": "Car", "name": ..., "id": ..., "active": ..., "position": ...,
//    "overrides": [{"path": "Body", "component": "Rigidbody", "field": "mass", "value": 900}],
//    "children": [...]}
// References are {"ref": id} or {"ref": id, "path": "Child/Grandchild"}; ids are local to the file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Async.h"

namespace engine {

class GameObject;
class Scene;

class SceneData {
 public:
  // Arrays and objects nested deeper than this are refused: no real scene comes close, and every
  // walk of a document recurses per level.
  static constexpr size_t kMaxNesting = 256;
  // The largest scene or prefab file read (the biggest shipped scene is under 1 MB).
  static constexpr std::uint64_t kMaxFileBytes = 64ull << 20;

  std::string name;
  int buildIndex = -1;
  std::string file;  // for messages
  std::shared_ptr<const nlohmann::json> json;

  // Parses text; on a syntax error logs one message naming the file, line and column, returns null.
  static std::shared_ptr<SceneData> Parse(std::string_view text, std::string file, std::string name);
  static std::shared_ptr<SceneData> ReadFile(const std::filesystem::path& path, std::string name);
};

class SceneBuilder {
 public:
  // Builds the objects of data into scene, inactive and without callbacks. On an error logs one
  // message naming file, object and field and returns false; roots then holds what was built.
  static bool Build(const SceneData& data, Scene* scene, std::vector<GameObject*>& roots);
  // Builds a prefab template (never active).
  static GameObject* BuildTemplate(const SceneData& data);
};

class SceneManager {
 public:
  static void SetAssetsRoot(const std::filesystem::path& root);
  static const std::filesystem::path& AssetsRoot();
  // The build list: scene names in index order (0 the loading scene, 1 "Home", ...).
  static void SetBuildList(std::vector<std::string> names);
  // Reads assets/scenes/build.json (an array of names); false with one error when it cannot.
  static bool LoadBuildList();
  // The same without logging: the one message is in `error`.
  static bool LoadBuildList(std::string& error);
  static constexpr std::uint64_t kMaxBuildListBytes = 1 << 20;
  static int sceneCountInBuildSettings();
  static std::string SceneNameAt(int buildIndex);
  static int BuildIndexOf(std::string_view name);

  // At the end of the frame.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  // In the background: progress stops at 0.9 while allowSceneActivation is false.
  static AsyncOperationPtr LoadSceneAsync(std::string_view name);
  static AsyncOperationPtr LoadSceneAsync(int buildIndex);
  // At once (the runner's first scene, tests). False when the scene cannot be loaded.
  static bool LoadSceneNow(std::string_view name);
  static Scene* GetActiveScene();

  static std::shared_ptr<const SceneData> Read(std::string_view name);
};

// Prefab templates by name from assets/prefabs/, cached per engine.
class Resources {
 public:
  static GameObject* Load(std::string_view name);
};

}  // namespace engine
