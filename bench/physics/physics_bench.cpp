// The engine's physics step against a bare Bullet program stepping the same bodies, in the same
// process and run, printed side by side with their ratio: the "Play2" free drive, fields of static
// boxes with nothing moving, and fields of driving city cars. The bare program uses Bullet the way
// a Bullet user would: its own world of the same configuration, a collision object per static box,
// a rigid body with a compound shape and a raycast vehicle per car, trigger overlaps read from the
// manifolds. Run it pinned to one core (taskset -c N); the figures are medians of several rounds.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "bench/common/CityDrive.h"
#include "bench/common/Median.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// ------------------------------------------------------------------ the bare program

// What a body (a car, a cone) is made of, read off the engine's so both sides build the same one.
struct CarSpec {
  float mass = 1;
  bool kinematic = false;
  float linearDamping = 0, angularDamping = 0;
  Vec3 comOffset;
  struct Part {
    Vec3 center, half;  // a box
    Quat rot;
    float radius = 0;   // a sphere when above 0
  };
  std::vector<Part> parts;  // relative to the body's frame
  struct Wheel {
    Vec3 connection;  // relative to the centre of mass
    float rest, radius, stiffness, damping, frictionSlip;
  };
  std::vector<Wheel> wheels;
  std::vector<Part> triggers;  // boxes riding on the body, relative to its frame
};

