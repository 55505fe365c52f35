// What the engine core costs: one frame of an idle scene full of updating objects (1,000 to 100,000,
// with the cost per object, so growth past the caches shows), loading a large scene file (parse,
// build, creation callbacks) and leaving a scene of very many roots. Prints a summary line for each
// figure; run it pinned to one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <map>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;

// Its Update is a single addition, so the idle frame's time is nearly all the engine's own work
// for each object.
class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

class Mover : public Component {
 public:
  float speed = 0;
  int lane = 0;
  std::string label;
  Vec3 offset;
  Ref<GameObject> target;
  void Update() override { offset.x += speed; }
  // These names are the keys MakeScene writes for a Mover, so a field renamed here must be renamed
  // there too.
  static void Reflect(TypeBuilder<Mover>& t) {
    t.Field("speed", &Mover::speed)
        .Field("lane", &Mover::lane)
        .Field("label", &Mover::label)
        .Field("offset", &Mover::offset)
        .Field("target", &Mover::target);
  }
};

class Marker : public Component {
 public:
  bool flag = false;
  std::vector<int> values;
  Color tint;
  static void Reflect(TypeBuilder<Marker>& t) {
    t.Field("flag", &Marker::flag).Field("values", &Marker::values).Field("tint", &Marker::tint);
  }
};

// Filled by the benchmarks and printed by main after they have run. A time of -1 means that
// nothing was measured, and main then leaves its line out.
struct Figures {
  std::map<long, double> idle;  // objects -> ms a frame (median of the last run)
  long loadObjects = 0, leaveRoots = 0;
  double loadMs = -1, leaveMs = -1;
};
Figures figures;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs at the start of every benchmark function, which the library may call several times while it
// settles the iteration count, so registering must bear repeating. "Mover" and "Marker" are the
// type names in the generated scene; Spinner needs none because it is added directly from code.
void Prepare() {
  Log::SetConsoleLevel(LogLevel::Off);
  RegisterCoreComponents();
  RegisterComponent<Mover>("Mover");
  RegisterComponent<Marker>("Marker");
}

void BM_IdleFrame(benchmark::State& state) {
  Prepare();
  const long n = state.range(0);
  Engine engine;
  engine.CreateScene("Idle");
  for (long i = 0; i < n; ++i) engine.CreateGameObject("Object " + std::to_string(i))->AddComponent<Spinner>();
  engine.Tick(kFrame);  // the starts
  std::vector<double> frames;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine.Tick(kFrame);
    double ms = Ms(Clock::now() - t0);
    frames.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  std::sort(frames.begin(), frames.end());
  // The median keeps a few interrupted frames from shifting the figure. For an even count this is
  // the upper of the two middle values: index 2 of 4 frames.
  double median = frames.empty() ? 0 : frames[frames.size() / 2];
  figures.idle[n] = median;
  state.counters["ms_per_frame"] = median;
  // A millisecond is 1e6 ns, so 0.5 ms over 10,000 objects gives 50 ns each.
  state.counters["ns_per_object"] = median * 1e6 / static_cast<double>(n);
}
BENCHMARK(BM_IdleFrame)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Groups of five objects (a root, two children, a grandchild and one more child), each with a few
// components and fields, the roots referring to each other by id.
std::string MakeScene(long objects) {
  std::string s = "{\"objects\": [\n";
  // The division drops any remainder: 5,003 would give 1,000 groups and 5,000 objects, and
  // BM_LoadScene would then reject the scene for its count. Keep its argument a multiple of five.
  long groups = objects / 5;
  // Names go into the JSON unescaped, so they must hold no quotes or backslashes.
  auto object = [](const std::string& name, long id, const std::string& comps, const std::string& children) {
    return "{\"name\": \"" + name + "\", \"id\": " + std::to_string(id) +
           ", \"position\": [1, 2, 3], \"rotation\": [0, 90, 0], \"components\": [" + comps + "]" +
           (children.empty() ? "" : ", \"children\": [" + children + "]") + "}";
  };
  // A targetId of 0 means no target, and the key is left out altogether; real ids start at 1.
  auto mover = [](long i, long targetId) {
    return "{\"type\": \"Mover\", \"speed\": 1.5, \"lane\": " + std::to_string(i % 3) + ", \"label\": \"car " +
           std::to_string(i) + "\", \"offset\": [0, 0.5, 1]" +
           (targetId > 0 ? ", \"target\": {\"ref\": " + std::to_string(targetId) + "}" : "") + "}";
  };
  const std::string marker = R"({"type": "Marker", "flag": true, "values": [1, 2, 3], "tint": "#FF8800"})";
  for (long g = 0; g < groups; ++g) {
    // Ids step by 10 while a group uses five, so they never collide: group 3 has 31 to 35. Its
    // root 31 targets the previous root, 21, and its body 32 targets 31. The first root has no one
    // before it and gets no target.
    long base = g * 10 + 1;
    std::string grandchild = object("Wheel", base + 3, marker, "");
    std::string children = object("Body", base + 1, mover(g, base) + ", " + marker, grandchild) + ", " +
                           object("Light", base + 2, marker, "") + ", " + object("Seat", base + 4, mover(g, 0), "");
    s += object("Car " + std::to_string(g), base, mover(g, g > 0 ? base - 10 : 0) + ", " + marker, children);
    s += g + 1 < groups ? ",\n" : "\n";
  }
  return s + "]}";
}

