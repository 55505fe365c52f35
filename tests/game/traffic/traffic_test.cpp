// The traffic cars: waypoint steering, the ray and trigger sensors, braking zones, backing up, the stuck
// put-back with its scene-wide lock, the roof trigger and the wheel models, on small physics fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/traffic/AICarScript.h"
#include "game/traffic/AIWheelScript.h"
#include "game/traffic/BrakingSectorScript.h"
#include "game/city/CityTypes.h"
#include "game/traffic/PathScripts.h"
#include "game/traffic/Respawn.h"
#include "game/traffic/SensorSR.h"
#include "game/traffic/TrafficSound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/prefs/Prefs.h"

namespace {

using engine::GameObject;
using engine::Log;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

constexpr float kStep = 0.02f;

class Traffic : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterPhysicsComponents();
    RegisterCityComponents();
    PathScripts::isreadytospawn = false;
  }

  GameObject* Object(const std::string& name, Vec3 at, GameObject* parent = nullptr, const char* tag = nullptr) {
    GameObject* o = t.engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetPosition(at);
    if (tag) o->tag = tag;
    return o;
  }
  engine::BoxCollider* Box(const std::string& name, Vec3 at, Vec3 size, float yaw = 0, GameObject* parent = nullptr) {
    GameObject* o = Object(name, at, parent);
    o->transform().SetRotation(Quat::Euler(0, yaw, 0));
    auto* b = o->AddComponent<engine::BoxCollider>();
    b->size = size;
    return b;
  }
  // A loop of waypoints; each faces along the loop.
  GameObject* Loop(const std::vector<Vec3>& points, float yaw = 0) {
    GameObject* group = Object("Paths", {});
    group->AddComponent<PathScripts>();
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject* w = Object("W" + std::to_string(i), points[i], group);
      w->transform().SetLocalRotation(Quat::Euler(0, yaw, 0));
    }
    return group;
  }
  // A traffic car at `at` facing +z, floating (no gravity), its script not yet started. Like the city's, every
  // car sits in one shared "Traffic" container, so the scene root is not the car.
  AICarScript* Car(Vec3 at, GameObject* loop = nullptr, const char* name = "AICar") {
    if (!traffic_) traffic_ = Object("Traffic", {});
    GameObject* root = Object(name, at, traffic_, "AI");
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->mass = 1000;
    root->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.2f, 4.2f};
    auto* car = root->AddComponent<AICarScript>();
    engine::Ref<engine::WheelCollider>* slots[] = {&car->wheelFL, &car->wheelFR, &car->wheelRL, &car->wheelRR};
    const Vec3 wheelAt[] = {{-0.8f, -0.3f, 1.3f}, {0.8f, -0.3f, 1.3f}, {-0.8f, -0.3f, -1.3f}, {0.8f, -0.3f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
      auto* w = Object("Wheel" + std::to_string(i), at + wheelAt[i], root)->AddComponent<engine::WheelCollider>();
      w->radius = 0.35f;
      *slots[i] = w;
    }
    if (loop) car->pathGroup = &loop->transform();
    return car;
  }
  void Frames(int n) { t.Frames(n, kStep); }

  testing_support::TestEngine t;
  GameObject* traffic_ = nullptr;
};

size_t ErrorCount() {
  size_t n = 0;
  for (const auto& line : Log::Captured())
    if (line.level == engine::LogLevel::Error) ++n;
  return n;
}

