// Readies a fresh engine for the benchmarks that load the shipped scenes: every game type registered,
// the console quiet, and the build list read from the shipped assets. False when there is no build list.
// With it, what the scene benchmarks share: loading a scene, timing its load, and simulating it with
// the throttle held.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleControl.h"

namespace bench {

inline bool PrepareShippedGame() {
  app::RegisterAll();
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  engine::SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
  return engine::SceneManager::LoadBuildList();
}

// Readies the game and loads `scene` into the current engine; false, with the benchmark skipped as
// "<scene> did not load", when it cannot.
inline bool LoadShippedScene(benchmark::State& state, const std::string& scene) {
  if (PrepareShippedGame() && engine::SceneManager::LoadSceneNow(scene)) return true;
  state.SkipWithError((scene + " did not load").c_str());
  return false;
}

// Loads `scene` into a fresh engine on every iteration of `state`, each iteration's time being the
// load alone, and adds the load times in milliseconds to `ms`. A load that fails, or after which
// `loaded` (when given) says the scene is not all there, skips the benchmark with `failure`; the
// answer is then false.
inline bool TimeSceneLoads(benchmark::State& state, const std::string& scene, const std::string& failure,
                           std::vector<double>& ms, const std::function<bool()>& loaded = {}) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    engine::Engine e;
    if (!PrepareShippedGame()) {
      state.SkipWithError("no build list");
      return false;
    }
    auto start = Clock::now();
    bool ok = engine::SceneManager::LoadSceneNow(scene);
    double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!ok || (loaded && !loaded())) {
      state.SkipWithError(failure.c_str());
      return false;
    }
    state.SetIterationTime(took / 1000.0);
    ms.push_back(took);
  }
  return true;
}

// Ticks `e` for `frames` frames at 60 a second with the player's throttle held, sets that as the
// iteration's time, and gives how many times faster than real time it ran.
inline double SimulateThrottleHeld(benchmark::State& state, engine::Engine& e, int frames) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    if (auto* c = engine::PlayerVehicle::Control()) c->throttle = 1;
    e.Tick(1.0f / 60.0f);
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  state.SetIterationTime(seconds);
  return (frames / 60.0) / seconds;
}

}  // namespace bench
