// The city's walkers: what one frame of the whole "Play2" crowd (every pedestrian and dog switched on,
// their agents, wander checks and animator feed) costs, beside a bare Detour loop that moves as many
// path corridors on the same mesh and picks new random goals as often. Run it pinned to one core.
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/common/ShippedGame.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "game/walkers/AiDog.h"
#include "game/walkers/AiHuman.h"
#include "game/city/LevelManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 600;
constexpr int kDogPassFrames = 90;  // a dog's pass every 1.5 s on average
double g_gameUs = 0, g_bareUs = 0;
int g_walkers = 0;

void ChooseFreeDrive() {
  engine::Prefs::DeleteAll();
  engine::Prefs::SetInt("FirstRun", 3);
  engine::Prefs::SetInt("CityMode", 4);
  engine::Prefs::SetInt("CityFreePrompt", 1);
}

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
        if ((f + static_cast<int>(k) * 17) % kDogPassFrames == 0) d->ChasePass();
        d->navMeshAgent->Update();
        d->Update();
      }
    }
    double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames;
    state.SetIterationTime(us / 1e6);
    g_gameUs = us;
  }
  state.counters["walkers"] = g_walkers;
  state.counters["us_per_frame"] = g_gameUs;
}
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
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    const float ext[3] = {2, 4, 2};
    std::vector<std::unique_ptr<dtPathCorridor>> paths;
    std::vector<dtPolyRef> polys(1024);
    auto goal = [&](dtPathCorridor& p) {
      const float* at = p.getPos();
      float c[3] = {at[0] + unit(rng) * 50, at[1], at[2] + unit(rng) * 50}, near[3];
      const float reach[3] = {50, 50, 50};
      dtPolyRef ref = 0;
      if (dtStatusFailed(q->findNearestPoly(c, reach, &filter, &ref, near)) || !ref) return;
      int n = 0;
      q->findPath(p.getFirstPoly(), ref, p.getPos(), near, &filter, polys.data(), &n, 1024);
      if (n) p.setCorridor(near, polys.data(), n);
    };
    for (engine::Vec3 s : crowd.starts) {
      auto p = std::make_unique<dtPathCorridor>();
      p->init(1024);
      float pos[3] = {s.x, s.y, s.z}, near[3];
      dtPolyRef ref = 0;
      q->findNearestPoly(pos, ext, &filter, &ref, near);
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
        if (n == 0 || dtVdist2D(p->getPos(), &corners[(n - 1) * 3]) < 0.35f) {
          goal(*p);
          continue;
        }
        float d[3];
        dtVsub(d, corners, p->getPos());
        d[1] = 0;
        float len = dtMathSqrtf(d[0] * d[0] + d[2] * d[2]);
        float to[3];
        dtVmad(to, p->getPos(), d, len > step ? step / len : 1.0f);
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("Play2 crowd of %d walkers: %.1f us a frame (%.2f us each); a bare Detour loop: %.1f us; ratio %.2f\n",
              g_walkers, g_gameUs, g_walkers ? g_gameUs / g_walkers : 0.0, g_bareUs,
              g_bareUs > 0 ? g_gameUs / g_bareUs : 0.0);
  return 0;
}