TEST_F(Traffic, SteersToTheWaypointAndAdvancesWithinReach) {
  struct Case {
    const char* name;
    Vec3 waypoint;  // relative to the car, which faces +z
    float steer;
    int next;       // currentPathObj afterwards, starting at 1 of 3
  };
  const Case cases[] = {
      {"ahead", {0, 0, 50}, 0, 1},
      {"ahead right", {30, 0, 30}, 15 * std::sqrt(0.5f), 1},
      {"left", {-40, 0, 0}, -15, 1},
      {"behind right", {30, 0, -40}, 15 * 0.6f, 1},
      {"height does not count", {0, 30, 30}, 0, 1},
      {"at reach", {0, 0, 20}, 0, 2},
      {"just past reach", {0, 0, 20.01f}, 0, 1},
      {"on the waypoint", {0, 0, 0}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 at{100, 1, 100};
    AICarScript* car = Car(at, Loop({{}, at + c.waypoint, {}}));
    car->GetPath();
    car->currentPathObj = 1;
    car->GetSteer();
    EXPECT_NEAR(car->wheelFL->steerAngle, c.steer, 1e-3f);
    EXPECT_EQ(car->wheelFR->steerAngle, car->wheelFL->steerAngle);
    EXPECT_FALSE(std::isnan(car->wheelFL->steerAngle));
    EXPECT_EQ(car->currentPathObj, c.next);
  }
}

TEST_F(Traffic, WrapsToTheFirstWaypointAfterTheLast) {
  AICarScript* car = Car({0, 1, 0}, Loop({{0, 1, 50}, {50, 1, 50}, {0, 1, 5}}));
  car->GetPath();
  car->currentPathObj = 2;
  car->GetSteer();
  EXPECT_EQ(car->currentPathObj, 0);
}

TEST_F(Traffic, PathIsTheActiveDescendantsDepthFirst) {
  GameObject* group = Loop({{0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
  Object("W0a", {0, 0, 1.5f}, &group->transform().GetChild(0)->gameObject());
  group->transform().GetChild(2)->gameObject().SetActive(false);
  AICarScript* car = Car({}, group);
  car->GetPath();
  std::vector<std::string> names;
  for (const auto& p : car->path) names.push_back(p->gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"W0", "W0a", "W1"}));
}

TEST_F(Traffic, EmptyWaypointGroupLeavesTheCarIdleWithOneError) {
  AICarScript* car = Car({0, 1, 0}, Loop({}));
  Frames(50);
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_EQ(car->wheelRL->motorTorque, 0.f);
  EXPECT_EQ(car->currentPathObj, 0);
  AICarScript* lost = Car({20, 1, 0}, nullptr, "NoGroup");
  Frames(50);
  EXPECT_EQ(ErrorCount(), 2u);
  EXPECT_EQ(lost->wheelRL->motorTorque, 0.f);
}

TEST_F(Traffic, WheelSpeedRoundsHalvesToEven) {
  for (auto [kmh, rounded] : {std::pair{12.5f, 12.f}, {13.5f, 14.f}, {12.49f, 12.f}, {12.51f, 13.f}, {0.5f, 0.f}}) {
    SCOPED_TRACE(kmh);
    // radius 1 gives 0.36 km/h per rpm
    EXPECT_EQ(AICarScript::WheelSpeed(1, kmh / 0.36f), rounded);
  }
}

// One sensor pass against static obstacles; the car stands still at the origin facing +z, so that rays 2-5
// start at x = ±5, z = 5 and the side rays at the car.
TEST_F(Traffic, SensorPassSumsTheAvoidanceRays) {
  struct Obstacle {
    Vec3 at, size;
    float yaw;
    bool partOfAnotherCar = false;  // a bumper of another traffic car (parked well out of reach)
  };
  struct Case {
    const char* name;
    std::vector<Obstacle> obstacles;
    bool breakFront;
    int flag;
    float avoid;
    float steer;  // NaN: untouched (waypoint steering keeps its angle)
    float rearBrake;  // starts at 77
  };
  const float untouched = NAN;
  const Case cases[] = {
      {"nothing", {}, false, 0, 0, untouched, 0},
      {"ahead right and angled right", {{{6, 1, 8.6f}, {3, 2, 0.6f}, 0}}, false, 2, -1.5f, -15, 0},
      {"ahead left only", {{{-5, 1, 8}, {0.6f, 2, 0.6f}, 0}}, false, 1, 1, 10, 0},
      {"another traffic car ahead right", {{{6, 1, 8.6f}, {3, 2, 0.6f}, 0, true}}, false, 2, -1.5f, -15, 0},
      {"both sides, wall turned right: ray 8 by its normal", {{{0, 1, 8}, {11, 2, 0.5f}, 20}}, false, 2, -1, -10, 77},
      {"both sides, wall turned left", {{{0, 1, 8}, {11, 2, 0.5f}, -20}}, false, 2, 1, 10, 77},
      {"right side", {{{3, 1, 0}, {0.5f, 2, 2}, 0}}, false, 1, -0.5f, -5, 0},
      {"only the braking ray, trigger held", {{{0, 1, 8}, {1, 2, 0.5f}, 15}}, true, 1, -1, -10, 10},
      {"only the braking ray, trigger empty", {{{0, 1, 8}, {1, 2, 0.5f}, 15}}, false, 0, -1, untouched, 77},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 1000;  // each case far from the others
    for (const Obstacle& o : c.obstacles)
      Box("Obstacle", o.at + Vec3{x, 0, 0}, o.size, o.yaw,
          o.partOfAnotherCar ? &Car({x, 1, 60}, nullptr, "Other")->gameObject() : nullptr);
    AICarScript* car = Car({x, 1, 0});
    car->SetEnabled(false);  // the pass is driven by hand
    car->Start();
    engine::Physics::SyncTransforms();
    car->wheelFL->steerAngle = car->wheelFR->steerAngle = 3;
    car->wheelRL->brakeTorque = car->wheelRR->brakeTorque = 77;
    car->isBreakFront = c.breakFront;
    car->Sensors();
    EXPECT_EQ(car->flag, c.flag);
    EXPECT_FLOAT_EQ(car->lastAvoid(), c.avoid);
    EXPECT_FLOAT_EQ(car->wheelFL->steerAngle, std::isnan(c.steer) ? 3 : c.steer);
    EXPECT_EQ(car->wheelFR->steerAngle, car->wheelFL->steerAngle);
    // With nothing ahead the braking ray lets go of the brakes; one counted braking hit holds them.
    EXPECT_FLOAT_EQ(car->wheelRL->brakeTorque, c.rearBrake);
    EXPECT_FLOAT_EQ(car->wheelRR->brakeTorque, c.rearBrake);
    EXPECT_FALSE(car->reversing);
  }
}

// The rays of a pass are cast through one look-up of the box round them all: what stands at the far
// ends of the rays, where the box ends, is still seen, and a walker (a trigger box, as the city's are) is
// still passed through, as by the full cast. A walker on a body of its own is seen; a part of the car itself
// is passed by even on a body of its own, which the look-up does not leave out as it does the car's body.
TEST_F(Traffic, SensorRaysSeeACarAndAWallAtTheirFarEndsAndPassWalkers) {
  enum Kind { kCar, kWall, kWalker, kWalkerOnABody, kOwnPartOnABody };
  struct Case {
    const char* name;
    Kind kind;
    Vec3 at, size;
    bool AICarScript::*mark;
    bool marked;
  };
  const Case cases[] = {
      {"a car ahead right, at the end of the ray", kCar, {5, 1, 11.6f}, {1.8f, 1.2f, 4.2f}, &AICarScript::isfrontSTRTsensor,
       true},
      {"a wall at the tip of the angled left ray", kWall, {-7.4f, 1, 9.25f}, {0.4f, 2, 0.4f},
       &AICarScript::isfrontstLFANsensor, true},
      {"a wall at the end of the side ray", kWall, {4.8f, 1, 0}, {0.2f, 2, 2}, &AICarScript::isLestside, true},
      {"a car beside on the other side", kCar, {-4.5f, 1, 0}, {1.8f, 1.2f, 4.2f}, &AICarScript::isrightside, true},
      {"a walker ahead left", kWalker, {-5, 0.9f, 8}, {0.7f, 1.8f, 0.7f}, &AICarScript::isfrontSTLtsensor, false},
      {"a walker on a body ahead left", kWalkerOnABody, {-5, 0.9f, 8}, {0.7f, 1.8f, 0.7f},
       &AICarScript::isfrontSTLtsensor, true},
      {"a part of the car's own on a body of its own", kOwnPartOnABody, {5, 1, 8}, {2, 2, 0.4f},
       &AICarScript::isfrontSTRTsensor, false},
      {"a wall just past the end of the ray", kWall, {5, 1, 10.3f}, {2, 2, 0.4f}, &AICarScript::isfrontSTRTsensor,
       false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 1000;
    const Vec3 at = c.at + Vec3{x, 0, 0};
    if (c.kind == kCar) {
      AICarScript* other = Car(at, nullptr, "OtherCar");
      other->SetEnabled(false);
    } else if (c.kind != kOwnPartOnABody) {
      engine::BoxCollider* b = Box(c.kind == kWall ? "Wall" : "Walker", at, c.size);
      b->isTrigger = c.kind == kWalker;
      if (c.kind == kWalkerOnABody) b->gameObject().AddComponent<engine::Rigidbody>()->isKinematic = true;
    }
    AICarScript* car = Car({x, 1, 0});
    if (c.kind == kOwnPartOnABody) {
      engine::BoxCollider* part = Box("Trailer", at, c.size, 0, &car->gameObject());
      part->gameObject().AddComponent<engine::Rigidbody>()->isKinematic = true;
    }
    car->SetEnabled(false);
    car->Start();
    engine::Physics::SyncTransforms();
    car->Sensors();
    EXPECT_EQ(car->*c.mark, c.marked);
    EXPECT_EQ(car->flag, c.marked ? 1 : 0);
  }
}

TEST_F(Traffic, SensorTriggersMarkByNameAndIgnoreTrafficRoadAndSelf) {
  AICarScript* car = Car({0, 1, 0});
  struct Named {
    const char* name;
    bool AICarScript::*mark;
  };
  const Named sensors[] = {
      {"BRSensor", &AICarScript::isBreakFront},        {"FSRSensor", &AICarScript::isfrontSTRTsensor},
      {"FARSensor", &AICarScript::isfrontstRTANsensor}, {"FSLSensor", &AICarScript::isfrontSTLtsensor},
      {"FALSensor", &AICarScript::isfrontstLFANsensor}, {"LSLSensor", &AICarScript::isLestside},
      {"RSSensor", &AICarScript::isrightside},          {"FMLSensor", &AICarScript::isFrontMidSensor},
  };
  auto* player = Box("Player", {0, 1, 30}, {1, 1, 1});
  player->gameObject().tag = "Player";
  std::vector<std::pair<const char*, engine::BoxCollider*>> ignored;
  for (const char* tag : {"road", "AI", "sensor"}) {
    auto* b = Box(tag, {0, 1, 40}, {1, 1, 1});
    b->gameObject().tag = tag;
    ignored.emplace_back(tag, b);
  }
  auto* ownPart = Box("OwnBumper", {0, 1, 2}, {1, 1, 1}, 0, &car->gameObject());
  // An untagged part of the car ahead, in the same container: not this car's, so it counts.
  auto* otherPart = Box("Bumper", {0, 1, 50}, {1, 1, 1}, 0, &Car({0, 1, 52}, nullptr, "Ahead")->gameObject());
  for (const Named& s : sensors) {
    SCOPED_TRACE(s.name);
    GameObject* o = Object(s.name, {0, 1, 3}, &car->gameObject(), "sensor");
    auto* sensor = o->AddComponent<SensorSR>();
    sensor->Start();
    for (auto& [tag, b] : ignored) sensor->OnTriggerEnter(*b);
    sensor->OnTriggerEnter(*ownPart);
    EXPECT_FALSE(car->*s.mark);
    sensor->OnTriggerEnter(*player);
    EXPECT_TRUE(car->*s.mark);
    sensor->OnTriggerExit(*ignored[1].second);
    EXPECT_TRUE(car->*s.mark);
    sensor->OnTriggerExit(*player);
    EXPECT_FALSE(car->*s.mark);
    sensor->OnTriggerEnter(*otherPart);
    EXPECT_TRUE(car->*s.mark);
    sensor->OnTriggerExit(*otherPart);
    EXPECT_FALSE(car->*s.mark);
  }
}

TEST_F(Traffic, BrakingZoneBrakesOnlyWithSomethingAheadAtSpeed) {
  struct Case {
    const char* name;
    const char* tag;
    bool breakFront;
    float speed;
    bool reversing;
    bool inSector, isBreaking;
    float brake;
  };
  const Case cases[] = {
      {"blocked and fast", "AI", true, 40, false, true, true, 900},
      {"blocked at the limit", "Car Collider", true, 30, false, true, true, 900},
      {"blocked but slow", "AI", true, 29, false, false, true, 0},
      {"clear and fast", "AI", false, 60, false, false, true, 0},
      {"reversing", "AI", true, 40, true, false, false, 5},
      {"not a traffic collider", "Untagged", true, 40, false, false, false, 5},
  };
  auto* zone = Object("Zone", {})->AddComponent<BrakingSectorScript>();
  zone->maxBreakTorque = 900;
  zone->minCarSpeed = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AICarScript* car = Car({0, 1, 0});
    car->gameObject().tag = c.tag;
    car->isBreakFront = c.breakFront;
    car->currentSpeed = c.speed;
    car->reversing = c.reversing;
    car->wheelRL->brakeTorque = car->wheelRR->brakeTorque = 5;
    auto& collider = *car->GetComponent<engine::BoxCollider>();
    zone->OnTriggerEnter(collider);
    EXPECT_EQ(car->inSector, c.inSector);
    EXPECT_EQ(car->isBreaking, c.isBreaking);
    EXPECT_EQ(car->wheelRL->brakeTorque, c.brake);
    EXPECT_EQ(car->wheelRR->brakeTorque, c.brake);
    EXPECT_EQ(car->wheelFL->brakeTorque, 0.f);
    if (c.isBreaking) {
      zone->OnTriggerExit(collider);
      EXPECT_FALSE(car->inSector);
      EXPECT_FALSE(car->isBreaking);
      EXPECT_EQ(car->wheelRL->brakeTorque, 0.f);
    }
  }
  // A traffic-tagged collider of a car without a driver is ignored.
  auto* stray = Box("Stray", {50, 1, 0}, {1, 1, 1});
  stray->gameObject().tag = "AI";
  zone->OnTriggerEnter(*stray);
}

TEST_F(Traffic, MotorAndBrakesBySlowingState) {
  struct Case {
    const char* name;
    float topSpeed;
    bool inSector, isBreaking, breakFront, reversing;
    float motor, brake;  // the rear brakes start at 5
  };
  // The car stands still, so its wheel speed is 0: under the braking zone's crawl limit of 20.
  const Case cases[] = {
      {"free road", 200, false, false, false, false, 400, 0},
      {"backing up", 200, false, false, false, true, -400, 0},
      {"crawling in a braking zone", 200, false, true, false, false, 400, 5},
      {"braking zone, something ahead", 200, false, true, true, false, 400, 10},
      {"braked by the zone", 200, true, false, false, false, 0, 5},
      {"over top speed", -1, false, false, true, false, 0, 10},
      {"something in the braking trigger", 200, false, false, true, false, 0, 10},
      {"backing up with something in the braking trigger", 200, false, false, true, true, -400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AICarScript* car = Car({0, 1, 0});
    car->maxTorque = 400;
    car->topSpeed = c.topSpeed;
    car->inSector = c.inSector;
    car->isBreaking = c.isBreaking;
    car->isBreakFront = c.breakFront;
    car->reversing = c.reversing;
    car->wheelRL->brakeTorque = car->wheelRR->brakeTorque = 5;
    car->Move();
    EXPECT_EQ(car->currentSpeed, 0.f);
    for (auto* w : {car->wheelRL.get(), car->wheelRR.get()}) {
      EXPECT_EQ(w->motorTorque, c.motor);
      EXPECT_EQ(w->brakeTorque, c.brake);
    }
    EXPECT_EQ(car->wheelFL->motorTorque, 0.f);
  }
}

// The braking trigger, not the thin braking ray, says whether something is ahead: a car ahead that the ray
// passes by (the two on a bend) keeps the car braking until it has left the trigger.
TEST_F(Traffic, BrakingTriggerHoldsTheBrakesWhileTheRayMissesWhatItHolds) {
  AICarScript* car = Car({0, 1, 0});
  car->SetEnabled(false);  // the pass is driven by hand
  auto* sensor = Object("BRSensor", {0, 1, 3}, &car->gameObject(), "sensor")->AddComponent<SensorSR>();
  car->Start();
  sensor->Start();
  // Out of reach of every ray: only the trigger's callbacks bring them in.
  auto* ahead = Box("Body", {30, 1, 40}, {1.8f, 1.2f, 4.2f});
  ahead->gameObject().tag = "Car Collider";
  auto* other = Box("Player", {-30, 1, 40}, {1, 1, 1});
  other->gameObject().tag = "Player";
  engine::Physics::SyncTransforms();
  auto pass = [&] {
    car->wheelRL->brakeTorque = car->wheelRR->brakeTorque = 77;
    car->Sensors();
    return car->wheelRL->brakeTorque;
  };
  EXPECT_EQ(pass(), 0.f) << "nothing ahead lets go of the brakes";
  sensor->OnTriggerEnter(*ahead);
  EXPECT_EQ(pass(), 77.f);
  EXPECT_TRUE(car->isBreakFront) << "the ray missed, but the trigger still holds the car ahead";
  sensor->OnTriggerEnter(*other);
  sensor->OnTriggerExit(*ahead);
  EXPECT_TRUE(car->isBreakFront) << "one of two left";
  sensor->OnTriggerExit(*other);
  EXPECT_FALSE(car->isBreakFront);
  EXPECT_EQ(pass(), 0.f);
  // Switched off inside the trigger, it never leaves it: the trigger no longer holds it.
  sensor->OnTriggerEnter(*ahead);
  ahead->gameObject().SetActive(false);
  EXPECT_EQ(pass(), 0.f);
  EXPECT_FALSE(car->isBreakFront);
}

// A car that has something in its braking trigger keeps to its lane (the waypoint's steer) rather than
// steering round it, unless it is backing up.
TEST_F(Traffic, BrakingForTheTriggerKeepsTheLane) {
  struct Case {
    const char* name;
    bool breakFront, reversing;
    float steer;
  };
  const Case cases[] = {
      {"nothing in the braking trigger: steers round", false, false, -15},
      {"braking for the trigger: the waypoint's steer", true, false, 0},
      {"backing up: steers round, turned", true, true, 15},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 1000;
    auto* obstacle = Box("Obstacle", {x + 6, 1, 8.6f}, {3, 2, 0.6f});  // ahead right: the two right rays
    AICarScript* car = Car({x, 1, 0}, Loop({{x, 1, 100}, {x, 1, 200}}));
    car->SetEnabled(false);
    auto* sensor = Object("BRSensor", {x, 1, 3}, &car->gameObject(), "sensor")->AddComponent<SensorSR>();
    car->Start();
    sensor->Start();
    engine::Physics::SyncTransforms();
    car->flag = 1;  // avoiding since the last pass
    if (c.breakFront) sensor->OnTriggerEnter(*obstacle);
    car->reversing = c.reversing;
    car->wheelFL->steerAngle = car->wheelFR->steerAngle = 3;
    car->FixedUpdate();
    EXPECT_NEAR(car->wheelFL->steerAngle, c.steer, 1e-3f);
    EXPECT_EQ(car->wheelFR->steerAngle, car->wheelFL->steerAngle);
  }
}

TEST_F(Traffic, BacksUpAfterWaitingAndStopsOnceNothingIsAhead) {
  // Something straight ahead on the braking ray only, so the braking trigger's mark can stay set.
  auto* block = Box("Block", {0, 1, 8}, {1, 2, 0.5f});
  AICarScript* car = Car({0, 1, 0});
  car->SetEnabled(false);
  car->Start();
  engine::Physics::SyncTransforms();
  auto* body = car->GetComponent<engine::Rigidbody>();
  body->SetVelocity({0, 0, 1});  // speed 1
  auto passes = [&](float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) car->Sensors();
  };
  passes(1.9f);
  EXPECT_FALSE(car->reversing);
  passes(0.2f);
  EXPECT_TRUE(car->reversing) << "after waitToReverse below speed 2";

  body->SetVelocity({0, 0, -3});  // backing up at speed 3
  car->isBreakFront = true;       // the braking trigger holds something
  passes(3);
  EXPECT_TRUE(car->reversing) << "kept while the braking trigger is occupied";
  EXPECT_FALSE(car->isBreaking);
  EXPECT_FALSE(car->inSector);

  car->isBreakFront = false;
  block->gameObject().SetActive(false);
  engine::Physics::SyncTransforms();
  car->reverCounter = 0;
  passes(1.4f);
  EXPECT_TRUE(car->reversing);
  passes(0.2f);
  EXPECT_FALSE(car->reversing) << "ends after reverFor";
}

// Moving above speed 2, the crawl count runs under the crawl speed and clears above it. A car's crawl speed is
// 10, or half its top speed when lower: the city's cars (top speed 32) cruise at about 9.5 and must clear it.
TEST_F(Traffic, CrawlCountClearsWhenCruisingFreely) {
  struct Case {
    const char* name;
    float topSpeed, speed;
    bool counts;
  };
  const Case cases[] = {
      {"city car cruising", 32, 9.55f, false},
      {"city car just over half its top speed", 32, 4.6f, false},
      {"city car crawling", 32, 4.3f, true},
      {"fast car under 10", 150, 9.55f, true},
      {"fast car at 10", 150, 10, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AICarScript* car = Car({x += 100, 1, 0});
    car->topSpeed = c.topSpeed;
    car->SetEnabled(false);
    car->Start();
    engine::Physics::SyncTransforms();
    car->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, c.speed});
    car->deadlockcounter = 12;
    for (int i = 0; i < 50; ++i) car->Sensors();
    if (c.counts) EXPECT_NEAR(car->deadlockcounter, 12 + 50 * kStep, 1e-3f);
    else EXPECT_EQ(car->deadlockcounter, 0.f);
    EXPECT_FALSE(car->reversing);
  }
}

TEST_F(Traffic, AvoidanceFlipsWhileReversing) {
  Box("Left", {-5, 1, 8}, {0.6f, 2, 0.6f});
  AICarScript* car = Car({0, 1, 0});
  car->SetEnabled(false);
  car->Start();
  engine::Physics::SyncTransforms();
  car->reversing = true;
  car->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, -3});
  car->Sensors();
  EXPECT_FLOAT_EQ(car->wheelFL->steerAngle, -10);
}

