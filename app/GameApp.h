// Wires the engine modules and the game's subsystems together and runs frames: the executable's core,
// shared by headless runs and (later) windowed play.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

struct Options {
  bool headless = true;
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  std::string scene;
  std::string script;
  uint64_t seed = 0;
  bool seedGiven = false;
  double seconds = 0;  // 0: no limit
  std::string logLevel = "info";
  bool dumpPrefs = false;
};

std::filesystem::path DefaultDataDir();

class GameApp : public ScriptHost {
 public:
  static constexpr float kFrameDelta = 1.0f / 60.0f;

  explicit GameApp(Options options);
  ~GameApp() override;

  // Opens the settings store, runs `beforeScene` (the script's prelude), reads the build list and loads
  // the first scene; false on failure.
  bool Start(std::string& error, const std::function<bool()>& beforeScene = {});
  bool Frame() override;
  double simulatedSeconds() const override;
  int Run();
  std::string DumpPrefs() const;

 private:
  Options options_;
  engine::Engine engine_;
  engine::PrefsStore store_;
};

}  // namespace app
