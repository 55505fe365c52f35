// What the traffic of "Play2" costs: the same Arrival level stepped with every traffic car driving and
// with every traffic car switched off, one physics step (0.02 s) a frame. Each traffic car casts eight rays
// and one per wheel model every step, so a change that makes traffic costly shows in the ratio. Run it
// pinned to one core (taskset -c N); figures are the median of the iterations. Beside it, in the same run,
// a bare Bullet program steps one raycast vehicle of a traffic car's build on a ground box: what a car
// costs the physics library by itself.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/common/CityDrive.h"
#include "bench/common/ShippedGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleControl.h"
#include "game/traffic/AICarScript.h"
#include "game/city/LevelManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;
constexpr int kSteps = 1500;  // 30 simulated seconds
double g_on = 0, g_off = 0, g_cars = 0, g_moved = 0, g_bare = 0;
struct Digest {
  const char* drive;
  uint64_t hash;
  int bodies, agents;
  uint64_t poses;  // of every object
  int objects;
};
std::vector<Digest> g_digests;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Where everything that moves stands after 100 simulated seconds: the Arrival level with all its
// traffic driving (one physics step a frame), and the free drive driven round the city at 60 frames a
// second with the level's own switching of the traffic by distance. A hash of the exact bits of every
// body's and walker's position and rotation: a change that keeps every path prints the same hashes as the
// build before it. It runs first: a level run before it in the same process would leave scene-wide
// traffic state behind.
// Loads "Play2" on Arrival level 2 (or the free drive) and runs its first frame; the level controller, or
// none after marking the benchmark skipped.
LevelManager* LoadPlay2(benchmark::State& state, bool freeDrive, float firstStep) {
  engine::Prefs::DeleteAll();
  if (freeDrive) {
    engine::Prefs::SetInt("FirstRun", 3);
    engine::Prefs::SetInt("CityMode", 4);
    engine::Prefs::SetInt("CityFreePrompt", 1);
  } else {
    engine::Prefs::SetInt("CityMode", 1);
    engine::Prefs::SetInt("ArrivalLevelID", 1);
    engine::Prefs::SetInt("ArrivalHelp", 1);
  }
  if (!bench::PrepareShippedGame() || !engine::SceneManager::LoadSceneNow("Play2")) {
    state.SkipWithError("Play2 did not load");
    return nullptr;
  }
  engine::Engine::Current().Tick(firstStep);
  LevelManager* level = LevelManager::StaticInstance.get();
  if (!level) state.SkipWithError("Play2 has no level controller");
  return level;
}

// The level's traffic cars, taken out of the controller's distance switch so that the benchmark decides
// which of them drive.
std::vector<engine::GameObject*> TakeOutOfTheDistanceSwitch(LevelManager& level) {
  std::vector<engine::GameObject*> cars;
  for (auto& ref : level.carAIZone1)
    if (ref) cars.push_back(ref.get());
  level.carAIZone1.clear();
  return cars;
}