void BM_LoadScene(benchmark::State& state) {
  Prepare();
  const long n = state.range(0);
  // Built once, ahead of the loop, so making the text is not part of the load time.
  const std::string text = MakeScene(n);
  double total = 0, parsing = 0;
  for (auto _ : state) {
    auto engine = std::make_unique<Engine>();
    engine->CreateScene("Before");
    auto t0 = Clock::now();
    auto data = SceneData::Parse(text, "Big.json", "Big");
    auto t1 = Clock::now();
    Scene* scene = data ? engine->SwitchToScene(*data) : nullptr;
    // Measured from t0, so it covers parsing and building together; t1 only splits off the parsing
    // share. A failed parse leaves `scene` null and is caught below.
    double ms = Ms(Clock::now() - t0);
    parsing += Ms(t1 - t0);
    // The count must match exactly, or a scene built only in part would pass for a fast load.
    if (!scene || static_cast<long>(engine->objectCount()) != n) {
      state.SkipWithError("the generated scene did not load");
      break;
    }
    total += ms;
    state.SetIterationTime(ms / 1000.0);
    engine.reset();  // outside the measured part: manual time
  }
  // With no iterations there is nothing to divide by, and the figures keep their earlier values.
  if (state.iterations() == 0) return;
  figures.loadObjects = n;
  figures.loadMs = total / static_cast<double>(state.iterations());
  state.counters["ms_per_load"] = figures.loadMs;
  state.counters["of_which_parse_ms"] = parsing / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadScene)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Leaving a scene with many root objects: each destroy must not search the list of roots.
void BM_LeaveScene(benchmark::State& state) {
  Prepare();
  const long n = state.range(0);
  std::string text = "{\"objects\": [";
  for (long i = 0; i < n; ++i) text += i ? ", {\"name\": \"R\"}" : "{\"name\": \"R\"}";
  text += "]}";
  // Both scenes are parsed once and used again in every iteration, so no parsing falls inside the
  // timed switch.
  auto data = SceneData::Parse(text, "Flat.json", "Flat");
  auto next = SceneData::Parse(R"({"objects": [{"name": "Next"}]})", "Next.json", "Next");
  double total = 0;
  for (auto _ : state) {
    auto engine = std::make_unique<Engine>();
    // This switch builds the flat scene off the clock, so that the next one has all its roots to
    // destroy.
    if (!data || !next || !engine->SwitchToScene(*data)) {
      state.SkipWithError("the flat scene did not load");
      break;
    }
    auto t0 = Clock::now();
    // The time covers destroying every root and also building the one-object scene that follows,
    // which is tiny beside 200,000 roots.
    engine->SwitchToScene(*next);
    const double ms = Ms(Clock::now() - t0);
    total += ms;
    state.SetIterationTime(ms / 1000.0);
    engine.reset();
  }
  if (state.iterations() == 0) return;
  figures.leaveRoots = n;
  figures.leaveMs = total / static_cast<double>(state.iterations());
  state.counters["ms_per_leave"] = figures.leaveMs;
}
// Each iteration also builds 200,000 objects unmeasured, so the count is fixed to keep the run
// short.
BENCHMARK(BM_LeaveScene)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // The map is ordered by key, so the lines come out from the smallest scene to the largest.
  for (auto [objects, ms] : figures.idle)
    std::printf("idle frame %ld objects: %.3f ms, %.1f ns per object%s\n", objects, ms, ms * 1e6 / static_cast<double>(objects),
                objects == 10000 ? " (target under 1 ms)" : "");
  if (figures.loadMs >= 0)
    std::printf("scene load %ld objects: %.1f ms (target under 150 ms)\n", figures.loadObjects, figures.loadMs);
  if (figures.leaveMs >= 0)
    std::printf("leaving a scene of %ld root objects: %.1f ms (linear in the roots: under 1 s)\n", figures.leaveRoots,
                figures.leaveMs);
  benchmark::Shutdown();
  return 0;
}