TEST_F(Traffic, StuckCarsArePutBackOneAtATime) {
  GameObject* loop = Loop({{0, 1, 100}, {100, 1, 100}, {100, 1, 0}}, 90);
  AICarScript* first = Car({50, 1, -50}, loop, "First");
  AICarScript* second = Car({-50, 1, -50}, loop, "Second");
  second->currentPathObj = 2;
  // Each starts at rest with nothing around: it crawls for 20 s, then waits respawnWait more.
  Frames(1);
  first->currentPathObj = 0;
  second->currentPathObj = 2;
  const float start = engine::Time::time();
  auto putBack = [](AICarScript* car, Vec3 where) {
    return Vec3::Distance(car->transform().position(), where) < 0.01f;
  };
  // They steer at their waypoints while stuck but never reach them in the air; keep them on index.
  ASSERT_TRUE(t.RunUntil([&] { return putBack(first, {100, 1, 0}); }, 2000, kStep));
  EXPECT_NEAR(engine::Time::time() - start, 25, 0.1f);
  EXPECT_TRUE(PathScripts::isreadytospawn);
  EXPECT_EQ(first->currentPathObj, 0) << "the put-back keeps the waypoint it drives to";
  EXPECT_NEAR(first->transform().eulerAngles().y, 90, 0.01f);
  EXPECT_EQ(first->deadlockcounter, 0.f);
  EXPECT_FALSE(putBack(second, {100, 1, 100}));
  ASSERT_TRUE(t.RunUntil([&] { return putBack(second, {100, 1, 100}); }, 2000, kStep));
  EXPECT_NEAR(engine::Time::time() - start, 30, 0.1f) << "the second waits for the lock";
}

