// A frame's cost while the connectivity test's name look-up hangs: the resolver blocks its worker
// thread for 5 s and the frames go on. Prints the mean and the longest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/Dns.h"
#include "game/services/ConnectInternetManager.h"
#include "game/services/ServiceTypes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
double g_mean = -1, g_max = -1;
bool g_hung = false;

void BM_FrameWhileALookUpHangs(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  engine::RegisterCoreComponents();
  RegisterServiceComponents();
  engine::Engine engine;
  engine.CreateScene("Bench");
  engine::net::Dns::SetResolver([](const std::string&, std::vector<std::string>&, std::string& error) {
    std::this_thread::sleep_for(std::chrono::seconds(5));
    error = "Temporary failure in name resolution";
    return false;
  });
  auto* monitor = engine.CreateGameObject("Connect Internet Manager")->AddComponent<Quorvyn::ConnectInternetManager>();
  engine.Tick(kFrame);
  monitor->Check();
  auto began = Clock::now();
  double total = 0, longest = 0;
  long frames = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine.Tick(kFrame);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    state.SetIterationTime(ms / 1000.0);
    total += ms;
    longest = std::max(longest, ms);
    ++frames;
    // Real frames: the look-up hangs for the whole run.
    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(16));
  }
  g_hung = Clock::now() - began < std::chrono::seconds(5);
  g_mean = total / static_cast<double>(frames);
  g_max = longest;
  state.counters["mean_ms"] = g_mean;
  state.counters["max_ms"] = g_max;
}
BENCHMARK(BM_FrameWhileALookUpHangs)->Iterations(240)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (g_mean >= 0)
    std::printf("frame while a name look-up hangs%s: mean %.3f ms, longest %.3f ms (target under 2 ms)\n",
                g_hung ? "" : " (the look-up ended early)", g_mean, g_max);
  benchmark::Shutdown();
  // The hanging worker thread is detached; the process ends without waiting for it.
  std::fflush(stdout);
  std::_Exit(0);
}
