// The off-road missions: how long "level all" takes to load, and how much faster than real time a
// running mission (the vehicle driving, passengers waiting, the clock and the checks) simulates
// headless on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/common/ShippedGame.h"
#include "app/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleControl.h"

namespace {

using Clock = std::chrono::steady_clock;
double g_loadMs = 0, g_speedup = 0;

void ChooseMission() {
  engine::Prefs::DeleteAll();
  engine::Prefs::SetString("MODE", "Challange");
  engine::Prefs::SetInt("CityMode", 5);
  engine::Prefs::SetInt("Levelno", 9);  // the longest route, with a worker and a toll barrier
  engine::Prefs::SetInt("SELECTED_BUS", 2);
  engine::Prefs::SetFloat("SuspenFront", 0.3f);
  engine::Prefs::SetFloat("SuspenRear", 0.3f);
}

void BM_LoadLevelAll(benchmark::State& state) {
  ChooseMission();
  for (auto _ : state) {
    engine::Engine e;
    if (!bench::PrepareShippedGame()) {
      state.SkipWithError("no build list");
      return;
    }
    auto start = Clock::now();
    bool ok = engine::SceneManager::LoadSceneNow("level all");
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("level all did not load");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    g_loadMs = ms;
  }
  state.counters["load_ms"] = g_loadMs;
}
BENCHMARK(BM_LoadLevelAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 20 simulated seconds of mission 9 with the throttle held, at 60 frames a second.
void BM_SimulateMission(benchmark::State& state) {
  ChooseMission();
  constexpr int kFrames = 20 * 60;
  for (auto _ : state) {
    engine::Engine e;
    if (!bench::PrepareShippedGame() || !engine::SceneManager::LoadSceneNow("level all")) {
      state.SkipWithError("level all did not load");
      return;
    }
    e.Tick(1.0f / 60.0f);
    auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      if (auto* c = engine::PlayerVehicle::Control()) c->throttle = 1;
      e.Tick(1.0f / 60.0f);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    g_speedup = (kFrames / 60.0) / seconds;
  }
  state.counters["times_real_time"] = g_speedup;
}
BENCHMARK(BM_SimulateMission)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\"level all\" load: %.1f ms (target under 500 ms)\n", g_loadMs);
  std::printf("Mission simulation: %.0f times faster than real time (target at least 100)\n", g_speedup);
  return 0;
}
