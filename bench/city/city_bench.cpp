// The city scene: how long "Play2" takes to load, how much faster than real time a running Arrival
// level simulates headless on one core, and how many frames a second it draws at 1280 x 720 in the
// software renderer, off-screen (the whole frame: simulation, world, minimap and HUD).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/Registration.h"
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
double g_loadMs = 0, g_speedup = 0, g_fps = 0;

void ChooseArrivalLevel() {
  engine::Prefs::DeleteAll();
  engine::Prefs::SetInt("CityMode", 1);
  engine::Prefs::SetInt("ArrivalLevelID", 0);
  engine::Prefs::SetInt("ArrivalHelp", 1);
  engine::Prefs::SetFloat("SuspenFront", 0.2f);
  engine::Prefs::SetFloat("SuspenRear", 0.2f);
}

bool Prepare(engine::Engine&) {
  app::RegisterAll();
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  engine::SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
  return engine::SceneManager::LoadBuildList();
}

void BM_LoadPlay2(benchmark::State& state) {
  ChooseArrivalLevel();
  for (auto _ : state) {
    engine::Engine e;
    if (!Prepare(e)) {
      state.SkipWithError("no build list");
      return;
    }
    auto start = Clock::now();
    bool ok = engine::SceneManager::LoadSceneNow("Play2");
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("Play2 did not load");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    g_loadMs = ms;
  }
  state.counters["load_ms"] = g_loadMs;
}
BENCHMARK(BM_LoadPlay2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 20 simulated seconds of an Arrival level with the throttle held, at 60 frames a second.
void BM_SimulateArrivalLevel(benchmark::State& state) {
  ChooseArrivalLevel();
  constexpr int kFrames = 20 * 60;
  for (auto _ : state) {
    engine::Engine e;
    if (!Prepare(e) || !engine::SceneManager::LoadSceneNow("Play2")) {
      state.SkipWithError("Play2 did not load");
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
BENCHMARK(BM_SimulateArrivalLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DrawArrivalLevel(benchmark::State& state) {
  constexpr int kWidth = 1280, kHeight = 720;
  ChooseArrivalLevel();
  engine::Engine e;
  if (!Prepare(e) || !engine::SceneManager::LoadSceneNow("Play2")) {
    state.SkipWithError("Play2 did not load");
    return;
  }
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
  std::printf("Arrival level simulation: %.0f times faster than real time (target at least 50)\n", g_speedup);
  std::printf("Arrival level drawn at 1280 x 720 in software: %.0f frames a second (target at least 60)\n", g_fps);
  return 0;
}
