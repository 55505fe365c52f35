#include "app/GameApp.h"

#include <fmt/format.h>

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFile.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"

namespace app {

std::filesystem::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::filesystem::path(xdg) / "drivinggame";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share" / "drivinggame";
}

GameApp::GameApp(Options options) : options_(std::move(options)) {
  RegisterAll();
  engine::LogLevel level = engine::LogLevel::Info;
  engine::Log::ParseLevel(options_.logLevel, level);
  engine::Log::SetConsoleLevel(level);
}

GameApp::~GameApp() {
  store_.Close();
  engine::Prefs::Use(nullptr);
}

bool GameApp::Start(std::string& error, const std::function<bool()>& beforeScene) {
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (ec) engine::Log::Error("Cannot create the data folder {}: {}", options_.dataDir.string(), ec.message());
  engine::Application::SetPersistentDataPath(options_.dataDir);
  store_.Open(options_.dataDir / "prefs.db");
  engine::Prefs::Use(&store_);
  // Settings reach the disk at the end of every frame that wrote some, on pause and on quit.
  engine_.AddHook(engine::Hook::FrameEnd, [this] {
    if (store_.dirty()) store_.Commit();
  });
  engine_.AddHook(engine::Hook::Pause, [this] { store_.Commit(); });
  engine_.AddHook(engine::Hook::Quit, [this] { store_.Commit(); });
  if (options_.seedGiven) engine::Random::InitState(options_.seed);

  if (beforeScene && !beforeScene()) return false;

  engine::SceneManager::SetAssetsRoot(options_.assetsDir);
  if (!engine::SceneManager::LoadBuildList()) {
    error = "cannot read the build list under " + options_.assetsDir.string();
    return false;
  }
  std::string first = options_.scene.empty() ? engine::SceneManager::SceneNameAt(0) : options_.scene;
  if (first.empty() || !engine::SceneManager::LoadSceneNow(first)) {
    error = "cannot load the scene '" + first + "'";
    return false;
  }
  return true;
}

bool GameApp::Frame() {
  if (engine_.quitRequested()) return false;
  if (options_.seconds > 0 && simulatedSeconds() >= options_.seconds - 1e-9) return false;
  engine_.Tick(kFrameDelta);
  return !engine_.quitRequested();
}

double GameApp::simulatedSeconds() const { return const_cast<engine::Engine&>(engine_).time().realtime; }

std::string GameApp::DumpPrefs() const {
  std::string out = "{";
  bool first = true;
  for (auto& [key, value] : store_.AllValues()) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    out += nlohmann::json(key).dump();
    out += ": ";
    if (std::holds_alternative<std::string>(value)) out += nlohmann::json(std::get<std::string>(value)).dump();
    else out += FormatPref(value);
  }
  out += first ? "}" : "\n}";
  return out;
}

int GameApp::Run() {
  std::string error;
  std::optional<Script> script;
  if (!options_.script.empty()) {
    script = Script::Load(options_.script, error);
    if (!script) {
      std::cerr << error << "\n";
      return 1;
    }
  }
  int rc = 0;
  size_t prelude = script ? script->PreludeLength() : 0;
  bool started = Start(error, [&] {
    bool stopped = false;
    if (auto failure = script ? script->Run(*this, stopped, 0, prelude) : std::nullopt) {
      std::cerr << *failure << "\n";
      rc = 1;
      return false;
    }
    return true;
  });
  if (!started) {
    if (rc == 0) std::cerr << "game: " << error << "\n";
    return 1;
  }
  if (script) {
    bool stopped = false;
    if (auto failure = script->Run(*this, stopped, prelude, script->lines().size())) {
      std::cerr << *failure << "\n";
      rc = 1;
    }
  } else {
    // No script: run until the time limit (or the game quits).
    while (Frame()) {
    }
    engine::Scene* scene = engine_.activeScene();
    std::cerr << fmt::format("game: {} frames, {:.1f} s simulated, scene '{}'\n", engine_.time().frameCount,
                             simulatedSeconds(), scene ? scene->name : std::string());
  }
  store_.Commit();
  if (options_.dumpPrefs) std::cout << DumpPrefs() << std::endl;
  return rc;
}

}  // namespace app
