// Wires the engine modules and the game's subsystems together and runs frames: the executable's core,
// shared by headless runs (a simulated clock, optionally drawing off-screen for screenshots) and
// windowed play (real time, drawn every frame, capped at the target frame rate, with sound).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

struct Options {
  bool headless = true;
  bool render = false;          // headless only: draw off-screen so scripts can take screenshots
  bool sound = false;           // headless only: play sound through the sound device as a window does
  int width = 0, height = 0;    // 0: 1280 x 720 in a window, the engine's 1920 x 1080 headless
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  std::string scene;
  std::string script;
  uint64_t seed = 0;
  bool seedGiven = false;
  // Simulated seconds to run; none: no limit; 0: the script's set-up and the first scene, then stop.
  std::optional<double> seconds;
  std::string logLevel = "info";
  bool dumpPrefs = false;
  std::string network;                 // "real" or "simulated"; empty: real in a window, simulated headless
  std::vector<std::string> timeHosts;  // replaces the configured trusted-time hosts
  std::filesystem::path musicDir;      // the song picker's folder; empty: the user's music folder
};

// The data folder when --data-dir names none: $XDG_DATA_HOME/drivinggame when that is an absolute path,
// else ~/.local/share/drivinggame.
std::filesystem::path DataDirFor(const char* xdgDataHome, const char* home);
std::filesystem::path DefaultDataDir();
// A JSON string for any bytes: invalid UTF-8 bytes appear as the text \xNN.
std::string JsonText(std::string_view bytes);

class GameApp : public ScriptHost {
 public:
  static constexpr float kFrameDelta = 1.0f / 60.0f;
  // Frames per second in a window when the game sets no target frame rate.
  static constexpr int kDefaultFrameRate = 60;
  // The most bytes of config/remote_config.json read (the shipped one is a few hundred).
  static constexpr std::uint64_t kMaxRemoteDefaultsBytes = 1 << 20;

  explicit GameApp(Options options);
  ~GameApp() override;

  // Opens the settings store, the window or off-screen surface when there is one, runs `beforeScene`
  // (the script's prelude), reads the build list and loads the first scene; false on failure.
  bool Start(std::string& error, const std::function<bool()>& beforeScene = {});
  bool Frame() override;
  double simulatedSeconds() const override;
  int Run();
  std::string DumpPrefs() const;
  engine::PrefsStore& prefs() { return store_; }

 private:
  struct Display;
  bool OpenDisplay(std::string& error);
  void ConfigureNetwork();
  bool WindowFrame();
  void LoadRemoteDefaults();

  Options options_;
  engine::Engine engine_;
  engine::PrefsStore store_;
  std::unique_ptr<Display> display_;  // null when headless without --render
};

}  // namespace app