class BareWorld {
 public:
  BareWorld() {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);  // static objects do not move
  }
  ~BareWorld() {
    for (auto& v : vehicles_) world_.removeAction(v.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& o : statics_) world_.removeRigidBody(o.get());
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }

  void AddStaticBox(Vec3 position, Quat rotation, Vec3 half, bool trigger) {
    AddStatic(std::make_unique<btBoxShape>(Bt(half)), position, rotation, trigger);
  }
  // A plain collision object for a world without vehicles; otherwise a static body of mass 0, as
  // Bullet's own examples make them (a vehicle's ray casts only see rigid bodies).
  void AddStatic(std::unique_ptr<btCollisionShape> shape, Vec3 position, Quat rotation, bool trigger) {
    if (plainStatics) {
      auto o = std::make_unique<btCollisionObject>();
      o->setWorldTransform(btTransform(Bt(rotation), Bt(position)));
      o->setCollisionShape(shape.get());
      o->setFriction(0.6f);
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      o->setActivationState(ISLAND_SLEEPING);
      if (trigger) triggers_.insert(o.get());
      world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      shapes_.push_back(std::move(shape));
      objects_.push_back(std::move(o));
      return;
    }
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape.get());
    ci.m_startWorldTransform = btTransform(Bt(rotation), Bt(position));
    ci.m_friction = 0.6f;
    auto o = std::make_unique<btRigidBody>(ci);
    if (trigger) {
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      triggers_.insert(o.get());
    }
    world_.addRigidBody(o.get());
    shapes_.push_back(std::move(shape));
    statics_.push_back(std::move(o));
  }

  btRigidBody* AddBody(const CarSpec& spec, Vec3 position, Quat rotation) {
    auto compound = std::make_unique<btCompoundShape>();
    for (const CarSpec::Part& p : spec.parts) {
      std::unique_ptr<btCollisionShape> part;
      if (p.radius > 0) part = std::make_unique<btSphereShape>(p.radius);
      else part = std::make_unique<btBoxShape>(Bt(p.half));
      compound->addChildShape(btTransform(Bt(p.rot), Bt(p.center - spec.comOffset)), part.get());
      shapes_.push_back(std::move(part));
    }
    float mass = spec.kinematic ? 0 : spec.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, compound.get(), inertia);
    ci.m_startWorldTransform = btTransform(Bt(rotation), Bt(position + rotation * spec.comOffset));
    ci.m_friction = 0.6f;
    ci.m_restitution = 0;
    auto body = std::make_unique<btRigidBody>(ci);
    body->setDamping(spec.linearDamping, spec.angularDamping);
    if (spec.kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    world_.addRigidBody(body.get());
    shapes_.push_back(std::move(compound));
    bodies_.push_back(std::move(body));
    return bodies_.back().get();
  }

  // A car standing at position, turned by rotation; returns its index.
  size_t AddCar(const CarSpec& spec, Vec3 position, Quat rotation) {
    btRigidBody* body = AddBody(spec, position, rotation);
    body->setActivationState(DISABLE_DEACTIVATION);
    btRaycastVehicle::btVehicleTuning tuning;
    auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body, &raycaster_);
    vehicle->setCoordinateSystem(0, 1, 2);
    for (const CarSpec::Wheel& w : spec.wheels) {
      btWheelInfo& info = vehicle->addWheel(Bt(w.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.rest,
                                            w.radius, tuning, false);
      info.m_suspensionStiffness = w.stiffness;
      info.m_wheelsDampingCompression = w.damping;
      info.m_wheelsDampingRelaxation = w.damping;
      info.m_maxSuspensionTravelCm = w.rest * 100;
      info.m_maxSuspensionForce = 1e9f;
      info.m_frictionSlip = w.frictionSlip;
      info.m_rollInfluence = 0.1f;
    }
    world_.addAction(vehicle.get());
    vehicles_.push_back(std::move(vehicle));
    if (ridingTriggers) AddRidingTriggers(spec, body);
    return vehicles_.size() - 1;
  }

  // The body's trigger boxes as kinematic objects without contact response, set on the body after each
  // step, as a Bullet program has sensors follow a car.
  void AddRidingTriggers(const CarSpec& spec, btRigidBody* body) {
    for (const CarSpec::Part& p : spec.triggers) {
      auto shape = std::make_unique<btBoxShape>(Bt(p.half));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape.get());
      o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setActivationState(DISABLE_DEACTIVATION);
      o->setIgnoreCollisionCheck(body, true);
      body->setIgnoreCollisionCheck(o.get(), true);
      btTransform local(Bt(p.rot), Bt(p.center - spec.comOffset));
      o->setWorldTransform(body->getWorldTransform() * local);
      triggers_.insert(o.get());
      world_.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      riders_.push_back({o.get(), body, local});
      shapes_.push_back(std::move(shape));
      objects_.push_back(std::move(o));
    }
  }

  btRaycastVehicle& vehicle(size_t i) { return *vehicles_[i]; }
  bool plainStatics = false;
  bool ridingTriggers = false;
  size_t ridingTriggerCount() const { return riders_.size(); }
  // Mean speed of the cars, km/h.
  float CarSpeed() const {
    double sum = 0;
    for (auto& v : vehicles_) sum += std::fabs(v->getCurrentSpeedKmHour());
    return vehicles_.empty() ? 0 : static_cast<float>(sum / vehicles_.size());
  }

  void Step() {
    world_.stepSimulation(kStep, 1, kStep);
    for (const Rider& r : riders_) r.object->setWorldTransform(r.body->getWorldTransform() * r.local);
    for (auto& v : vehicles_)
      for (int i = 0; i < v->getNumWheels(); ++i) v->updateWheelTransform(i, false);  // to draw the wheels
    // Trigger enter and exit: the overlapping pairs that touch a trigger, against the last step's.
    std::set<std::pair<const void*, const void*>> now;
    int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0 || (!triggers_.count(m->getBody0()) && !triggers_.count(m->getBody1()))) continue;
      now.insert({m->getBody0(), m->getBody1()});
    }
    for (auto& p : now) entered_ += !triggerPairs_.count(p);
    triggerPairs_.swap(now);
  }

  long entered() const { return entered_; }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btDefaultVehicleRaycaster raycaster_{&world_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> statics_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
  std::set<const btCollisionObject*> triggers_;
  struct Rider {
    btCollisionObject* object;
    btRigidBody* body;
    btTransform local;
  };
  std::vector<Rider> riders_;
  std::set<std::pair<const void*, const void*>> triggerPairs_;
  long entered_ = 0;
};

// ------------------------------------------------------------------ the engine

// Times the engine's physics step: hooks just before and just after the world's own.
class EngineUnderTest {
 public:
  EngineUnderTest() {
    app::RegisterAll();
    Log::SetConsoleLevel(LogLevel::Off);
    engine.AddHook(Hook::PhysicsStep, [this] { start_ = Clock::now(); });
    Physics::Install();
    engine.AddHook(Hook::PhysicsStep, [this] {
      seconds += Seconds(Clock::now() - start_);
      ++steps;
    });
  }
  void Step() { engine.Tick(kStep); }