TEST_F(Traffic, RoofContactPutsTheCarBackAtOnce) {
  struct Case {
    const char* name;
    const char* tag;
    enum { Loose, Own, OtherCar } owner;
    int from, to;
    bool acts;
  };
  const Case cases[] = {
      {"player", "Player", Case::Loose, 1, 2, true},
      {"player collider", "playercollider", Case::Loose, 0, 1, true},
      {"another car", "AI", Case::OtherCar, 2, 0, true},
      {"car collider at the last waypoint", "Car Collider", Case::OtherCar, 2, 0, true},
      {"wheel of another car", "wheel", Case::OtherCar, 1, 2, true},
      {"own part", "AI", Case::Own, 1, 1, false},
      {"own wheel", "wheel", Case::Own, 1, 1, false},
      {"a lamp", "Untagged", Case::Loose, 1, 1, false},
  };
  const std::vector<Vec3> points{{0, 1, 100}, {100, 1, 100}, {100, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathScripts::isreadytospawn = true;  // the roof does not wait for the lock
    AICarScript* car = Car({50, 1, -50}, Loop(points, 45));
    car->GetPath();
    car->currentPathObj = c.from;
    GameObject* roof = Object("Roof", {50, 2, -50}, &car->gameObject(), "top");
    auto* trigger = roof->AddComponent<Respawn>();
    trigger->Start();
    GameObject* holder = c.owner == Case::Own        ? &car->gameObject()
                         : c.owner == Case::OtherCar ? &Car({50, 4, -50}, nullptr, "Above")->gameObject()
                                                     : nullptr;
    auto* other = Box("Other", {50, 3, -50}, {1, 1, 1}, 0, holder);
    other->gameObject().tag = c.tag;
    car->reverCounter = car->deadlockcounter = car->respawnCounter = 3;
    car->reversing = true;
    trigger->OnTriggerEnter(*other);
    EXPECT_EQ(car->currentPathObj, c.to);
    const Vec3 expected = c.acts ? points[c.to == 0 ? 2 : c.to - 1] : Vec3{50, 1, -50};
    EXPECT_LT(Vec3::Distance(car->transform().position(), expected), 0.01f);
    EXPECT_EQ(car->reversing, !c.acts);
    EXPECT_EQ(car->deadlockcounter, c.acts ? 0.f : 3.f);
  }
  // Only a trigger tagged "top" acts.
  AICarScript* car = Car({0, 1, 0}, Loop(points));
  car->GetPath();
  auto* notRoof = Object("Side", {0, 1, 0}, &car->gameObject())->AddComponent<Respawn>();
  notRoof->Start();
  auto* player = Box("Player", {0, 3, 0}, {1, 1, 1});
  player->gameObject().tag = "Player";
  notRoof->OnTriggerEnter(*player);
  EXPECT_EQ(car->currentPathObj, 0);
}

TEST_F(Traffic, RoofLockClearsFiveSecondsLater) {
  AICarScript* car = Car({0, 1, 0}, Loop({{0, 1, 100}, {100, 1, 100}}));
  GameObject* roof = Object("Roof", {0, 2, 0}, &car->gameObject(), "top");
  auto* trigger = roof->AddComponent<Respawn>();
  Frames(1);
  auto* player = Box("Player", {0, 3, 0}, {1, 1, 1});
  player->gameObject().tag = "Player";
  trigger->OnTriggerEnter(*player);
  EXPECT_TRUE(PathScripts::isreadytospawn);
  t.Seconds(4.9f, kStep);
  EXPECT_TRUE(PathScripts::isreadytospawn);
  t.Seconds(0.2f, kStep);
  EXPECT_FALSE(PathScripts::isreadytospawn);
}

TEST_F(Traffic, WheelModelRidesOnTheGroundOrHangsAtFullTravel) {
  Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
  for (auto [height, expectedY] : {std::pair{0.5f, 0.35f}, {0.6f, 0.35f}, {3.f, 2.7f}}) {
    SCOPED_TRACE(height);
    GameObject* holder = Object("Holder", {0, height, 0});
    auto* wheel = holder->AddComponent<engine::WheelCollider>();
    wheel->radius = 0.35f;
    wheel->suspensionDistance = 0.3f;
    wheel->steerAngle = 12;
    auto* model = Object("Model", {0, 0, 0})->AddComponent<AIWheelScript>();
    model->myWheelCollider = wheel;
    engine::Physics::SyncTransforms();
    model->FixedUpdate();
    EXPECT_NEAR(model->transform().position().y, expectedY, 1e-3f);
    EXPECT_NEAR(model->transform().localEulerAngles().y, 12, 1e-3f);
  }
}

}  // namespace

