// Frames a second of the loaded scene drawn off-screen at 1280 x 720 in the software renderer, the
// player's throttle held, each frame stepped and drawn to the end (shared by the scene benchmarks).
#pragma once
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/Renderer.h"
#include "engine/device/Device.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleControl.h"

namespace bench {

inline double DrawFps(benchmark::State& state, engine::Engine& e, int width = 1280, int height = 720) {
  std::string error;
  engine::WindowOptions options;
  options.offscreen = true;
  options.width = width;
  options.height = height;
  auto window = engine::RenderWindow::Open(options, error);
  engine::Renderer renderer;
  if (!window || !renderer.Init(error)) {
    state.SkipWithError(("no off-screen OpenGL: " + error).c_str());
    return 0;
  }
  engine::Screen::SetResolution(width, height);
  for (int i = 0; i < 3; ++i) e.Tick(1.0f / 60.0f);
  long frames = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ++frames;
    if (auto* c = engine::PlayerVehicle::Control()) c->throttle = 1;
    e.Tick(1.0f / 60.0f);
    renderer.Draw(width, height);
    glFinish();  // the software renderer draws on other threads: wait for the picture
  }
  return static_cast<double>(frames) / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
