// The city's walkers: what one frame of the whole "Play2" crowd (every pedestrian and dog switched on,
// their agents, wander checks and animator feed) costs, beside a bare Detour loop that moves as many
// path corridors on the same mesh and picks new random goals as often; and how much faster than real
// time the whole city's 600 s free drive runs headless with 1, 2, 4 and 8 pedestrians a block (the
// extra ones made at run time by the scene's own spawner from its templates, on its spawn points
// turned round their blocks), with what each added walker costs. Run it pinned to one core.
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "bench/common/CityDrive.h"
#include "bench/common/Median.h"
#include "bench/common/ShippedGame.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "game/walkers/AiDog.h"
#include "game/walkers/AiHuman.h"
#include "game/walkers/AiHumanSpawner.h"
#include "game/city/LevelManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 600;
constexpr int kDogPassFrames = 90;  // a dog's pass every 1.5 s on average
// Each iteration overwrites these, so main prints the last one's figures, not a mean. A benchmark
// filtered out on the command line leaves its figure at 0, which the divisions in main check for.
double g_gameUs = 0, g_bareUs = 0;
int g_walkers = 0;

// Clears the saved preferences first, so values left from an earlier run cannot change what is
// measured. Both benchmarks call it before loading the scene.
void ChooseFreeDrive() {
  engine::Prefs::DeleteAll();
  engine::Prefs::SetInt("FirstRun", 3);
  engine::Prefs::SetInt("CityMode", 4);
  engine::Prefs::SetInt("CityFreePrompt", 1);
}

// The pointers belong to the scene of the engine passed to AllWalkersOn, so a Crowd must not
// outlive that engine. `starts` holds the people first, then the dogs, one entry for each walker
// kept.
struct Crowd {
  std::vector<AiHuman*> people;
  std::vector<AiDog*> dogs;
  std::vector<engine::Vec3> starts;
};

// Every walker of the street switched on (the templates stay off), with the distance culling held
// off so they stay on, and one frame for their starts.
Crowd AllWalkersOn(engine::Engine& e) {
  if (LevelManager* level = LevelManager::StaticInstance.get()) level->SetEnabled(false);
  for (AiHuman* h : engine::FindObjectsOfType<AiHuman>(true)) h->gameObject().SetActive(true);
  e.Tick(1.0f / 60.0f);
  Crowd c;
  for (AiHuman* h : engine::FindObjectsOfType<AiHuman>()) {
    // The timed loop calls navMeshAgent without checking it, so a walker that has no agent must be
    // dropped here.
    if (!h->navMeshAgent) continue;
    c.people.push_back(h);
    c.starts.push_back(h->transform().position());
  }
  for (AiDog* d : engine::FindObjectsOfType<AiDog>()) {
    if (!d->navMeshAgent) continue;
    c.dogs.push_back(d);
    c.starts.push_back(d->transform().position());
  }
  return c;
}

