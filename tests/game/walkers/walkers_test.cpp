// Pedestrians, dogs and their spawner on a small navigation mesh beside the test city's car: the
// spawn order, the wander, random points, hits through the damage gates, and the distance culling.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/game/city/OutcomeFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshArea.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/walkers/AiDog.h"
#include "game/walkers/AiHuman.h"
#include "game/walkers/AiHumanSpawner.h"

namespace city_test {
namespace {

using engine::NavMeshAgent;

class Walkers : public OutcomeScene {
 protected:
  void SetUp() override {
    OutcomeScene::SetUp();
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    engine::Random::InitState(5);
    Prefs::SetInt("CityMode", 1);
    Prefs::SetInt("ArrivalLevelID", 0);
    Prefs::SetInt("ArrivalLevelNum", 1);
    Prefs::SetInt("ArrivalHelp", 1);
    Create(2);
    car = lm->playerCar->position();
    // Ground west of the car is plain walkable area 0; east of x = car.x + 20 a strip of area 2.
    Slab("Pavement", car + Vec3{-20, -0.5f, 0}, {80, 1, 80}, 0);
    Slab("Crossing", car + Vec3{40, -0.5f, 0}, {40, 1, 80}, 2);
    GameObject* nav = t.engine.CreateGameObject("NavMesh");
    nav->SetActive(false);
    auto* surface = nav->AddComponent<engine::NavMeshSurface>();
    surface->cellSize = 0.5f;
    surface->tileSize = 64;
    surface->layerMask = 1 << kWalkLayer;
    nav->SetActive(true);
    ASSERT_NE(engine::NavMesh::Active(), nullptr);
  }

  static constexpr int kWalkLayer = 9;

  void Slab(const char* name, Vec3 at, Vec3 size, int area) {
    GameObject* g = t.engine.CreateGameObject(name);
    g->SetActive(false);
    g->layer = kWalkLayer;
    g->transform().SetPosition(at);
    g->AddComponent<engine::BoxCollider>()->size = size;
    if (area) g->AddComponent<engine::NavMeshArea>()->area = area;
    g->SetActive(true);
  }

  // A walker's object with its agent and animator, switched off until `on`.
  template <typename T>
  T* Make(const std::string& name, Vec3 at, bool on = true) {
    GameObject* g = t.engine.CreateGameObject(name);
    g->SetActive(false);
    g->transform().SetPosition(at);
    auto* agent = g->AddComponent<NavMeshAgent>();
    agent->speed = 1.5f;
    agent->stoppingDistance = 0.5f;
    g->AddComponent<engine::Animator>();
    T* w = g->AddComponent<T>();
    if (on) g->SetActive(true);
    return w;
  }

  void Hit(AiWalker& w) { w.OnTriggerEnter(*probeCollider); }
  static bool Listed(const LevelManager& lm, const GameObject& o) {
    for (const auto& r : lm.humanAIList)
      if (r.get() == &o) return true;
    return false;
  }