  Engine engine;
  double seconds = 0;
  long steps = 0;

 private:
  Clock::time_point start_;
};

// The bare program's numbers for a car, from the engine's components the way the engine maps them.
CarSpec SpecOf(const Rigidbody& rb) {
  CarSpec s;
  s.mass = std::max(rb.mass, 1e-4f);
  s.kinematic = rb.isKinematic;
  auto damping = [](float d) { return Clamp01(1.0f - std::pow(1.0f + std::max(d, 0.0f) * kStep, -1.0f / kStep)); };
  s.linearDamping = damping(rb.drag);
  s.angularDamping = damping(rb.angularDrag);
  s.comOffset = rb.centerOfMass;
  const Transform& bt = rb.transform();
  for (Collider* c : rb.GetComponentsInChildren<Collider>()) {
    if (c->isTrigger || c->attachedRigidbody() != &rb || !c->enabled()) continue;
    const Transform& t = c->transform();
    Quat rot = bt.rotation().Inverse() * t.rotation();
    Vec3 scale = Abs(t.lossyScale());
    Vec3 center = bt.InverseTransformPoint(t.TransformPoint(c->center));
    if (auto* b = dynamic_cast<BoxCollider*>(c))
      s.parts.push_back({center, Vec3::Scale(Abs(b->size), scale) * 0.5f, rot});
    else if (auto* sp = dynamic_cast<SphereCollider*>(c))
      s.parts.push_back({center, {}, rot, std::fabs(sp->radius) * std::max({scale.x, scale.y, scale.z})});
  }
  for (Collider* c : rb.GetComponentsInChildren<Collider>()) {
    auto* b = dynamic_cast<BoxCollider*>(c);
    if (!b || !c->isTrigger || c->attachedRigidbody() != &rb || !c->enabled()) continue;
    const Transform& t = c->transform();
    s.triggers.push_back({bt.InverseTransformPoint(t.TransformPoint(c->center)),
                          Vec3::Scale(Abs(b->size), Abs(t.lossyScale())) * 0.5f, bt.rotation().Inverse() * t.rotation()});
  }
  for (WheelCollider* w : rb.GetComponentsInChildren<WheelCollider>()) {
    if (w->attachedRigidbody() != &rb || !w->enabled()) continue;
    CarSpec::Wheel wheel;
    wheel.connection = bt.InverseTransformPoint(w->transform().TransformPoint(w->center)) - s.comOffset;
    float travel = std::max(w->suspensionDistance, 0.0f);
    wheel.rest = std::max(travel * (1 - Clamp01(w->suspensionSpring.targetPosition)), 0.001f);
    wheel.radius = std::max(w->radius, 0.01f);
    wheel.stiffness = std::max(w->suspensionSpring.spring, 0.0f) / s.mass;
    wheel.damping = std::max(w->suspensionSpring.damper, 0.0f) / s.mass;
    wheel.frictionSlip = 1.2f * std::max(0.0f, (w->forwardStiffness + w->sidewaysStiffness) * 0.5f);
    s.wheels.push_back(wheel);
  }
  return s;
}

std::vector<WheelCollider*> WheelsOf(const Rigidbody& rb) {
  std::vector<WheelCollider*> out;
  for (WheelCollider* w : rb.GetComponentsInChildren<WheelCollider>())
    if (w->attachedRigidbody() == &rb) out.push_back(w);
  return out;
}

// The bare car's wheels get what the engine's car puts on its wheels.
void CopyDrive(const std::vector<WheelCollider*>& from, btRaycastVehicle& to) {
  for (size_t i = 0; i < from.size() && static_cast<int>(i) < to.getNumWheels(); ++i) {
    const WheelCollider& w = *from[i];
    btWheelInfo& info = to.getWheelInfo(static_cast<int>(i));
    info.m_engineForce = w.motorTorque / info.m_wheelsRadius;
    info.m_brake = std::max(w.brakeTorque, 0.0f) / info.m_wheelsRadius * 0.02f;
    info.m_steering = w.steerAngle * kDeg2Rad;
  }
}

