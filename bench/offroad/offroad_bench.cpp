// The off-road missions: how long "level all" takes to load, and how much faster than real time a
// running mission (the vehicle driving, passengers waiting, the clock and the checks) simulates
// headless on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/common/DrawFps.h"
#include "bench/common/ShippedGame.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"

namespace {

double g_drawFps = 0, g_loadMs = 0, g_speedup = 0;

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
  std::vector<double> ms;
  if (!bench::TimeSceneLoads(state, "level all", "level all did not load", ms)) return;
  g_loadMs = ms.empty() ? 0 : ms.back();
  state.counters["load_ms"] = g_loadMs;
}
BENCHMARK(BM_LoadLevelAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 20 simulated seconds of mission 9 with the throttle held, at 60 frames a second.
void BM_SimulateMission(benchmark::State& state) {
  ChooseMission();
  constexpr int kFrames = 20 * 60;
  for (auto _ : state) {
    engine::Engine e;
    if (!bench::LoadShippedScene(state, "level all")) return;
    e.Tick(1.0f / 60.0f);
    g_speedup = bench::SimulateThrottleHeld(state, e, kFrames);
  }
  state.counters["times_real_time"] = g_speedup;
}
BENCHMARK(BM_SimulateMission)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Mission 9 drawn at 1280 x 720 in the software renderer, its vehicle driving.
void BM_DrawMission(benchmark::State& state) {
  ChooseMission();
  engine::Engine e;
  if (!bench::LoadShippedScene(state, "level all")) return;
  g_drawFps = bench::DrawFps(state, e);
  state.counters["fps"] = g_drawFps;
}
BENCHMARK(BM_DrawMission)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\"level all\" load: %.1f ms (target under 500 ms)\n", g_loadMs);
  std::printf("Mission simulation: %.0f times faster than real time (target at least 100)\n", g_speedup);
  std::printf("Mission 9 drawn at 1280 x 720 in software: %.0f frames a second (target at least 60)\n", g_drawFps);
  return 0;
}