namespace {

class TrafficSoundTest : public Traffic {
 protected:
  void SetUp() override {
    Traffic::SetUp();
    engine::RegisterAudioComponents();
  }
};

TEST_F(TrafficSoundTest, EngineFadesWithDistanceAndHonoursTheSoundSetting) {
  struct Case {
    const char* name;
    int vsound;
    float distance;
    bool playing;
    float volume;
  };
  const Case cases[] = {
      {"beside the player", 0, 0, true, 0.5f},     {"half the range", 0, 50, true, 0.25f},
      {"at the range", 0, 100, false, 0},          {"far", 0, 300, false, 0},
      {"sounds off", 1, 0, false, -1},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 1000;
    engine::Prefs::SetInt("VSound", c.vsound);
    AICarScript* car = Car({x, 1, 0});
    GameObject* ear = Object("Ear", {x + c.distance, 1, 0});
    GameObject* holder = Object("EngineSound", {x, 1, 0}, &car->gameObject());
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Create("traffic_engine", 1);
    source->loop = true;
    source->playOnAwake = false;
    auto* sound = holder->AddComponent<TrafficSound>();
    sound->listener = &ear->transform();
    Frames(2);
    EXPECT_EQ(source->isPlaying(), c.playing);
    if (c.volume >= 0) EXPECT_NEAR(source->volume, c.volume, 1e-4f);
  }
}

}  // namespace

