// Save and read costs of the settings store: a save must fit well inside a frame, and reads are
// made every frame so they have to stay at map-lookup cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

struct ScratchDir {
  fs::path path;
  explicit ScratchDir(const std::string& name)
      : path(fs::temp_directory_path() / ("prefs_bench_" + name + "_" + std::to_string(getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::vector<std::string> Keys(const std::string& prefix, int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back(prefix + std::to_string(i));
  return keys;
}

// Figures of the last (longest) run of each benchmark, printed after the table.
std::map<std::string, std::string>& Summary() {
  static std::map<std::string, std::string> lines;
  return lines;
}

// 500 SetInt + 500 SetFloat, then one Commit; only the Commit is timed.
// Arg 0: the keys already exist in the file (the usual save). Arg 1: every key is new.
void BM_Commit1000Writes(benchmark::State& state) {
  const bool newKeys = state.range(0) == 1;
  ScratchDir dir("commit");
  engine::PrefsStore store;
  if (!store.Open(dir.path / "prefs.db")) {
    state.SkipWithError("cannot open the store");
    return;
  }
  const auto ints = Keys("Int", 500);
  const auto floats = Keys("Float", 500);
  int round = 0;
  double totalMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (newKeys) {
      store.DeleteAll();
      store.Commit();
    }
    ++round;
    for (int i = 0; i < 500; ++i) {
      store.SetInt(ints[i], round * 1000 + i);
      store.SetFloat(floats[i], static_cast<float>(round) + static_cast<float>(i) * 0.25f);
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = store.Commit();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("commit failed");
      break;
    }
  }
  state.counters["commit_ms"] = totalMs / static_cast<double>(state.iterations());
}
// Repeated because a shared machine's noise easily moves one run by a millisecond; the median counts.
BENCHMARK(BM_Commit1000Writes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

// GetInt on keys that exist, in a file-backed store holding 10,000 keys.
void BM_GetIntIn10000Keys(benchmark::State& state) {
  ScratchDir dir("read");
  engine::PrefsStore store;
  if (!store.Open(dir.path / "prefs.db")) {
    state.SkipWithError("cannot open the store");
    return;
  }
  const auto keys = Keys("Level", 10000);
  for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
  store.Commit();
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[next], -1));
    if (++next == keys.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntIn10000Keys)->Repetitions(5);

// Turns the median of each benchmark into one plain line under the table.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      char line[200];
      const std::string& name = run.run_name.function_name;
      if (name == "BM_Commit1000Writes") {
        const auto ms = run.counters.find("commit_ms");
        if (ms == run.counters.end()) continue;
        std::snprintf(line, sizeof line, "Commit of 1000 SetInt/SetFloat writes (%s): %.3f ms (target < 5 ms: %s)",
                      run.run_name.args == "1" ? "new keys" : "keys already in the file", ms->second.value,
                      ms->second.value < 5.0 ? "met" : "MISSED");
      } else if (name == "BM_GetIntIn10000Keys") {
        std::snprintf(line, sizeof line, "GetInt of an existing key among 10,000: %.1f ns (map lookup, no SQL)",
                      run.GetAdjustedRealTime() * ToNs(run.time_unit));
      } else {
        continue;
      }
      Summary()[name + "/" + run.run_name.args] = line;
    }
  }

 private:
  static double ToNs(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  for (const auto& [name, line] : Summary()) std::printf("%s\n", line.c_str());
  return 0;
}