// ------------------------------------------------------------------ the cases

struct Result {
  std::string name;
  double bareUs = 0, engineUs = 0, target = 0;
  std::string note;
};
std::vector<Result> g_results;

// Rounds of `steps` steps of each side in turn; the median time of a step of each.
template <typename EngineStep, typename BareStep>
void Measure(benchmark::State& state, Result r, int steps, EngineUnderTest& e, EngineStep engineStep,
             BareStep bareStep) {
  std::vector<double> bare, eng;
  for (int i = 0; i < steps / 4; ++i) {  // warm both up
    engineStep();
    bareStep();
  }
  for (auto _ : state) {
    double s0 = e.seconds;
    long n0 = e.steps;
    for (int i = 0; i < steps; ++i) engineStep();
    double engineTime = e.seconds - s0;
    long engineSteps = e.steps - n0;
    auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) bareStep();
    double bareTime = Seconds(Clock::now() - t0);
    eng.push_back(engineTime / std::max(engineSteps, 1L));
    bare.push_back(bareTime / steps);
    state.SetIterationTime(engineTime);
  }
  r.bareUs = bench::Median(bare) * 1e6;
  r.engineUs = bench::Median(eng) * 1e6;
  state.counters["bare_us"] = r.bareUs;
  state.counters["engine_us"] = r.engineUs;
  state.counters["ratio"] = r.engineUs / std::max(r.bareUs, 1e-9);
  g_results.push_back(r);
}