void BM_Play2CrowdFrame(benchmark::State& state) {
  ChooseFreeDrive();
  for (auto _ : state) {
    engine::Engine e;
    if (!bench::PrepareShippedGame() || !engine::SceneManager::LoadSceneNow("Play2")) {
      state.SkipWithError("Play2 did not load");
      return;
    }
    e.Tick(1.0f / 60.0f);
    e.Tick(1.0f / 60.0f);
    Crowd crowd = AllWalkersOn(e);
    g_walkers = static_cast<int>(crowd.starts.size());
    auto start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      for (AiHuman* h : crowd.people) {
        h->Wander();
        h->navMeshAgent->Update();
        h->Update();
      }
      for (size_t k = 0; k < crowd.dogs.size(); ++k) {
        AiDog* d = crowd.dogs[k];
        // The 17-frame offset spreads the passes so the dogs do not all search in one frame: dog 0
        // passes at frames 0, 90, 180, dog 1 at 73, 163 and dog 2 at 56, 146.
        if ((f + static_cast<int>(k) * 17) % kDogPassFrames == 0) d->ChasePass();
        d->navMeshAgent->Update();
        d->Update();
      }
    }
    double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames;
    // The library wants seconds, so the reported time is that of one average frame, not of the
    // whole 600-frame run.
    state.SetIterationTime(us / 1e6);
    g_gameUs = us;
  }
  state.counters["walkers"] = g_walkers;
  state.counters["us_per_frame"] = g_gameUs;
}
// The count is fixed because manual time leaves the scene load out: at 500 us an iteration,
// filling half a second of measured time would take 1,000 loads.
BENCHMARK(BM_Play2CrowdFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

// The same number of corridors walking the same mesh with Detour alone.
void BM_BareDetourCrowdFrame(benchmark::State& state) {
  ChooseFreeDrive();
  for (auto _ : state) {
    engine::Engine e;
    if (!bench::PrepareShippedGame() || !engine::SceneManager::LoadSceneNow("Play2")) {
      state.SkipWithError("Play2 did not load");
      return;
    }
    e.Tick(1.0f / 60.0f);
    Crowd crowd = AllWalkersOn(e);
    const engine::NavMeshData* mesh = engine::NavMesh::Active();
    if (!mesh) {
      state.SkipWithError("no navigation mesh");
      return;
    }
    dtNavMeshQuery* q = mesh->impl().query;
    dtQueryFilter filter;
    // Seeded afresh in each iteration, so every run draws the same sequence of random numbers.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    const float ext[3] = {2, 4, 2};
    std::vector<std::unique_ptr<dtPathCorridor>> paths;
    std::vector<dtPolyRef> polys(1024);
    // Draws a point up to 50 m away along x and z, snaps it to the mesh and replaces the
    // corridor's path. When no polygon or path is found the corridor stays as it was, and the
    // frame loop asks again on a later frame.
    auto goal = [&](dtPathCorridor& p) {
      const float* at = p.getPos();
      float c[3] = {at[0] + unit(rng) * 50, at[1], at[2] + unit(rng) * 50}, near[3];
      const float reach[3] = {50, 50, 50};
      dtPolyRef ref = 0;
      // Detour can report success and still leave the reference 0 when nothing lies within reach,
      // so both are tested.
      if (dtStatusFailed(q->findNearestPoly(c, reach, &filter, &ref, near)) || !ref) return;
      int n = 0;
      // The search must begin at the corridor's own first polygon, because setCorridor replaces
      // the path and target but keeps the position.
      q->findPath(p.getFirstPoly(), ref, p.getPos(), near, &filter, polys.data(), &n, 1024);
      if (n) p.setCorridor(near, polys.data(), n);
    };
    for (engine::Vec3 s : crowd.starts) {
      auto p = std::make_unique<dtPathCorridor>();
      p->init(1024);
      float pos[3] = {s.x, s.y, s.z}, near[3];
      dtPolyRef ref = 0;
      q->findNearestPoly(pos, ext, &filter, &ref, near);
      // A start with no polygon within 2 m sideways or 4 m up or down gets no corridor.
      if (!ref) continue;
      p->reset(ref, near);
      goal(*p);
      paths.push_back(std::move(p));
    }
    const float step = 1.4f / 60.0f;
    auto start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      for (auto& p : paths) {
        float corners[12];
        unsigned char flags[4];
        dtPolyRef refs[4];
        int n = p->findCorners(corners, flags, refs, 4, q, &filter);
        // Corners come nearest first, three floats each, so with n = 2 the last begins at index 3.
        // No corner, or a last one within 0.35 m, counts as arrival, and that frame goes on a new
        // goal instead of a move.
        if (n == 0 || dtVdist2D(p->getPos(), &corners[(n - 1) * 3]) < 0.35f) {
          goal(*p);
          continue;
        }
        float d[3];
        dtVsub(d, corners, p->getPos());
        d[1] = 0;
        float len = dtMathSqrtf(d[0] * d[0] + d[2] * d[2]);
        float to[3];
        // Scales the flat direction to one step of about 0.023 m: a corner 0.7 m away gives a
        // factor of about 0.033. A corner nearer than a step is reached exactly, which also keeps
        // a zero length out of the division.
        dtVmad(to, p->getPos(), d, len > step ? step / len : 1.0f);
        // The move is constrained to the mesh surface and trims the corridor as polygons are
        // passed; the call after it searches locally for a shorter way through the polygons ahead.
        p->movePosition(to, q, &filter);
        p->optimizePathTopology(q, &filter);
      }
    }
    double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames;
    state.SetIterationTime(us / 1e6);
    g_bareUs = us;
  }
  state.counters["us_per_frame"] = g_bareUs;
}
BENCHMARK(BM_BareDetourCrowdFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

// ---- The free drive with more walkers ----

struct DriveFigures {
  int walkers = 0;
  double timesRealTime = 0;
  uint64_t fingerprint = 0, endFingerprint = 0;  // of every walker's and the car's position after 100 and 600 s
  bool steady = true;                            // the same on every iteration
};
std::map<int, DriveFigures> g_drives;  // by pedestrians a block

// The spawner's one point a block, turned round the block's centre onto the other three pavement
// sides (2 to 4 a block), then the same four 20 m along their sides (5 to 8). Blocks are 100 m
// squares between the road lines at multiples of 100 m.
void SpawnPerBlock(AiHumanSpawner& spawner, int perBlock) {
  std::vector<engine::Ref<engine::Transform>> points;
  for (const auto& ref : spawner.spawnPoint) {
    engine::Transform* point = ref.get();
    if (!point) continue;
    const engine::Vec3 p = point->position();
    const float cx = std::floor(p.x / 100) * 100 + 50, cz = std::floor(p.z / 100) * 100 + 50;
    for (int j = 0; j < perBlock; ++j) {
      if (j == 0) {
        points.push_back(ref);
        continue;
      }
      float dx = p.x - cx, dz = p.z - cz;
      for (int turn = 0; turn < j % 4; ++turn) {
        const float was = dx;
        dx = -dz;
        dz = was;
      }
      if (j >= 4) {  // along the side: the smaller of the two offsets from the centre
        float& along = std::fabs(dx) < std::fabs(dz) ? dx : dz;
        along += along > 0 ? -20.0f : 20.0f;
      }
      engine::GameObject* copy = engine::Instantiate(point->gameObject(), engine::Vec3{cx + dx, p.y, cz + dz});
      if (copy) points.emplace_back(&copy->transform());
    }
  }
  spawner.spawnPoint = points;
}

// A hash of the car's and every walker's position, bit for bit, into `out`; `steady` turns false when
// an earlier iteration (`again`) left a different one there.
void Fingerprint(const engine::CarController& car, const std::vector<AiWalker*>& walkers, bool again, uint64_t& out,
                 bool& steady) {
  std::vector<engine::Vec3> at{car.transform().position()};
  for (const AiWalker* w : walkers) at.push_back(w->transform().position());
  uint64_t h = 1469598103934665603ull;
  for (const engine::Vec3& v : at) {
    for (float f : {v.x, v.y, v.z}) {
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    }
  }
  if (again && h != out) steady = false;
  out = h;
}

// 600 simulated seconds of the free drive round the city's ring (the route of city_bench), the level's
// distance culling on, with `range(0)` pedestrians a block. The random source starts alike on every
// iteration, so each one drives the same and the fingerprint compares runs of different builds.
void BM_FreeDriveWithWalkers(benchmark::State& state) {
  const int perBlock = static_cast<int>(state.range(0));
  constexpr int kFrames = 600 * 60, kFingerprintFrame = 100 * 60;
  std::vector<double> runs;
  DriveFigures fig;
  for (auto _ : state) {
    ChooseFreeDrive();
    engine::Prefs::SetFloat("SuspenFront", 0.3f);
    engine::Prefs::SetFloat("SuspenRear", 0.3f);
    engine::Random::InitState(1);
    engine::Engine e;
    if (!bench::LoadShippedScene(state, "Play2")) return;
    AiHumanSpawner* spawner = engine::FindObjectOfType<AiHumanSpawner>();
    if (!spawner) {
      state.SkipWithError("no walker spawner in Play2");
      return;
    }
    SpawnPerBlock(*spawner, perBlock);
    e.Tick(1.0f / 60.0f);
    engine::CarController* car = engine::PlayerVehicle::Get();
    if (!car) {
      state.SkipWithError("no player car in the free drive");
      return;
    }
    std::vector<AiWalker*> walkers;
    for (AiWalker* w : engine::FindObjectsOfType<AiWalker>(true)) {
      const engine::Transform* up = w->transform().parent();
      if (!up || up->gameObject().name != "WalkerTemplates") walkers.push_back(w);
    }
    fig.walkers = static_cast<int>(walkers.size());
    bench::CityRoute route(car->transform().position(), car->transform().forward().z >= 0);
    auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      car = engine::PlayerVehicle::Get();
      if (!car) break;
      if (i == kFingerprintFrame) Fingerprint(*car, walkers, !runs.empty(), fig.fingerprint, fig.steady);
      bench::Steer(*car, route.Target(car->transform().position()));
      e.Tick(1.0f / 60.0f);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if ((car = engine::PlayerVehicle::Get())) Fingerprint(*car, walkers, !runs.empty(), fig.endFingerprint, fig.steady);
    state.SetIterationTime(seconds);
    runs.push_back((kFrames / 60.0) / seconds);
  }
  fig.timesRealTime = bench::Median(runs);
  g_drives[perBlock] = fig;
  state.counters["walkers"] = fig.walkers;
  state.counters["times_real_time"] = fig.timesRealTime;
}
BENCHMARK(BM_FreeDriveWithWalkers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("Play2 crowd of %d walkers: %.1f us a frame (%.2f us each); a bare Detour loop: %.1f us; ratio %.2f\n",
              g_walkers, g_gameUs, g_walkers ? g_gameUs / g_walkers : 0.0, g_bareUs,
              g_bareUs > 0 ? g_gameUs / g_bareUs : 0.0);
  // A frame's cost in microseconds of wall time, and what each walker added since the previous row cost.
  const DriveFigures* before = nullptr;
  for (const auto& [perBlock, fig] : g_drives) {
    const double frameUs = fig.timesRealTime > 0 ? 1e6 / 60.0 / fig.timesRealTime : 0;
    std::printf("Free drive round the city, 600 s, %d walkers (%d a block): %.0f times faster than real time, "
                "%.1f us a frame; positions after 100 s %016llx, 600 s %016llx%s",
                fig.walkers, perBlock, fig.timesRealTime, frameUs, static_cast<unsigned long long>(fig.fingerprint),
                static_cast<unsigned long long>(fig.endFingerprint),
                fig.steady ? "" : " (differing between runs)");
    if (before && fig.walkers > before->walkers && before->timesRealTime > 0) {
      const double beforeUs = 1e6 / 60.0 / before->timesRealTime;
      std::printf("; %.2f us a frame for each walker added", (frameUs - beforeUs) / (fig.walkers - before->walkers));
    }
    std::printf("\n");
    before = &fig;
  }
  return 0;
}