  Vec3 car;
};

TEST_F(Walkers, TenSpawnPointsMakeTenWalkersRegisteredOnceInPointOrder) {
  AiHuman* a = Make<AiHuman>("WalkerA", car, false);
  AiHuman* b = Make<AiHuman>("WalkerB", car, false);
  GameObject* parent = t.engine.CreateGameObject("Walkers");
  GameObject* s = t.engine.CreateGameObject("Spawner");
  s->SetActive(false);
  auto* spawner = s->AddComponent<AiHumanSpawner>();
  spawner->aiPrefab = {&a->gameObject(), &b->gameObject()};
  spawner->parent = &parent->transform();
  std::vector<Vec3> points;
  for (int i = 0; i < 10; ++i) {
    GameObject* p = t.engine.CreateGameObject("Point" + std::to_string(i));
    points.push_back(car + Vec3{-5.f - 3.f * i, 0, 4.f * (i % 3)});
    p->transform().SetPosition(points.back());
    p->transform().SetEulerAngles({0, 40.f * i, 0});
    spawner->spawnPoint.push_back(&p->transform());
  }
  s->SetActive(true);
  t.Frames(1);

  ASSERT_EQ(lm->humanAIList.size(), 10u);
  std::set<const GameObject*> seen;
  std::set<std::string> names;
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    GameObject* w = lm->humanAIList[i].get();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(seen.insert(w).second);
    EXPECT_TRUE(w->activeSelf());
    EXPECT_EQ(w->transform().parent(), &parent->transform());
    EXPECT_NE(w->GetComponent<AiHuman>(), nullptr);
    names.insert(w->name);
    EXPECT_NEAR(engine::Vec3::Distance(w->transform().position(), points[i]), 0, 0.6f);
  }
  EXPECT_EQ(names.size(), 2u);  // both templates were drawn
  EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(Walkers, SpawnerWithoutTwoTemplatesLogsOneErrorAndStaysIdle) {
  AiHuman* a = Make<AiHuman>("WalkerA", car, false);
  struct Case {
    const char* what;
    std::vector<engine::Ref<GameObject>> templates;
  } cases[] = {
      {"none", {}},
      {"one", {&a->gameObject()}},
      {"second is gone", {&a->gameObject(), nullptr}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Log::ClearCaptured();
    GameObject* s = t.engine.CreateGameObject("Spawner");
    s->SetActive(false);
    auto* spawner = s->AddComponent<AiHumanSpawner>();
    spawner->aiPrefab = c.templates;
    for (int i = 0; i < 3; ++i) spawner->spawnPoint.push_back(lm->playerCar);
    s->SetActive(true);
    t.Frames(2);
    EXPECT_EQ(engine::Log::Count("needs two walker templates"), 1u);
    EXPECT_TRUE(lm->humanAIList.empty());
  }
}

TEST_F(Walkers, APedestrianPicksANewPointEachTimeItArrives) {
  AiHuman* w = Make<AiHuman>("Walker", car + Vec3{-10, 0, 0});
  t.Frames(1);
  auto* agent = w->GetComponent<NavMeshAgent>();
  std::vector<Vec3> picks{w->nextPos};
  EXPECT_TRUE(agent->hasPath());
  for (int i = 0; i < 60 * 120 && picks.size() < 4; ++i) {
    t.Frames(1);
    if (!(w->nextPos == picks.back())) {
      picks.push_back(w->nextPos);
      // A new point comes only once the last one is reached (or could not be reached).
      EXPECT_GT(agent->remainingDistance(), agent->stoppingDistance + AiWalker::kArrivalAllowance);
    }
  }
  ASSERT_GE(picks.size(), 4u);
  EXPECT_GE(agent->avoidancePriority, AiHuman::kMinPriority);
  EXPECT_LE(agent->avoidancePriority, AiHuman::kMaxPriority);
}

TEST_F(Walkers, RandomPointsStayOnTheMeshOrFallBackToTheOrigin) {
  struct Case {
    const char* what;
    Vec3 from;
    int mask;
    bool onMesh;
  } cases[] = {
      {"on the mesh, all areas", car + Vec3{-10, 0, 0}, engine::kAllAreas, true},
      {"far from the mesh", car + Vec3{5000, 0, 5000}, engine::kAllAreas, false},
      {"only the crossing's area, from the far west", car + Vec3{-55, 0, 0}, 1 << 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 20; ++i) {
      Vec3 p = AiWalker::GetRandomPoint(c.from, 5, c.mask);
      if (c.onMesh) {
        EXPECT_LE(engine::Vec3::Distance(p, c.from), 10.5f);
        engine::NavMeshHit hit;
        EXPECT_TRUE(engine::NavMesh::SamplePosition(p, hit, 0.1f, engine::kAllAreas));
      } else {
        EXPECT_TRUE(p == Vec3(0, 0, 0));
      }
    }
  }
}

TEST_F(Walkers, AHitGoesThroughTheDamageGatesAndTheWalkerStaysGone) {
  struct Case {
    const char* what;
    float kmh;
    float health;
  } cases[] = {{"at low speed", 20, 1}, {"at speed", 60, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lm->HeathBar->SetFillAmount(1);
    t.Seconds(3.5f);
    AiHuman* w = Make<AiHuman>("Walker", car + Vec3{-5, 0, 0});
    lm->humanAIList.push_back(&w->gameObject());
    t.Frames(1);
    SetSpeed(c.kmh);
    t.Frames(1);
    Hit(*w);
    EXPECT_NEAR(Health(), c.health, 1e-5f);
    EXPECT_TRUE(w->isDie);
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_FALSE(Listed(*lm, w->gameObject()));
    lm->FixedUpdate();  // the car is 5 units away: culling would show a listed walker
    EXPECT_FALSE(w->gameObject().activeSelf());
  }
}

TEST_F(Walkers, TwoHitsInARowCostHealthOnce) {
  lm->HeathBar->SetFillAmount(1);
  t.Seconds(3.5f);
  AiDog* dog = Make<AiDog>("Dog", car + Vec3{-5, 0, 0});
  AiHuman* man = Make<AiHuman>("Walker", car + Vec3{-6, 0, 0});
  SetSpeed(60);
  t.Frames(1);
  lm->HeathBar->SetFillAmount(1);
  Hit(*dog);
  lm->HeathBar->SetFillAmount(1);  // what a heal in between would do
  Hit(*man);
  EXPECT_NEAR(Health(), 1, 1e-5f);  // the second hit falls in the no-damage window
  EXPECT_FALSE(dog->gameObject().activeSelf());
  EXPECT_FALSE(man->gameObject().activeSelf());
}

TEST_F(Walkers, OnlyThePlayerHitsAndAHitCriesOutFromOutsideTheWalker) {
  AiHuman* w = Make<AiHuman>("Walker", car + Vec3{-5, 0, 0});
  auto* cry = t.engine.CreateGameObject("Cry")->AddComponent<engine::AudioSource>();
  cry->playOnAwake = false;
  cry->clip = engine::AudioClip::Create("walker_voice", 0.4f);
  w->hitSound = cry;
  probe->tag = "playercollider";
  Hit(*w);
  EXPECT_TRUE(w->gameObject().activeSelf());
  EXPECT_FALSE(w->isDie);
  EXPECT_FALSE(cry->isPlaying());

  probe->tag = "Player";
  Hit(*w);
  EXPECT_FALSE(w->gameObject().activeSelf());
  EXPECT_TRUE(cry->isPlaying());
}

TEST_F(Walkers, AWalkerSwitchedOnAgainByTheCullingWalksOn) {
  AiHuman* w = Make<AiHuman>("Walker", car + Vec3{-10, 0, 0});
  t.Frames(2);
  w->gameObject().SetActive(false);
  t.Frames(2);
  w->gameObject().SetActive(true);
  const Vec3 from = w->transform().position();
  t.Seconds(2);
  EXPECT_GT(engine::Vec3::Distance(w->transform().position(), from), 1);
}

TEST_F(Walkers, BlendFollowsTheAgentSpeedCappedAtOne) {
  struct Case {
    float speed, blend;
  } cases[] = {{0.4f, 0.4f}, {1.0f, 1.0f}, {3.5f, 1.0f}};
  AiHuman* w = Make<AiHuman>("Walker", car + Vec3{-10, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    w->GetComponent<NavMeshAgent>()->speed = c.speed;
    t.Frames(1);
    EXPECT_FLOAT_EQ(w->GetComponent<engine::Animator>()->GetFloat("Blend"), c.blend);
  }
}

class Dogs : public Walkers {
 protected:
  AiDog* DogWithTarget(bool targetOn) {
    GameObject* ball = t.engine.CreateGameObject("Ball");
    ball->transform().SetPosition(car + Vec3{-30, 0, 10});
    ball->SetActive(targetOn);
    AiDog* dog = Make<AiDog>("Dog", car + Vec3{-10, 0, 0}, false);
    dog->target = &ball->transform();
    dog->gameObject().SetActive(true);
    return dog;
  }
};

TEST_F(Dogs, FollowASwitchedOnTargetEveryOneOrTwoSecondsAndNeverWander) {
  AiDog* dog = DogWithTarget(true);
  auto* agent = dog->GetComponent<NavMeshAgent>();
  GameObject* ball = &dog->target->gameObject();
  t.Frames(1);
  const Vec3 start = dog->nextPos;
  std::set<int> speeds;
  float lastChange = 0, now = 0;
  std::vector<float> gaps;
  Vec3 aim = agent->destination();
  for (int i = 0; i < 60 * 20; ++i) {
    // The target moves every frame, so each pass shows as a new destination.
    ball->transform().SetPosition(car + Vec3{-30, 0, 10.f - 0.01f * i});
    t.Frames(1);
    now += 1.f / 60;
    if (!(agent->destination() == aim)) {
      aim = agent->destination();
      if (lastChange > 0) gaps.push_back(now - lastChange);
      lastChange = now;
      speeds.insert(static_cast<int>(agent->speed));
      EXPECT_LT(engine::Vec3::Distance(aim, ball->transform().position()), 0.6f);
    }
  }
  ASSERT_GE(gaps.size(), 6u);
  for (float g : gaps) {
    EXPECT_GT(g, 0.95f);
    EXPECT_LT(g, 2.05f);
  }
  for (int s : speeds) {
    EXPECT_GE(s, AiDog::kMinSpeed);
    EXPECT_LE(s, AiDog::kMaxSpeed);
  }
  EXPECT_TRUE(dog->nextPos == start);
}

TEST_F(Dogs, WanderThePlainGroundOnlyWhileTheTargetIsOff) {
  AiDog* dog = DogWithTarget(false);
  // Dog and target next to the crossing's area, which a wandering dog must keep out of.
  dog->transform().SetPosition(car + Vec3{18, 0, 0});
  dog->target->SetPosition(car + Vec3{17, 0, 5});
  t.Frames(1);
  const Vec3 start = dog->nextPos;
  std::vector<Vec3> picks;
  for (int i = 0; i < 60 * 60; ++i) {
    t.Frames(1);
    if (!(dog->nextPos == (picks.empty() ? start : picks.back()))) picks.push_back(dog->nextPos);
  }
  ASSERT_GE(picks.size(), 2u);
  for (Vec3 p : picks) {
    engine::NavMeshHit hit;
    if (p == Vec3(0, 0, 0)) continue;  // no mesh point near that draw
    ASSERT_TRUE(engine::NavMesh::SamplePosition(p, hit, 0.5f, engine::kAllAreas));
    EXPECT_EQ(hit.mask, 1) << p.x << " " << p.z;
  }
}

}  // namespace
}  // namespace city_test
