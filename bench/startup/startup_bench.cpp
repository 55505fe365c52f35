// Start-up: the wall time from loading build index 0 of a fresh install to the home scene being
// active, headless on the simulated clock (the loader's own waits are game time). Target: under 1 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/RemoteConfigService.h"

namespace {

using Clock = std::chrono::steady_clock;
// Each iteration that reaches "Home" overwrites both figures, so main prints those of the last
// one; they stay 0 if none gets there.
double g_startupMs = 0;
int g_frames = 0;

void BM_StartUpToHome(benchmark::State& state) {
  for (auto _ : state) {
    // Preferences written by an earlier iteration would otherwise carry over, and the run would no
    // longer count as a fresh install.
    engine::Prefs::DeleteAll();
    engine::Engine e;
    app::RegisterAll();
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    engine::SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
    std::ifstream in(std::string(GAME_ASSETS_DIR) + "/config/remote_config.json");
    engine::RemoteConfigService::LoadServerValues(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "remote_config.json");
    if (!engine::SceneManager::LoadBuildList()) {
      state.SkipWithError("no build list");
      return;
    }
    // Building the engine, registration, the config read and the build list come before the clock
    // starts, so the figure covers scene loading and ticks alone.
    auto start = Clock::now();
    if (!engine::SceneManager::LoadSceneNow(engine::SceneManager::SceneNameAt(0))) {
      state.SkipWithError("the loading scene did not load");
      return;
    }
    int frames = 0;
    // Each tick is 1/60 s of game time, so the cap of 3600 frames is the minute named in the error
    // below; without it a home scene that never activates would hang the benchmark.
    while (engine::SceneManager::GetActiveScene()->name != "Home" && frames < 60 * 60) {
      e.Tick(1.0f / 60.0f);
      ++frames;
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (engine::SceneManager::GetActiveScene()->name != "Home") {
      state.SkipWithError("the home scene was not reached within a minute of game time");
      return;
    }
    // The library wants seconds: 250 ms is handed over as 0.25.
    state.SetIterationTime(ms / 1000.0);
    g_startupMs = ms;
    g_frames = frames;
    engine::Log::ClearCaptured();
  }
  state.counters["startup_ms"] = g_startupMs;
  state.counters["frames"] = g_frames;
}
// Manual time makes the library report the span given to SetIterationTime rather than the whole
// loop body.
BENCHMARK(BM_StartUpToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("start-up from build index 0 to \"Home\": %.1f ms wall time headless (%d frames; target < 1000 ms)\n",
              g_startupMs, g_frames);
  return 0;
}
