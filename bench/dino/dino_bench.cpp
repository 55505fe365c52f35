// The dinosaur scene: how long "Dino" takes to load with its baked navigation mesh, how much faster
// than real time a Hunting level with all its creatures active simulates headless on one core, and
// how long a path query across the whole map takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/common/DrawFps.h"
#include "bench/common/ShippedGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/prefs/Prefs.h"
#include "game/dino/BaseEnemyController.h"

namespace {

using Clock = std::chrono::steady_clock;
double g_drawFps = 0, g_loadMs = 0, g_speedup = 0, g_pathUs = 0;
int g_creatures = 0;

void ChooseHuntingLevel() {
  engine::Prefs::DeleteAll();
  engine::Prefs::SetInt("IsInTutorial", 0);
  engine::Prefs::SetInt("CityMode", 7);
  engine::Prefs::SetInt("LevelDinoHunting", 0);
}

void BM_LoadDino(benchmark::State& state) {
  ChooseHuntingLevel();
  std::vector<double> ms;
  if (!bench::TimeSceneLoads(state, "Dino", "Dino did not load with a navigation mesh", ms,
                             [] { return engine::NavMesh::Active() != nullptr; }))
    return;
  g_loadMs = ms.empty() ? 0 : ms.back();
  state.counters["load_ms"] = g_loadMs;
}
BENCHMARK(BM_LoadDino)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 20 simulated seconds of Hunting level 1 with every creature of the scene switched on (no culling
// keeps them off: the controller's culling runs, so those near the car stay on and hunt).
void BM_SimulateHuntingLevel(benchmark::State& state) {
  ChooseHuntingLevel();
  constexpr int kFrames = 20 * 60;
  for (auto _ : state) {
    engine::Engine e;
    if (!bench::LoadShippedScene(state, "Dino")) return;
    e.Tick(1.0f / 60.0f);
    g_creatures = 0;
    for (auto* c : engine::FindObjectsOfType<BaseEnemyController>(true))
      if (c->gameObject().activeInHierarchy()) ++g_creatures;
    g_speedup = bench::SimulateThrottleHeld(state, e, kFrames);
  }
  state.counters["times_real_time"] = g_speedup;
  state.counters["creatures_on"] = g_creatures;
}
BENCHMARK(BM_SimulateHuntingLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Corner to corner of the ±1400 map, round the rocks and trees.
void BM_PathAcrossTheMap(benchmark::State& state) {
  engine::Engine e;
  ChooseHuntingLevel();
  if (!bench::PrepareShippedGame() || !engine::SceneManager::LoadSceneNow("Dino") || !engine::NavMesh::Active()) {
    state.SkipWithError("Dino did not load with a navigation mesh");
    return;
  }
  std::vector<engine::Vec3> corners;
  long n = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    bool ok = engine::NavMesh::CalculatePath({-1350, 0, -1350}, {1350, 0, 1350}, engine::kAllAreas, corners);
    benchmark::DoNotOptimize(ok);
    if (!ok) {
      state.SkipWithError("no path across the map");
      return;
    }
    ++n;
  }
  g_pathUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / static_cast<double>(n);
  state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_PathAcrossTheMap)->Unit(benchmark::kMicrosecond);

// Hunting level 1 drawn at 1280 x 720 in the software renderer, its vehicle driving.
void BM_DrawHuntingLevel(benchmark::State& state) {
  ChooseHuntingLevel();
  engine::Engine e;
  if (!bench::LoadShippedScene(state, "Dino")) return;
  g_drawFps = bench::DrawFps(state, e);
  state.counters["fps"] = g_drawFps;
}
BENCHMARK(BM_DrawHuntingLevel)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("Dino load with its baked navigation mesh: %.1f ms (target under 500 ms)\n", g_loadMs);
  std::printf("Hunting level simulation (%d creatures on): %.0f times faster than real time (target at least 50)\n",
              g_creatures, g_speedup);
  std::printf("Path query across the map: %.3f ms (target under 1 ms)\n", g_pathUs / 1000.0);
  std::printf("Hunting level 1 drawn at 1280 x 720 in software: %.0f frames a second (target at least 60)\n", g_drawFps);
  return 0;
}
