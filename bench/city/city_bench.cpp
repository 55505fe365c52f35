// The city scene: how long "Play2" takes to load, how much faster than real time a running Arrival
// level and a free drive round the city simulate headless (run it pinned to one core: taskset -c N),
// and how many frames a second it draws at 1280 x 720 in the software renderer, off-screen (the
// whole frame: simulation, world, minimap and HUD). Figures are the median of the iterations.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/ShippedGame.h"
#include "app/Registration.h"
#include "bench/common/CityDrive.h"
#include "bench/common/Median.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"

namespace {

using Clock = std::chrono::steady_clock;
double g_loadMs = 0, g_speedup = 0, g_speedupLevel7 = 0, g_freeSpeedup = 0, g_freeKm = 0, g_fps = 0;

void ChooseFreeDrive() {
  engine::Prefs::DeleteAll();
  engine::Prefs::SetInt("FirstRun", 3);
  engine::Prefs::SetInt("CityMode", 4);
  engine::Prefs::SetInt("CityFreePrompt", 1);
  engine::Prefs::SetFloat("SuspenFront", 0.3f);
  engine::Prefs::SetFloat("SuspenRear", 0.3f);
}

void ChooseArrivalLevel(int id = 0) {
  engine::Prefs::DeleteAll();
  engine::Prefs::SetInt("CityMode", 1);
  engine::Prefs::SetInt("ArrivalLevelID", id);
  engine::Prefs::SetInt("ArrivalHelp", 1);
  engine::Prefs::SetFloat("SuspenFront", 0.2f);
  engine::Prefs::SetFloat("SuspenRear", 0.2f);
}

void BM_LoadPlay2(benchmark::State& state) {
  ChooseArrivalLevel();
  std::vector<double> runs;
  if (!bench::TimeSceneLoads(state, "Play2", "Play2 did not load", runs)) return;
  g_loadMs = bench::Median(runs);
  state.counters["load_ms"] = g_loadMs;
}
BENCHMARK(BM_LoadPlay2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 20 simulated seconds of an Arrival level with the throttle held, at 60 frames a second: level 1
// (argument 0) and level 7 (argument 6), whose route runs through the traffic.
void BM_SimulateArrivalLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  ChooseArrivalLevel(level);
  constexpr int kFrames = 20 * 60;
  std::vector<double> runs;
  for (auto _ : state) {
    engine::Engine e;
    if (!bench::LoadShippedScene(state, "Play2")) return;
    e.Tick(1.0f / 60.0f);
    runs.push_back(bench::SimulateThrottleHeld(state, e, kFrames));
  }
  (level == 0 ? g_speedup : g_speedupLevel7) = bench::Median(runs);
  state.counters["times_real_time"] = bench::Median(runs);
}
BENCHMARK(BM_SimulateArrivalLevel)->Arg(0)->Arg(6)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 600 simulated seconds of a free drive, driven along the roads round the ring of crossings at 300 m
// from the centre: first along the car's own road to the ring, then corner to corner.
void BM_FreeDriveRoundTheCity(benchmark::State& state) {
  constexpr int kFrames = 600 * 60;
  std::vector<double> runs;
  for (auto _ : state) {
    ChooseFreeDrive();
    engine::Engine e;
    if (!bench::LoadShippedScene(state, "Play2")) return;
    e.Tick(1.0f / 60.0f);
    engine::CarController* car = engine::PlayerVehicle::Get();
    if (!car) {
      state.SkipWithError("no player car in the free drive");
      return;
    }
    engine::Vec3 p = car->transform().position();
    bench::CityRoute route(p, car->transform().forward().z >= 0);
    engine::Vec3 last = p;
    double meters = 0;
    auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      car = engine::PlayerVehicle::Get();
      if (!car) break;
      engine::Vec3 here = car->transform().position();
      meters += std::hypot(here.x - last.x, here.z - last.z);
      last = here;
      bench::Steer(*car, route.Target(here));
      e.Tick(1.0f / 60.0f);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    runs.push_back((kFrames / 60.0) / seconds);
    g_freeKm = meters / 1000;
  }
  g_freeSpeedup = bench::Median(runs);
  state.counters["times_real_time"] = g_freeSpeedup;
  state.counters["km_driven"] = g_freeKm;
}
BENCHMARK(BM_FreeDriveRoundTheCity)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DrawArrivalLevel(benchmark::State& state) {
  constexpr int kWidth = 1280, kHeight = 720;
  ChooseArrivalLevel();
  engine::Engine e;
  if (!bench::LoadShippedScene(state, "Play2")) return;
  std::string error;
  engine::WindowOptions options;
  options.offscreen = true;
  options.width = kWidth;
  options.height = kHeight;
  auto window = engine::RenderWindow::Open(options, error);
  engine::Renderer renderer;
  if (!window || !renderer.Init(error)) {
    state.SkipWithError(("no off-screen OpenGL: " + error).c_str());
    return;
  }
  engine::Screen::SetResolution(kWidth, kHeight);
  for (int i = 0; i < 3; ++i) e.Tick(1.0f / 60.0f);
  long frames = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    ++frames;
    if (auto* c = engine::PlayerVehicle::Control()) c->throttle = 1;
    e.Tick(1.0f / 60.0f);
    renderer.Draw(kWidth, kHeight);
    glFinish();  // the software renderer draws on other threads: wait for the picture
  }
  g_fps = static_cast<double>(frames) / std::chrono::duration<double>(Clock::now() - start).count();
  state.counters["fps"] = g_fps;
}
BENCHMARK(BM_DrawArrivalLevel)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("Play2 load: %.1f ms (target under 500 ms)\n", g_loadMs);
  std::printf("Arrival level simulation: %.0f times faster than real time (target at least 800)\n", g_speedup);
  std::printf("Arrival level 7, through the traffic: %.0f times faster than real time (target at least 300)\n",
              g_speedupLevel7);
  std::printf("Free drive round the city, 600 s: %.0f times faster than real time, %.1f km driven (target at least 700)\n",
              g_freeSpeedup, g_freeKm);
  std::printf("Arrival level drawn at 1280 x 720 in software: %.0f frames a second (target at least 60)\n", g_fps);
  return 0;
}
