// Frames a second of the shipped game drawn every frame at 1280 x 720 in the software renderer: the
// home menu in the game's own window (needs a display: run it under xvfb-run) and off-screen, an
// Arrival level of the city with its traffic, Hunting level 1 of the dinosaur mode and off-road
// mission 1, each with the throttle held. A frame is the whole of one: the game's tick, the world,
// the minimap and the HUD, and the wait for the picture (a swap in the window, glFinish off-screen).
//
// Run it pinned to one core. Unless LP_NUM_THREADS is set, the game's window gives the software
// renderer as many rasteriser threads as the CPUs the process may use, none (LP_NUM_THREADS=0: the
// drawing thread rasterises) on one core; set it to compare others.
//
//     xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 3 build/bin/frames_bench
//
// Each case runs five times (after a second of warming up) and prints the median, with the median CPU
// time a frame took (all the process's threads): on a busy machine that figure moves less than the
// frames a second do, since time the core spent on others is not in it. FRAMES_PNG=DIR
// keeps the picture each case draws after its warm-up in DIR, to see what is measured.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/Median.h"
#include "bench/common/ShippedGame.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/RgbaImage.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleControl.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720, kWarmUpFrames = 60, kFramesPerRun = 120;

struct Case {
  const char* label;
  const char* scene;
  std::function<void()> choose;  // the settings that pick the level
  bool windowed = false;
};

// The CPU time of the whole process (its threads and the software renderer's), in seconds.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// label -> median frames a second, and median CPU milliseconds a frame
std::map<std::string, double> g_fps, g_cpuMs;
std::vector<std::string> g_order;

void Draw(const Case& c, benchmark::State& state) {
  engine::Engine e;
  c.choose();
  if (!bench::LoadShippedScene(state, c.scene)) return;
  std::string error;
  engine::WindowOptions options;
  options.offscreen = !c.windowed;
  options.width = kWidth;
  options.height = kHeight;
  auto window = engine::RenderWindow::Open(options, error);
  auto renderer = std::make_unique<engine::Renderer>();
  if (!window || !renderer->Init(error)) {
    state.SkipWithError(((c.windowed ? "no window: " : "no off-screen OpenGL: ") + error).c_str());
    return;
  }
  engine::Screen::SetResolution(window->pixelWidth(), window->pixelHeight());
  auto frame = [&] {
    if (auto* control = engine::PlayerVehicle::Control()) control->throttle = 1;
    e.Tick(1.0f / 60.0f);
    renderer->Draw(window->pixelWidth(), window->pixelHeight());
    if (c.windowed) window->Swap();
    else glFinish();  // the software renderer may draw on other threads: wait for the picture
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  if (const char* dir = std::getenv("FRAMES_PNG")) {
    std::string why;
    if (auto img = renderer->Capture(kWidth, kHeight, why)) engine::WritePng(std::string(dir) + "/" + c.scene + (c.windowed ? "-w" : "") + ".png", *img, why);
  }
  std::vector<double> runs, cpuMs;
  for (auto _ : state) {
    auto start = Clock::now();
    double cpuStart = CpuSeconds();
    for (int i = 0; i < kFramesPerRun; ++i) frame();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    cpuMs.push_back((CpuSeconds() - cpuStart) * 1000 / kFramesPerRun);
    state.SetIterationTime(seconds);
    runs.push_back(kFramesPerRun / seconds);
  }
  double fps = bench::Median(runs);
  state.counters["fps"] = fps;
  state.counters["cpu_ms_a_frame"] = g_cpuMs[c.label] = bench::Median(cpuMs);
  state.counters["instances"] = renderer->stats().instances;
  state.counters["ui_shapes"] = renderer->stats().uiShapes;
  if (!g_fps.count(c.label)) g_order.push_back(c.label);
  g_fps[c.label] = fps;
  renderer.reset();  // while its context lives
}

void ChooseHome() {
  engine::Prefs::DeleteAll();
}

void ChooseArrivalLevel() {
  engine::Prefs::DeleteAll();
  engine::Prefs::SetInt("CityMode", 1);
  engine::Prefs::SetInt("ArrivalLevelID", 0);
  engine::Prefs::SetInt("ArrivalHelp", 1);
}

void ChooseHuntingLevel() {
  engine::Prefs::DeleteAll();
  engine::Prefs::SetInt("IsInTutorial", 0);
  engine::Prefs::SetInt("CityMode", 7);
  engine::Prefs::SetInt("LevelDinoHunting", 0);
}

void ChooseMission() {
  engine::Prefs::DeleteAll();
  engine::Prefs::SetString("MODE", "Challange");
  engine::Prefs::SetInt("CityMode", 5);
  engine::Prefs::SetInt("Levelno", 1);
  engine::Prefs::SetInt("SELECTED_BUS", 2);
  engine::Prefs::SetFloat("SuspenFront", 0.3f);
  engine::Prefs::SetFloat("SuspenRear", 0.3f);
}

const Case kHomeWindowed{"Home in a window", "Home", ChooseHome, true};
const Case kHome{"Home off-screen", "Home", ChooseHome};
const Case kCity{"Arrival level 1 with traffic", "Play2", ChooseArrivalLevel};
const Case kDino{"Hunting level 1 of the dinosaur mode", "Dino", ChooseHuntingLevel};
const Case kOffroad{"Off-road mission 1", "level all", ChooseMission};

void BM_HomeWindowed(benchmark::State& s) { Draw(kHomeWindowed, s); }
void BM_Home(benchmark::State& s) { Draw(kHome, s); }
void BM_ArrivalLevel(benchmark::State& s) { Draw(kCity, s); }
void BM_HuntingLevel(benchmark::State& s) { Draw(kDino, s); }
void BM_OffroadMission(benchmark::State& s) { Draw(kOffroad, s); }

BENCHMARK(BM_HomeWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Home)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ArrivalLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HuntingLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OffroadMission)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("Software renderer threads (LP_NUM_THREADS): %s\n", threads ? threads : "one a CPU of the machine");
  for (const std::string& label : g_order)
    std::printf("%s at 1280 x 720: %.1f frames a second (target at least 60), %.2f ms of CPU a frame\n", label.c_str(),
                g_fps[label], g_cpuMs[label]);
  return 0;
}