void BM_PositionsAfter100s(benchmark::State& state) {
  const bool freeDrive = state.range(0) == 1;
  for (auto _ : state) {
    engine::Engine e;
    LevelManager* level = LoadPlay2(state, freeDrive, freeDrive ? 1.0f / 60.0f : kStep);
    if (!level) return;
    auto start = Clock::now();
    if (freeDrive) {
      engine::CarController* car = engine::PlayerVehicle::Get();
      if (!car) {
        state.SkipWithError("no player car in the free drive");
        return;
      }
      bench::CityRoute route(car->transform().position(), car->transform().forward().z >= 0);
      for (int i = 0; i < 100 * 60; ++i) {
        if ((car = engine::PlayerVehicle::Get())) {
          engine::Vec3 p = car->transform().position(), target = route.Target(p);
          bench::Steering st = bench::SteerTowards(car->transform().InverseTransformPoint(target),
                                                   std::hypot(p.x - target.x, p.z - target.z), car->speed);
          car->control = engine::VehicleControl{};
          car->control.steer = st.steer;
          car->control.throttle = st.throttle;
          car->control.brake = st.brake;
        }
        e.Tick(1.0f / 60.0f);
      }
    } else {
      for (auto& ref : level->carAIZone1)
        if (ref) ref->SetActive(true);
      level->carAIZone1.clear();
      for (int i = 0; i < 5000; ++i) {
        if (auto* c = engine::PlayerVehicle::Control()) c->throttle = 1;
        e.Tick(kStep);
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    auto mix = [](uint64_t& h, const auto& v) {
      unsigned char bytes[sizeof v];
      std::memcpy(bytes, &v, sizeof v);
      for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    };
    auto mixWorld = [&mix](uint64_t& h, const engine::Transform& t) {
      mix(h, t.position());
      mix(h, t.rotation());
    };
    Digest d{freeDrive ? "free drive" : "Arrival level", 1469598103934665603ull, 0, 0, 1469598103934665603ull, 0};
    for (engine::Rigidbody* rb : engine::FindObjectsOfType<engine::Rigidbody>()) {
      mixWorld(d.hash, rb->transform());
      ++d.bodies;
    }
    for (engine::NavMeshAgent* a : engine::FindObjectsOfType<engine::NavMeshAgent>()) {
      mixWorld(d.hash, a->transform());
      ++d.agents;
    }
    // Every object's local and world pose besides: the wheel models and all else a body carries.
    e.ForEachObject(
        [&](engine::GameObject& o) {
          const engine::Transform& t = o.transform();
          mix(d.poses, t.localPosition());
          mix(d.poses, t.localRotation());
          mix(d.poses, t.localScale());
          mixWorld(d.poses, t);
          ++d.objects;
        },
        true);
    g_digests.push_back(d);
  }
}
BENCHMARK(BM_PositionsAfter100s)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Microseconds a frame of one physics step, with the traffic driving or all of it switched off.
void Run(benchmark::State& state, bool traffic, double& out) {
  std::vector<double> runs;
  for (auto _ : state) {
    engine::Engine e;
    LevelManager* level = LoadPlay2(state, false, kStep);
    if (!level) return;
    // Every car drives, or none does.
    std::vector<engine::GameObject*> cars = TakeOutOfTheDistanceSwitch(*level);
    std::vector<engine::Vec3> from;
    for (auto* car : cars) {
      car->SetActive(traffic);
      from.push_back(car->transform().position());
    }
    e.Tick(kStep);
    auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
      if (auto* c = engine::PlayerVehicle::Control()) c->throttle = 1;
      e.Tick(kStep);
    }
    double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kSteps;
    state.SetIterationTime(us * kSteps / 1e6);
    runs.push_back(us);
    if (traffic) {
      double moved = 0;
      for (size_t i = 0; i < cars.size(); ++i)
        moved += engine::Vec3::Distance(from[i], cars[i]->transform().position());
      g_cars = static_cast<double>(cars.size());
      g_moved = cars.empty() ? 0 : moved / cars.size();
    }
  }
  out = Median(runs);
  state.counters["us_per_step"] = out;
}

// The city with more traffic: the Arrival level's own cars, all driving, and copies of them made at
// run time (the shipped scene stays as it is), each copy set on its source's waypoint loop at an even
// spacing ahead of it, moved on to the next waypoint clear of every car already placed. Whole frames at 60 a second, 20 simulated seconds; times faster than real time for
// each count, and what each added car costs.
struct CountResult {
  int cars = 0;
  double speedup = 0, msPerSecond = 0;
};
std::vector<CountResult> g_counts;
// How far a copy's starting waypoint stays from every car already placed, in metres.
constexpr float kCopyClearance = 12;

void BM_TrafficCount(benchmark::State& state) {
  const int wanted = static_cast<int>(state.range(0));
  constexpr int kFrames = 20 * 60;
  std::vector<double> runs;
  int cars = 0;
  for (auto _ : state) {
    engine::Engine e;
    LevelManager* level = LoadPlay2(state, false, 1.0f / 60.0f);
    if (!level) return;
    std::vector<engine::GameObject*> own = TakeOutOfTheDistanceSwitch(*level);
    for (auto* car : own) car->SetActive(true);
    e.Tick(1.0f / 60.0f);
    const int base = static_cast<int>(own.size());
    if (base == 0 || wanted < base) {
      state.SkipWithError("the level has fewer traffic cars than asked for");
      return;
    }
    const int copiesEach = (wanted - base + base - 1) / base;
    int made = 0;
    // Where every car stands, copies included: cars that share a loop would otherwise get copies on one
    // another's spots, standing inside or on top of each other for the whole run.
    std::vector<engine::Vec3> taken;
    for (auto* car : own) taken.push_back(car->transform().position());
    auto clear = [&taken](engine::Vec3 p) {
      for (engine::Vec3 q : taken)
        if (engine::Vec3::Distance(p, q) < kCopyClearance) return false;
      return true;
    };
    for (int j = 0; j < copiesEach && base + made < wanted; ++j)
      for (engine::GameObject* car : own) {
        if (base + made >= wanted) break;
        auto* ai = car->GetComponent<AICarScript>();
        if (!ai || ai->path.empty()) continue;
        const int n = static_cast<int>(ai->path.size());
        int at = (ai->currentPathObj + n * (j + 1) / (copiesEach + 1)) % n;
        for (int tries = 0; tries < n; ++tries, at = (at + 1) % n)
          if (engine::Transform* w = ai->path[at].get(); w && clear(w->position())) break;
        engine::Transform* waypoint = ai->path[at].get();
        if (!waypoint || !clear(waypoint->position())) continue;
        taken.push_back(waypoint->position());
        engine::GameObject* copy =
            engine::Instantiate(*car, waypoint->position(), engine::Quat::Euler(0, waypoint->localEulerAngles().y, 0),
                                car->transform().parent());
        if (auto* cai = copy->GetComponent<AICarScript>()) cai->currentPathObj = (at + 1) % n;
        ++made;
      }
    cars = base + made;
    for (int i = 0; i < 60; ++i) e.Tick(1.0f / 60.0f);
    auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      if (auto* c = engine::PlayerVehicle::Control()) c->throttle = 1;
      e.Tick(1.0f / 60.0f);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    runs.push_back(seconds);
  }
  double median = Median(runs);
  CountResult r{cars, (kFrames / 60.0) / median, median * 1e3 / (kFrames / 60.0)};
  state.counters["cars"] = cars;
  state.counters["times_real_time"] = r.speedup;
  g_counts.push_back(r);
}
BENCHMARK(BM_TrafficCount)->Arg(9)->Arg(18)->Arg(36)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StepWithTraffic(benchmark::State& state) { Run(state, true, g_on); }
void BM_StepWithoutTraffic(benchmark::State& state) { Run(state, false, g_off); }
BENCHMARK(BM_StepWithoutTraffic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StepWithTraffic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One bare Bullet raycast vehicle, built as a traffic car is (1100 kg, four 0.34 m wheels, rear drive),
// driving on a ground box; microseconds a step.
void BM_BareBulletVehicle(benchmark::State& state) {
  std::vector<double> runs;
  for (auto _ : state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, -9.81f, 0});
    btBoxShape groundShape({300, 0.25f, 300});
    btRigidBody ground(0, nullptr, &groundShape);
    btTransform at;
    at.setIdentity();
    at.setOrigin({0, -0.25f, 0});
    ground.setWorldTransform(at);
    world.addRigidBody(&ground);
    btBoxShape chassisShape({0.9f, 0.55f, 2.1f});
    btVector3 inertia;
    chassisShape.calculateLocalInertia(1100, inertia);
    at.setOrigin({0, 1.0f, 0});
    btDefaultMotionState motion(at);
    btRigidBody chassis(btRigidBody::btRigidBodyConstructionInfo(1100, &motion, &chassisShape, inertia));
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&chassis);
    btVehicleRaycaster* raycaster = new btDefaultVehicleRaycaster(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    btRaycastVehicle vehicle(tuning, &chassis, raycaster);
    vehicle.setCoordinateSystem(0, 1, 2);
    world.addAction(&vehicle);
    for (int i = 0; i < 4; ++i) {
      const btVector3 point{i % 2 ? 0.78f : -0.78f, -0.4f, i < 2 ? 1.3f : -1.3f};
      btWheelInfo& w = vehicle.addWheel(point, {0, -1, 0}, {-1, 0, 0}, 0.3f, 0.34f, tuning, i < 2);
      w.m_suspensionStiffness = 45;
      w.m_frictionSlip = 1.2f;
    }
    for (int i = 0; i < 50; ++i) world.stepSimulation(kStep, 1, kStep);
    auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
      vehicle.applyEngineForce(320, 2);
      vehicle.applyEngineForce(320, 3);
      world.stepSimulation(kStep, 1, kStep);
    }
    double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kSteps;
    state.SetIterationTime(us * kSteps / 1e6);
    runs.push_back(us);
    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    world.removeRigidBody(&ground);
    delete raycaster;
  }
  g_bare = Median(runs);
  state.counters["us_per_step"] = g_bare;
}
BENCHMARK(BM_BareBulletVehicle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("Play2 physics step with %.0f traffic cars driving: %.1f us; with the traffic off: %.1f us; ratio %.2f\n",
              g_cars, g_on, g_off, g_off > 0 ? g_on / g_off : 0);
  std::printf("One traffic car's share of a step: %.1f us, beside %.1f us for a bare Bullet raycast vehicle on a"
              " ground box; each car drove %.0f m on average in 30 s\n",
              g_cars > 0 ? (g_on - g_off) / g_cars : 0, g_bare, g_moved);
  std::printf("Arrival level with all traffic driving: %.0f times faster than real time\n",
              g_on > 0 ? kStep * 1e6 / g_on : 0);
  for (size_t i = 0; i < g_counts.size(); ++i) {
    const CountResult& c = g_counts[i];
    std::printf("City with %d traffic cars: %.0f times faster than real time (%.2f ms a simulated second)", c.cars,
                c.speedup, c.msPerSecond);
    if (i > 0 && c.cars > g_counts[i - 1].cars)
      std::printf("; each car from %d to %d costs %.3f ms a simulated second", g_counts[i - 1].cars, c.cars,
                  (c.msPerSecond - g_counts[i - 1].msPerSecond) / (c.cars - g_counts[i - 1].cars));
    std::printf("\n");
  }
  if (g_counts.size() > 1 && g_counts.back().cars > g_counts.front().cars)
    std::printf("One more traffic car: %.3f ms a simulated second (target at most 0.15); with %d cars: %.0f times"
                " faster than real time (target at least 150)\n",
                (g_counts.back().msPerSecond - g_counts.front().msPerSecond) /
                    (g_counts.back().cars - g_counts.front().cars),
                g_counts.back().cars, g_counts.back().speedup);
  for (const Digest& d : g_digests)
    std::printf("Positions after 100 s of the %s (%d bodies, %d walkers): %016llx; poses of all %d objects: %016llx\n",
                d.drive, d.bodies, d.agents, static_cast<unsigned long long>(d.hash), d.objects,
                static_cast<unsigned long long>(d.poses));
  return 0;
}