// Boxes of a few sizes on a grid, 3 m apart, none touching; nothing moves.
void BM_StaticBoxes(benchmark::State& state) {
  const long n = state.range(0);
  EngineUnderTest e;
  e.engine.CreateScene("Boxes");
  BareWorld bare;
  bare.plainStatics = true;
  long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (long i = 0; i < n; ++i) {
    Vec3 pos{static_cast<float>(i % side) * 3, 0.5f * static_cast<float>(i % 3), static_cast<float>(i / side) * 3};
    Vec3 size{1 + 0.1f * static_cast<float>(i % 5), 1, 1 + 0.1f * static_cast<float>(i % 7)};
    Quat rot = Quat::Euler(0, static_cast<float>(i % 90), 0);
    GameObject* o = e.engine.CreateGameObject("Box");
    o->transform().SetPositionAndRotation(pos, rot);
    o->AddComponent<BoxCollider>()->size = size;
    bare.AddStaticBox(pos, rot, size * 0.5f, false);
  }
  Measure(state, {std::to_string(n) + " static boxes, nothing moving", 0, 0, 1.5, ""}, 50, e, [&] { e.Step(); },
          [&] { bare.Step(); });
}
BENCHMARK(BM_StaticBoxes)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// City cars on one wide slab, side by side 5 m apart, driving straight on with the throttle held.
void BM_DrivingCars(benchmark::State& state) {
  const long n = state.range(0);
  EngineUnderTest e;
  e.engine.CreateScene("Cars");
  SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
  BareWorld bare;
  // Small enough for Bullet's own ray casts to stay precise on it (a few kilometres are not).
  Vec3 groundHalf{300, 0.25f, 300};
  GameObject* ground = e.engine.CreateGameObject("Ground");
  ground->transform().SetPosition({0, -0.25f, 0});
  ground->AddComponent<BoxCollider>()->size = groundHalf * 2;
  bare.AddStaticBox({0, -0.25f, 0}, Quat{}, groundHalf, false);
  GameObject* prefab = Resources::Load("CityCar0");
  if (!prefab) {
    state.SkipWithError("no CityCar0 prefab");
    return;
  }
  std::vector<CarController*> cars;
  std::vector<std::vector<WheelCollider*>> wheels;
  std::vector<size_t> bareCars;
  for (long i = 0; i < n; ++i) {
    Vec3 pos{static_cast<float>(i % 20) * 5 - 50, 0.1f, static_cast<float>(i / 20) * 10 - 250};
    GameObject* car = Instantiate(*prefab, pos, Quat{});
    auto* rb = car->GetComponent<Rigidbody>();
    auto* controller = car->GetComponent<CarController>();
    if (!rb || !controller) {
      state.SkipWithError("CityCar0 has no body or controller");
      return;
    }
    cars.push_back(controller);
    wheels.push_back(WheelsOf(*rb));
    bareCars.push_back(bare.AddCar(SpecOf(*rb), pos, Quat{}));
  }
  auto engineStep = [&] {
    for (CarController* c : cars) c->control.throttle = 1;
    e.Step();
  };
  auto bareStep = [&] {
    for (size_t i = 0; i < cars.size(); ++i) CopyDrive(wheels[i], bare.vehicle(bareCars[i]));
    bare.Step();
  };
  Result r{std::to_string(n) + (n == 1 ? " driving city car" : " driving city cars"), 0, 0, 1.3, ""};
  Measure(state, r, 100, e, engineStep, bareStep);
  double speed = 0;
  for (CarController* c : cars) speed += c->speed;
  char note[120];
  std::snprintf(note, sizeof note, "after the run: engine cars at %.0f km/h, bare cars at %.0f km/h",
                speed / static_cast<double>(cars.size()), bare.CarSpeed());
  g_results.back().note = note;
}
BENCHMARK(BM_DrivingCars)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// "Play2" as the free drive has it: every static collider and trigger of the city, the player's car
// driven round the city. The bare world is built from the loaded scene's colliders.
void BM_FreeDrive(benchmark::State& state) {
  Prefs::DeleteAll();
  Prefs::SetInt("FirstRun", 3);
  Prefs::SetInt("CityMode", 4);
  Prefs::SetInt("CityFreePrompt", 1);
  Prefs::SetFloat("SuspenFront", 0.3f);
  Prefs::SetFloat("SuspenRear", 0.3f);
  EngineUnderTest e;
  SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
  if (!SceneManager::LoadBuildList() || !SceneManager::LoadSceneNow("Play2")) {
    state.SkipWithError("Play2 did not load");
    return;
  }
  e.engine.Tick(1.0f / 60.0f);
  CarController* car = PlayerVehicle::Get();
  auto* rb = car ? car->GetComponent<Rigidbody>() : nullptr;
  if (!rb) {
    state.SkipWithError("no player car in the free drive");
    return;
  }
  BareWorld bare;
  bare.ridingTriggers = true;
  int statics = 0, triggers = 0, skipped = 0, bodies = 0;
  for (Collider* c : FindObjectsOfType<Collider>()) {
    if (!c->enabled() || c->attachedRigidbody()) continue;
    const Transform& t = c->transform();
    Vec3 scale = Abs(t.lossyScale());
    if (auto* b = dynamic_cast<BoxCollider*>(c)) {
      bare.AddStaticBox(t.TransformPoint(b->center), t.rotation(), Vec3::Scale(Abs(b->size), scale) * 0.5f, b->isTrigger);
    } else if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
      bare.AddStatic(std::make_unique<btSphereShape>(std::fabs(sp->radius) * std::max({scale.x, scale.y, scale.z})),
                     t.TransformPoint(sp->center), t.rotation(), sp->isTrigger);
    } else {
      ++skipped;
      continue;
    }
    ++(c->isTrigger ? triggers : statics);
  }
  // Every other car that is driving (the traffic) is a raycast vehicle with its riding sensors there too,
  // and gets the wheel torques, brakes and steering its driver gives the engine's car at each step.
  std::vector<std::vector<WheelCollider*>> trafficWheels;
  std::vector<size_t> trafficCars;
  size_t others = 0;
  for (Rigidbody* r : FindObjectsOfType<Rigidbody>()) {
    if (!r->enabled()) continue;
    ++bodies;
    if (r == rb) continue;
    std::vector<WheelCollider*> w = WheelsOf(*r);
    if (w.empty() || r->isKinematic) {
      bare.AddBody(SpecOf(*r), r->transform().position(), r->transform().rotation());
      ++others;
      continue;
    }
    trafficCars.push_back(bare.AddCar(SpecOf(*r), r->transform().position(), r->transform().rotation()));
    trafficWheels.push_back(std::move(w));
  }
  Transform& ct = rb->transform();
  size_t bareCar = bare.AddCar(SpecOf(*rb), ct.position(), ct.rotation());
  std::vector<WheelCollider*> wheels = WheelsOf(*rb);
  bench::CityRoute route(ct.position(), ct.forward().z >= 0);
  // The engine's car drives itself round the city; the bare car gets the same wheel torques.
  auto engineStep = [&] {
    Vec3 p = ct.position();
    Vec3 target = route.Target(p);
    bench::Steering s = bench::SteerTowards(ct.InverseTransformPoint(target), std::hypot(p.x - target.x, p.z - target.z), car->speed);
    car->control = VehicleControl{};
    car->control.steer = s.steer;
    car->control.throttle = s.throttle;
    car->control.brake = s.brake;
    e.Step();
  };
  // The bare car drives itself the same way: the same route and driver, the engine car's full-throttle
  // wheel forces, brake and steering angles.
  bench::CityRoute bareRoute(ct.position(), ct.forward().z >= 0);
  car->control = VehicleControl{};
  car->control.throttle = 1;
  e.Step();
  std::vector<float> fullForce;
  for (WheelCollider* w : wheels) fullForce.push_back(std::max(w->motorTorque, 0.0f) / std::max(w->radius, 0.01f));
  auto bareStep = [&] {
    btRaycastVehicle& v = bare.vehicle(bareCar);
    const btTransform& x = v.getRigidBody()->getWorldTransform();
    Vec3 p{static_cast<float>(x.getOrigin().x()), 0, static_cast<float>(x.getOrigin().z())};
    Vec3 target = bareRoute.Target(p);
    btVector3 local = x.invXform(Bt(Vec3{target.x, static_cast<float>(x.getOrigin().y()), target.z}));
    float kmh = std::fabs(v.getCurrentSpeedKmHour());
    bench::Steering s = bench::SteerTowards({static_cast<float>(local.x()), 0, static_cast<float>(local.z())},
                                            std::hypot(p.x - target.x, p.z - target.z), kmh);
    float steerDeg = car->steerAngle + (car->highSpeedSteerAngle - car->steerAngle) *
                                           std::min(kmh / std::max(car->highSpeedSteerAngleAtSpeed, 1.0f), 1.0f);
    for (int i = 0; i < v.getNumWheels(); ++i) {
      btWheelInfo& info = v.getWheelInfo(i);
      info.m_engineForce = s.throttle * fullForce[static_cast<size_t>(i)];
      info.m_brake = s.brake * car->brakeTorque / info.m_wheelsRadius * 0.02f;
      info.m_steering = i < 2 ? s.steer * steerDeg * kDeg2Rad : 0;
    }
    for (size_t i = 0; i < trafficCars.size(); ++i) CopyDrive(trafficWheels[i], bare.vehicle(trafficCars[i]));
    bare.Step();
  };
  std::string note = std::to_string(statics) + " static colliders, " + std::to_string(triggers) + " triggers, " +
                     std::to_string(bodies) + (bodies == 1 ? " body" : " bodies") + " (" +
                     std::to_string(trafficCars.size() + 1) + " cars driving, " +
                     std::to_string(bare.ridingTriggerCount()) + " triggers riding on them, " +
                     std::to_string(others) + " other bodies)";
  if (skipped) note += ", " + std::to_string(skipped) + " other static shapes left out of the bare world";
  Measure(state, {"Play2 free drive", 0, 0, 1.5, note}, 250, e, engineStep, bareStep);
  char speeds[120];
  std::snprintf(speeds, sizeof speeds, "; after the run: engine car at %.0f km/h, bare car at %.0f km/h", car->speed,
                bare.CarSpeed());
  g_results.back().note += speeds;
}
BENCHMARK(BM_FreeDrive)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-34s %12s %12s %8s %8s\n", "physics step", "bare Bullet", "engine", "ratio", "target");
  for (const Result& r : g_results) {
    double ratio = r.engineUs / std::max(r.bareUs, 1e-9);
    std::printf("%-34s %9.1f us %9.1f us %7.2fx %6.1fx%s\n", r.name.c_str(), r.bareUs, r.engineUs, ratio, r.target,
                ratio <= r.target ? "" : "  (over)");
    if (!r.note.empty()) std::printf("  %s\n", r.note.c_str());
  }
  return 0;
}
