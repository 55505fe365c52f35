#include "app/GameApp.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/Commands.h"
#include "app/FramePacer.h"
#include "app/KeyboardDriving.h"
#include "app/Registration.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFile.h"
#include "engine/device/MusicFolder.h"
#include "engine/device/Device.h"
#include "engine/input/SdlInput.h"
#include "engine/net/Network.h"
#include "game/services/ServiceConfig.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/RemoteConfigService.h"

namespace app {

std::filesystem::path DataDirFor(const char* xdgDataHome, const char* home) {
  // The XDG rules: a relative XDG_DATA_HOME is invalid and ignored, as an unset one is.
  if (xdgDataHome && *xdgDataHome == '/') return std::filesystem::path(xdgDataHome) / "drivinggame";
  return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share" / "drivinggame";
}

std::filesystem::path DefaultDataDir() { return DataDirFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

using SteadyClock = std::chrono::steady_clock;

// What a run that draws has: the window (or off-screen surface), the renderer in its GL context, the
// window's input, and the pacing of real-time frames.
struct GameApp::Display {
  std::unique_ptr<engine::RenderWindow> window;
  std::unique_ptr<engine::Renderer> renderer;  // after the window: freed while its context lives
  engine::SdlInput input;
  SteadyClock::time_point lastFrame;
  FramePacer pacer;
  bool clockStarted = false;
};

GameApp::GameApp(Options options) : options_(std::move(options)) {
  RegisterAll();
  engine::LogLevel level = engine::LogLevel::Info;
  engine::Log::ParseLevel(options_.logLevel, level);
  engine::Log::SetConsoleLevel(level);
}

GameApp::~GameApp() {
  engine::FrameCapture::SetSource(nullptr);
  engine::Audio::SetBackend(nullptr);
  display_.reset();
  store_.Close();
  engine::Prefs::Use(nullptr);
}

bool GameApp::Start(std::string& error, const std::function<bool()>& beforeScene) {
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (ec) engine::Log::Error("Cannot create the data folder {}: {}", options_.dataDir.string(), ec.message());
  engine::Application::SetPersistentDataPath(options_.dataDir);
  engine::MusicFolder::SetOverride(options_.musicDir);
  store_.Open(options_.dataDir / "prefs.db");
  engine::Prefs::Use(&store_);
  // Settings reach the disk at the end of every frame that wrote some, on pause and on quit.
  engine_.AddHook(engine::Hook::FrameEnd, [this] {
    if (store_.dirty()) store_.Commit();
  });
  engine_.AddHook(engine::Hook::Pause, [this] { store_.Commit(); });
  engine_.AddHook(engine::Hook::Quit, [this] { store_.Commit(); });
  if (options_.seedGiven) engine::Random::InitState(options_.seed);
  if (options_.width > 0 && options_.height > 0) engine::Screen::SetResolution(options_.width, options_.height);
  if ((!options_.headless || options_.render) && !OpenDisplay(error)) return false;
  if (options_.headless && options_.sound) {
    // Asked for, so a missing device is an error rather than a silent run.
    auto audio = engine::SdlAudioBackend::Open();
    if (!audio) {
      error = "--sound: no sound device could be opened (SDL_AUDIODRIVER=dummy gives a silent one)";
      return false;
    }
    engine::Audio::SetBackend(std::move(audio));
  }

  LoadRemoteDefaults();
  if (beforeScene && !beforeScene()) return false;

  engine::SceneManager::SetAssetsRoot(options_.assetsDir);
  ConfigureNetwork();
  // Without the build list there is no scene to start: its one error ends the run.
  if (!engine::SceneManager::LoadBuildList(error)) return false;
  std::string first = options_.scene.empty() ? engine::SceneManager::SceneNameAt(0) : options_.scene;
  if (first.empty() || !engine::SceneManager::LoadSceneNow(first)) {
    error = "cannot load the scene '" + first + "'";
    return false;
  }
  return true;
}

// The services' hosts from assets/config, then the command line's; which network is used.
void GameApp::ConfigureNetwork() {
  // The file is optional: without it the built-in hosts serve. One that is there must read.
  std::string why;
  std::filesystem::path config = options_.assetsDir / "config" / "services.json";
  std::error_code ec;
  if (!std::filesystem::exists(config, ec))
    engine::Log::Info("{}: no service configuration; the built-in time hosts are used", config.string());
  else if (!ServiceConfig::Load(config, why))
    engine::Log::Error("{}", why);
  engine::Application::SetIdentifier(ServiceConfig::packageId());
  if (!options_.timeHosts.empty()) ServiceConfig::SetTimeHosts(options_.timeHosts);
  bool simulated = options_.network.empty() ? options_.headless : options_.network == "simulated";
  engine::net::Network::SetSimulated(simulated);
}

bool GameApp::OpenDisplay(std::string& error) {
  auto d = std::make_unique<Display>();
  engine::WindowOptions w;
  w.title = engine::Application::productName();
  w.offscreen = options_.headless;
  // Headless pictures keep the engine's screen size, so layouts match the headless runs' own.
  w.width = options_.width > 0 ? options_.width : options_.headless ? engine::Screen::width() : 1280;
  w.height = options_.height > 0 ? options_.height : options_.headless ? engine::Screen::height() : 720;
  d->window = engine::RenderWindow::Open(w, error);
  if (!d->window) return false;
  d->renderer = std::make_unique<engine::Renderer>();
  if (!d->renderer->Init(error)) {
    error = "cannot draw: " + error;
    return false;
  }
  int pw = d->window->pixelWidth(), ph = d->window->pixelHeight();
  engine::Screen::SetResolution(pw, ph);
  d->input.SetWindowSize(d->window->width(), d->window->height(), pw, ph);
  engine::Log::Info("{}: {}, {} x {}", options_.headless ? "Off-screen" : "Window", d->window->description(), pw, ph);
  Display* raw = d.get();
  engine::FrameCapture::SetSource([raw](std::string& why) {
    return raw->renderer->Capture(raw->window->pixelWidth(), raw->window->pixelHeight(), why);
  });
  if (!options_.headless) {
    if (auto audio = engine::SdlAudioBackend::Open()) engine::Audio::SetBackend(std::move(audio));
    KeyboardDriving::Install();
  }
  display_ = std::move(d);
  return true;
}

bool GameApp::Frame() {
  if (engine_.quitRequested()) return false;
  if (options_.seconds && simulatedSeconds() >= *options_.seconds - 1e-9) return false;
  if (!options_.headless && display_) return WindowFrame();
  engine_.Tick(kFrameDelta);
  return !engine_.quitRequested();
}

// One real-time frame: the window's events, the game on the time that really passed, the picture,
// then a wait for the frame rate's next slot. A minimised window stops the game's frames until it is
// restored.
bool GameApp::WindowFrame() {
  Display& d = *display_;
  d.input.PumpEvents();
  while (d.input.minimized() && !engine_.quitRequested()) {
    d.input.WaitForEvents(100);
    d.clockStarted = false;  // the time away is not one long frame
  }
  if (engine_.quitRequested()) return false;

  int pw = d.window->pixelWidth(), ph = d.window->pixelHeight();
  if (pw != engine::Screen::width() || ph != engine::Screen::height()) engine::Screen::SetResolution(pw, ph);
  d.input.SetWindowSize(d.window->width(), d.window->height(), pw, ph);

  SteadyClock::time_point now = SteadyClock::now();
  float dt = kFrameDelta;
  if (d.clockStarted) dt = std::min(std::chrono::duration<float>(now - d.lastFrame).count(), 0.25f);
  else d.pacer.Start(now);
  d.clockStarted = true;
  d.lastFrame = now;
  engine_.Tick(dt);
  if (engine_.quitRequested()) return false;
  d.renderer->Draw(pw, ph);
  d.window->Swap();

  int fps = engine::Application::targetFrameRate();
  std::this_thread::sleep_until(d.pacer.NextSlot(SteadyClock::now(), fps, kDefaultFrameRate));
  return !engine_.quitRequested();
}

// The values the stand-in remote configuration serves, from config/remote_config.json: one JSON
// object of key to value, at most kMaxRemoteDefaultsBytes. A file that is there and cannot be read is
// one error; the service then serves none.
void GameApp::LoadRemoteDefaults() {
  std::filesystem::path path = options_.assetsDir / "config" / "remote_config.json";
  engine::FileBytes file = engine::ReadFileCapped(path, kMaxRemoteDefaultsBytes);
  if (file.problem == engine::FileProblem::kMissing) return;
  if (!file) {
    engine::Log::Error("{}; the remote configuration serves none from it", file.error);
    return;
  }
  engine::RemoteConfigService::LoadServerValues(*file.bytes, path.string());
}

double GameApp::simulatedSeconds() const { return const_cast<engine::Engine&>(engine_).time().realtime; }

namespace {
// Length of the well-formed UTF-8 sequence at the start of s, or 0 when there is none.
size_t Utf8Length(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
  if (n == 0 || s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((b(i) & 0xc0) != 0x80) return 0;
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  if ((c == 0xe0 && b(1) < 0xa0) || (c == 0xed && b(1) > 0x9f) || (c == 0xf0 && b(1) < 0x90) ||
      (c == 0xf4 && b(1) > 0x8f))
    return 0;
  return n;
}
}  // namespace

// A JSON string of any bytes: text as it is, each byte that is not part of valid UTF-8 as the four
// characters \xNN (a stored key or string may hold anything; the dump must still be valid JSON).
std::string JsonText(std::string_view bytes) {
  std::string out = "\"";
  while (!bytes.empty()) {
    const size_t n = Utf8Length(bytes);
    if (n == 0) {
      out += fmt::format("\\\\x{:02x}", static_cast<unsigned char>(bytes[0]));
      bytes.remove_prefix(1);
      continue;
    }
    const std::string_view ch = bytes.substr(0, n);
    if (n == 1) {
      const unsigned char c = static_cast<unsigned char>(ch[0]);
      if (c == '"') out += "\\\"";
      else if (c == '\\') out += "\\\\";
      else if (c == '\n') out += "\\n";
      else if (c == '\t') out += "\\t";
      else if (c == '\r') out += "\\r";
      else if (c < 0x20 || c == 0x7f) out += fmt::format("\\u{:04x}", c);
      else out += static_cast<char>(c);
    } else {
      out += ch;
    }
    bytes.remove_prefix(n);
  }
  return out + "\"";
}

std::string GameApp::DumpPrefs() const {
  std::string out = "{";
  bool first = true;
  for (auto& [key, value] : store_.AllValues()) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    out += JsonText(key);
    out += ": ";
    if (const auto* text = std::get_if<std::string>(&value)) out += JsonText(*text);
    else if (const auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) out += JsonText(FormatPref(value));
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
  // With no script in a window, the player closes the stand-in full-screen ads.
  if (!options_.headless && !script) engine::AdNetwork::SetAutoClose(false);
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
  if (options_.seconds && *options_.seconds <= 0) {
    // No simulated time: the set-up ran and the first scene is loaded; nothing more.
    engine::Scene* scene = engine_.activeScene();
    std::cerr << fmt::format("game: no simulated time (--seconds 0); scene '{}'\n", scene ? scene->name : std::string());
  } else if (script) {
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
