// What a collision costs the player's car in each mode, and who pays it.
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/city/CityTypes.h"
#include "game/city/LevelManager.h"
#include "game/city/VehicleController.h"
#include "game/city/VehicleControllerTargets.h"

namespace {

using engine::Prefs;

constexpr uint64_t kSeed = 1234;

// The draw a seeded hit must use.
float SeededDamage() {
  engine::Random::InitState(kSeed);
  return engine::Random::Range(0.3f, 0.5f);
}

struct DamageCase {
  int mode;
  const char* subMode;
  const char* tag;
  float speed;
  DamageTarget target;
  bool random;  // amount drawn from 0.3..0.5
  float amount;
};

TEST(VehicleDamageTable, ByModeTagAndSpeed) {
  const DamageCase cases[] = {
      // City career: anything but the road and the grass; the city gates judge speed and timing.
      {1, "", "Untagged", 50, DamageTarget::City, true, 0},
      {2, "", "Wall", 10, DamageTarget::City, true, 0},
      {3, "", "ROck1C", 50, DamageTarget::City, true, 0},
      {1, "", "Road", 80, DamageTarget::None, false, 0},
      {3, "", "Grass", 80, DamageTarget::None, false, 0},
      // An off-road sub-mode left over changes nothing in the city.
      {2, "Free", "Wall", 50, DamageTarget::City, true, 0},
      // City free drive: every hit, any tag, any speed.
      {4, "", "Road", 0, DamageTarget::CityBar, false, 0.05f},
      {4, "", "Grass", 3, DamageTarget::CityBar, false, 0.05f},
      {4, "", "Wall", 90, DamageTarget::CityBar, false, 0.05f},
      // Off-road: the road and the rocks are harmless, the grass is not.
      {5, "Challange", "Wall", 5, DamageTarget::MissionBar, false, 0.1f},
      {5, "Challange", "Grass", 5, DamageTarget::MissionBar, false, 0.1f},
      {5, "Challange", "Road", 50, DamageTarget::None, false, 0},
      {5, "Challange", "ROck1C", 50, DamageTarget::None, false, 0},
      {5, "Free", "Wall", 5, DamageTarget::OffRoadFreeBar, false, 0.05f},
      {5, "Free", "ROck1C", 50, DamageTarget::None, false, 0},
      {5, "", "Wall", 50, DamageTarget::None, false, 0},
      // Dinosaur modes: only above 40 km/h.
      {6, "", "Dino", 40.5f, DamageTarget::Dino, true, 0},
      {7, "", "Tree", 100, DamageTarget::Dino, true, 0},
      {6, "", "Dino", 40, DamageTarget::None, false, 0},
      {7, "", "Road", 100, DamageTarget::None, false, 0},
      {6, "", "Grass", 100, DamageTarget::None, false, 0},
      // No mode chosen.
      {0, "", "Wall", 100, DamageTarget::None, false, 0},
      {8, "", "Wall", 100, DamageTarget::None, false, 0},
  };
  const float seeded = SeededDamage();
  ASSERT_GE(seeded, 0.3f);
  ASSERT_LE(seeded, 0.5f);
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " " + c.subMode + " " + c.tag + " " +
                 std::to_string(c.speed));
    engine::Random::InitState(kSeed);
    CollisionDamage d = VehicleController::DamageFor(c.mode, c.subMode, c.tag, c.speed);
    EXPECT_EQ(d.target, c.target);
    EXPECT_FLOAT_EQ(d.amount, c.random ? seeded : c.amount);
  }
}

TEST(VehicleDamageTable, RandomAmountStaysWithinRange) {
  engine::Random::InitState(7);
  for (int i = 0; i < 200; ++i) {
    CollisionDamage d = VehicleController::DamageFor(i % 2 ? 1 : 7, "", "Wall", 60);
    ASSERT_GE(d.amount, 0.3f);
    ASSERT_LE(d.amount, 0.5f);
  }
}

// Stand-ins for the off-road and dinosaur controllers.
class FakeMission : public engine::Component, public IMissionVehicleTarget {
 public:
  engine::Ref<engine::Image> bar;
  engine::Image* HealthBar() override { return bar.get(); }
  bool MovePassengers() const override { return false; }
  void SetDownFall() override {}
  void SetPassengerKilled() override {}
  void SetWorkerKilled() override {}
  void SetCivilianKilled() override {}
};

class FakeOffRoadFree : public engine::Component, public IOffRoadFreeVehicleTarget {
 public:
  engine::Ref<engine::Image> bar;
  engine::Image* HealthBar() override { return bar.get(); }
  void SetDownFall() override {}
  void SetWorkerKilled() override {}
};