namespace {

// A traffic car of the city's build on a ground, its loop straight on through a box standing in its lane.
class TrafficOnWheels : public Traffic {
 protected:
  AICarScript* DrivingCar(GameObject* loop) {
    AICarScript* car = Car({0, 0.9f, 0}, loop);
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->useGravity = true;
    body->mass = 1100;
    auto* hull = car->GetComponent<engine::BoxCollider>();
    hull->size = {1.8f, 1.1f, 4.2f};
    hull->center = {0, 0.15f, 0};
    for (auto* w : {car->wheelFL.get(), car->wheelFR.get(), car->wheelRL.get(), car->wheelRR.get()}) {
      w->radius = 0.34f;
      w->suspensionDistance = 0.3f;
      w->suspensionSpring = {49500, 4400, 0.5f};
      Vec3 p = w->transform().localPosition();
      w->transform().SetLocalPosition({p.x, -0.4f, p.z});
    }
    car->maxTorque = 320;
    car->topSpeed = 32;
    car->decellarationSpeed = 1800;
    car->distFromPath = 6;
    car->sensorLength = 7;
    car->frontSensorStartPoint = 2.2f;
    car->frontSensorSideDist = 0.8f;
    car->sidewaySensorLength = 1.8f;
    GameObject* brake = Object("BRSensor", {0, 0.9f, 4.6f}, &car->gameObject(), "sensor");
    auto* zone = brake->AddComponent<engine::BoxCollider>();
    zone->size = {1.6f, 0.8f, 4.5f};
    zone->isTrigger = true;
    brake->AddComponent<SensorSR>();
    return car;
  }
};

TEST_F(TrafficOnWheels, BrakesForWhatStandsAheadThenBacksUpWhileItIsThere) {
  Box("Ground", {0, -0.5f, 0}, {100, 1, 400});
  std::vector<Vec3> ahead;
  for (int z = 20; z <= 180; z += 20) ahead.push_back({0, 0.9f, static_cast<float>(z)});
  AICarScript* car = DrivingCar(Loop(ahead));
  auto* block = Box("Wall", {0, 1, 40}, {30, 2, 1});  // no way round it
  float nearest = 1e9f, fastest = 0;
  bool braked = false, reversed = false;
  for (int i = 0; i < 20 * 50; ++i) {
    Frames(1);
    const float gap = 40 - 0.5f - (car->transform().position().z + 2.1f);
    nearest = std::min(nearest, gap);
    fastest = std::max(fastest, car->currentSpeed);
    braked = braked || (car->isBreakFront && car->wheelRL->brakeTorque > 0);
    reversed = reversed || car->reversing;
  }
  EXPECT_GT(fastest, 15.f) << "it drove";
  EXPECT_TRUE(braked);
  EXPECT_GT(nearest, 0.f) << "it stopped short of the box";
  EXPECT_TRUE(reversed) << "and backed up once it stood";
  // With the box gone it drives on along its loop.
  block->gameObject().SetActive(false);
  Frames(30 * 50);
  EXPECT_GT(car->transform().position().z, 60.f);
  EXPECT_NEAR(car->transform().position().x, 0, 3);
}

TEST_F(TrafficOnWheels, WheelModelsSitOnTheGroundTheWheelsTouch) {
  Box("Ground", {0, -0.5f, 0}, {100, 1, 400});
  AICarScript* car = DrivingCar(Loop({{0, 0.9f, 100}, {0, 0.9f, 200}}));
  std::vector<AIWheelScript*> models;
  for (auto* w : {car->wheelFL.get(), car->wheelRR.get()}) {
    auto* model = Object("Model", w->transform().position(), &car->gameObject())->AddComponent<AIWheelScript>();
    model->myWheelCollider = w;
    models.push_back(model);
  }
  Frames(100);
  for (auto* model : models) EXPECT_NEAR(model->transform().position().y, 0.34f, 0.02f);
  car->transform().SetPosition({0, 30, 50});  // lifted clear of the ground: the wheels hang at full travel
  Frames(2);
  for (auto* model : models) {
    const engine::WheelCollider& w = *model->myWheelCollider;
    EXPECT_NEAR(model->transform().position().y, w.transform().position().y - w.suspensionDistance, 0.05f);
  }
}

}  // namespace
