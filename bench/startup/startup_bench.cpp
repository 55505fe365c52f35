// Start-up: the wall time from loading build index 0 of a fresh install to the home scene being
// active, headless on the simulated clock (the loader's own waits are game time). Target: under 1 s.
// Then the same on real time, frame by frame as a window plays, with the real network on a machine
// with no route out: the time hosts stall (a socket that takes the connection and never answers) or
// refuse; the web time's budget is what that may add to the simulated network's start-up.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/device/Device.h"
#include "engine/net/Network.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/RemoteConfigService.h"
#include "game/services/ServiceConfig.h"

namespace {

using Clock = std::chrono::steady_clock;
// Each iteration that reaches "Home" overwrites both figures, so main prints those of the last
// one; they stay 0 if none gets there.
double g_startupMs = 0;
int g_frames = 0;

// What the game does before its first scene on a fresh install: the components, the assets and the
// stand-in remote values.
void StartAsAFreshInstall() {
  app::RegisterAll();
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  engine::SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
  std::ifstream in(std::string(GAME_ASSETS_DIR) + "/config/remote_config.json");
  engine::RemoteConfigService::LoadServerValues(
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "remote_config.json");
}

void BM_StartUpToHome(benchmark::State& state) {
  for (auto _ : state) {
    engine::Prefs::DeleteAll();
    engine::Engine e;
    StartAsAFreshInstall();
    if (!engine::SceneManager::LoadBuildList()) {
      state.SkipWithError("no build list");
      return;
    }
    auto start = Clock::now();
    if (!engine::SceneManager::LoadSceneNow(engine::SceneManager::SceneNameAt(0))) {
      state.SkipWithError("the loading scene did not load");
      return;
    }
    int frames = 0;
    while (engine::SceneManager::GetActiveScene()->name != "Home" && frames < 60 * 60) {
      e.Tick(1.0f / 60.0f);
      ++frames;
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (engine::SceneManager::GetActiveScene()->name != "Home") {
      state.SkipWithError("the home scene was not reached within a minute of game time");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    g_startupMs = ms;
    g_frames = frames;
    engine::Log::ClearCaptured();
  }
  state.counters["startup_ms"] = g_startupMs;
  state.counters["frames"] = g_frames;
}
BENCHMARK(BM_StartUpToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A port on 127.0.0.1 whose connections the kernel completes and nobody ever answers.
struct StallingPort {
  int fd = -1, port = 0;
  StallingPort() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, 64);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~StallingPort() { close(fd); }
};

// A port on 127.0.0.1 that refuses: bound for a moment to learn a free one, then closed.
int RefusingPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

enum Hosts { kSimulated, kStalling, kRefusing, kRefusingThenStalling, kHostsCount };
const char* const kHostsNames[] = {"simulated network", "real network, the host stalls",
                                   "real network, the host refuses", "real network, one refuses, one stalls"};
double g_realMs[kHostsCount] = {};

void BM_StartUpToHomeOnRealTime(benchmark::State& state) {
  const auto hosts = static_cast<Hosts>(state.range(0));
  StallingPort stall;
  const std::string stalling = "http://127.0.0.1:" + std::to_string(stall.port) + "/date";
  const std::string refusing = "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/date";
  for (auto _ : state) {
    engine::Prefs::DeleteAll();
    engine::Engine e;
    StartAsAFreshInstall();
    engine::net::Network::SetSimulated(hosts == kSimulated);
    if (hosts == kStalling) ServiceConfig::SetTimeHosts({stalling});
    if (hosts == kRefusing) ServiceConfig::SetTimeHosts({refusing});
    if (hosts == kRefusingThenStalling) ServiceConfig::SetTimeHosts({refusing, stalling});
    if (!engine::SceneManager::LoadBuildList()) {
      state.SkipWithError("no build list");
      return;
    }
    auto start = Clock::now();
    if (!engine::SceneManager::LoadSceneNow(engine::SceneManager::SceneNameAt(0))) {
      state.SkipWithError("the loading scene did not load");
      return;
    }
    // Frames on the time that really passed, 60 a second, as a window runs them.
    auto last = start;
    while (engine::SceneManager::GetActiveScene()->name != "Home" && Clock::now() - start < std::chrono::seconds(90)) {
      std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
      auto now = Clock::now();
      e.Tick(std::min(std::chrono::duration<float>(now - last).count(), 0.25f));
      last = now;
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ServiceConfig::Reset();
    if (engine::SceneManager::GetActiveScene()->name != "Home") {
      state.SkipWithError("the home scene was not reached within 90 s");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    g_realMs[hosts] = ms;
    engine::Log::ClearCaptured();
  }
  state.counters["startup_ms"] = g_realMs[hosts];
}
BENCHMARK(BM_StartUpToHomeOnRealTime)
    ->DenseRange(0, kHostsCount - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("start-up from build index 0 to \"Home\": %.1f ms wall time headless (%d frames; target < 1000 ms)\n",
              g_startupMs, g_frames);
  for (int h = 0; h < kHostsCount; ++h)
    if (g_realMs[h] > 0)
      std::printf("start-up to \"Home\" on real time, %s: %.1f s\n", kHostsNames[h], g_realMs[h] / 1000.0);
  return 0;
}