class FakeDino : public engine::Component, public IDinoVehicleTarget {
 public:
  float taken = 0;
  int hits = 0;
  void DecreaseHealth(float amount) override {
    taken += amount;
    ++hits;
  }
};

class VehicleDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    engine::RegisterPhysicsComponents();
    engine::RegisterVehicleComponents();
    RegisterCityComponents();
    engine::GameObject* o = t.engine.CreateGameObject("Car");
    o->tag = "Player";
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    o->AddComponent<engine::BoxCollider>();
    car = o->AddComponent<VehicleController>();
    other = t.engine.CreateGameObject("Obstacle");
    hit.gameObject = other;
  }
  void TearDown() override { Prefs::DeleteAll(); }

  engine::Image* MakeBar(float fill) {
    auto* bar = t.engine.CreateGameObject("Bar")->AddComponent<engine::Image>();
    bar->fillAmount = fill;
    return bar;
  }
  // A city controller that is only a hub: its own set-up never runs.
  LevelManager* MakeCityController() {
    engine::GameObject* o = t.engine.CreateGameObject("LevelManager");
    o->SetActive(false);
    auto* lm = o->AddComponent<LevelManager>();
    LevelManager::StaticInstance = lm;
    return lm;
  }
  void Hit(const char* tag) {
    other->tag = tag;
    car->OnCollisionEnter(hit);
  }

  testing_support::TestEngine t;
  VehicleController* car = nullptr;
  engine::GameObject* other = nullptr;
  engine::Collision hit;
};

TEST_F(VehicleDamage, CityFreeDriveDrainsTheBarOnEveryHitDownToEmpty) {
  Prefs::SetInt("CityMode", 4);
  LevelManager* lm = MakeCityController();
  lm->HeathBar = MakeBar(0.12f);
  Hit("Road");
  EXPECT_NEAR(lm->HeathBar->fillAmount, 0.07f, 1e-6f);
  Hit("Grass");
  EXPECT_NEAR(lm->HeathBar->fillAmount, 0.02f, 1e-6f);
  Hit("Wall");
  EXPECT_EQ(lm->HeathBar->fillAmount, 0.0f);
}

TEST_F(VehicleDamage, OffRoadBarsDrainByTheirStep) {
  struct Case {
    const char* subMode;
    const char* tag;
    float mission, freeDrive;  // fills after the hit
  } cases[] = {
      {"Challange", "Wall", 0.9f, 1.0f},
      {"Challange", "ROck1C", 1.0f, 1.0f},
      {"Free", "Wall", 1.0f, 0.95f},
      {"Free", "Road", 1.0f, 1.0f},
  };
  Prefs::SetInt("CityMode", 5);
  auto* mission = t.engine.CreateGameObject("Mission")->AddComponent<FakeMission>();
  auto* freeDrive = t.engine.CreateGameObject("OffRoadFree")->AddComponent<FakeOffRoadFree>();
  mission->bar = MakeBar(1);
  freeDrive->bar = MakeBar(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subMode) + " " + c.tag);
    mission->bar->fillAmount = freeDrive->bar->fillAmount = 1;
    Prefs::SetString("MODE", c.subMode);
    Hit(c.tag);
    EXPECT_NEAR(mission->bar->fillAmount, c.mission, 1e-6f);
    EXPECT_NEAR(freeDrive->bar->fillAmount, c.freeDrive, 1e-6f);
  }
}

TEST_F(VehicleDamage, DinosaurControllerTakesTheSeededAmountAboveFortyKmh) {
  Prefs::SetInt("CityMode", 6);
  auto* dino = t.engine.CreateGameObject("Dino")->AddComponent<FakeDino>();
  car->speed = 40;
  Hit("Tree");
  EXPECT_EQ(dino->hits, 0);
  car->speed = 41;
  const float expected = SeededDamage();
  engine::Random::InitState(kSeed);
  Hit("Tree");
  EXPECT_EQ(dino->hits, 1);
  EXPECT_FLOAT_EQ(dino->taken, expected);
}

TEST_F(VehicleDamage, NoControllerInTheSceneMeansNoDamageAndNoError) {
  for (int mode : {1, 4, 5, 6}) {
    Prefs::SetInt("CityMode", mode);
    Prefs::SetString("MODE", "Challange");
    car->speed = 90;
    Hit("Wall");
  }
  for (const auto& line : engine::Log::Captured()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
