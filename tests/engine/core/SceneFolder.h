// A throw-away assets folder (scenes/, prefabs/, build.json) for tests that load files by name.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/SceneFile.h"

namespace core_test {

// Creates an assets folder under the system's temp directory, makes it the scene manager's root,
// and deletes it with the object. Tests fill it through the writers, which replace a file that
// already exists. The process id and a running number in the name keep folders apart across
// processes and instances.
class SceneFolder {
 public:
  SceneFolder() {
    static int serial = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("core-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "prefabs");
    engine::SceneManager::SetAssetsRoot(root_);
  }
  ~SceneFolder() {
    // With an error code remove_all reports failure instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would delete the same folder a second time.
  SceneFolder(const SceneFolder&) = delete;
  SceneFolder& operator=(const SceneFolder&) = delete;

  void Scene(const std::string& name, const std::string& json) { Write(root_ / "scenes" / (name + ".json"), json); }
  void Prefab(const std::string& name, const std::string& json) { Write(root_ / "prefabs" / (name + ".json"), json); }
  void BuildList(const std::string& json) { Write(root_ / "scenes" / "build.json", json); }
  const std::filesystem::path& root() const { return root_; }

 private:
  // The temporary stream closes at the end of the statement, so the file is complete when the
  // caller loads it.
  static void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
  std::filesystem::path root_;
};

}  // namespace core_test
