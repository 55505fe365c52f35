// Ray casts: layer masks, triggers, nearest and all hits, terrain.
#include <algorithm>
#include <cmath>
#include <string>

#include "PhysicsTestKit.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"

namespace physics_test {
namespace {

using namespace engine;

class RaycastTest : public PhysicsTest {
 protected:
  // Walls across +Z at 5, 10, 15 on layers 0, 8 and 9; the middle one on a body.
  void Walls() {
    Box("Near", {0, 0, 5}, {4, 4, 1});
    auto* mid = Box("Middle", {0, 0, 10}, {4, 4, 1});
    mid->gameObject().layer = 8;
    // Kinematic, so the wall keeps its place while its hits still carry a rigidbody.
    Body(&mid->gameObject())->isKinematic = true;
    Box("Far", {0, 0, 15}, {4, 4, 1})->gameObject().layer = 9;
  }
};

TEST_F(RaycastTest, LayerMaskPicksTheNearestWallOnTheMaskedLayers) {
  Walls();
  // Expected distances are to the front faces, half a unit before the wall centres: 5 - 0.5 = 4.5.
  // A mask of -1 has all bits set; with layers 8 and 9 together, the nearer wall at 9.5 wins.
  struct Case {
    int mask;
    const char* expected;  // null: no hit
    float distance;
  } cases[] = {
      {-1, "Near", 4.5f},
      {1 << 0, "Near", 4.5f},
      {1 << 8, "Middle", 9.5f},
      {1 << 9, "Far", 14.5f},
      {(1 << 8) | (1 << 9), "Middle", 9.5f},
      {1 << 5, nullptr, 0},
      {0, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask);
    ASSERT_EQ(got, c.expected != nullptr);
    // The hit is read only after a successful cast.
    if (!got) continue;
    EXPECT_EQ(hit.collider->gameObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  }
}

TEST_F(RaycastTest, MaxDistanceAndRaycastAllInOrder) {
  Walls();
  // The direction has length 2, but the distance is in world units: 4 stops short of the face at
  // 4.5 and 5 reaches it. Scaled by the direction's length, 4 would reach 8 and hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 4.0f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 5.0f));
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject().name, "Near");
  EXPECT_EQ(all[1].collider->gameObject().name, "Middle");
  EXPECT_EQ(all[1].rigidbody, GameObject::Find("Middle")->GetComponent<Rigidbody>());
  EXPECT_EQ(all[2].collider->gameObject().name, "Far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));  // no direction
}

TEST_F(RaycastTest, TriggersOnlyWhenAsked) {
  Box("Zone", {0, 0, 5}, {4, 4, 1})->isTrigger = true;
  Box("Wall", {0, 0, 10}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Wall");
  // The mask of -1 is passed just to reach the last argument, which lets triggers be hit; the zone
  // in front then hides the wall.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, -1, true));
  EXPECT_EQ(hit.collider->gameObject().name, "Zone");
}

TEST_F(RaycastTest, DisabledAndMovedCollidersAreSeenAsTheyAre) {
  auto* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  // Switching a collider off or on shows in the next ray with no step or sync between.
  wall->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->SetEnabled(true);
  wall->transform().SetPosition({0, 0, 8});
  // No frame runs in this test, so the move is handed to the physics world here; the face then
  // stands at 8 - 0.5 = 7.5.
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

class TerrainTest : public PhysicsTest {
 protected:
  // 3 x 3 samples over 10 x 10 m rising along X from 0 to 5 m, placed at `origin`.
  HeightFieldCollider* Slope(Vec3 origin) {
    auto* h = Object("Terrain", origin)->AddComponent<HeightFieldCollider>();
    h->resolution = 3;
    h->size = {10, 10};
    h->maxHeight = 5;
    // Fractions of maxHeight, with neighbouring entries running along X: each row of three gives
    // 0, 2.5 and 5 m at x = 0, 5 and 10.
    h->heights = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
    return h;
  }
};

TEST_F(TerrainTest, RayDownHitsTheSampledHeight) {
  Vec3 origin{100, 2, -50};
  HeightFieldCollider* h = Slope(origin);
  // The slope rises 1 in 2, so height is x / 2 whatever z is: x = 7.5 gives 3.75.
  struct Case {
    float x, z, height;
  } cases[] = {{0.5f, 0.5f, 0.25f}, {2.5f, 5, 1.25f}, {5, 5, 2.5f}, {7.5f, 9, 3.75f}, {9.5f, 1, 4.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin + Vec3{c.x, 50, c.z}, Vec3::down(), hit));
    EXPECT_EQ(hit.collider, h);
    EXPECT_NEAR(hit.point.y, origin.y + c.height, 1e-3f);
    // SampleHeight takes coordinates relative to the terrain and returns a height without the
    // origin's y, unlike the ray's hit point.
    EXPECT_NEAR(h->SampleHeight(c.x, c.z), c.height, 1e-4f);
    // The normal of a 1 in 2 slope has y = 2 / √5, about 0.894.
    EXPECT_GT(hit.normal.y, 0.8f);
  }
  EXPECT_FALSE(Physics::Raycast(origin + Vec3{-1, 50, 5}, Vec3::down()));  // beside the grid
}

TEST_F(TerrainTest, HeightsNotMatchingTheResolutionAreAnErrorAndNoShape) {
  HeightFieldCollider* h = Slope({0, 0, 0});
  h->heights.pop_back();
  EXPECT_FALSE(Physics::Raycast({5, 50, 5}, Vec3::down()));
  EXPECT_TRUE(Log::Contains("expected 9 heights, got 8"));
  // With 8 heights for a 3 x 3 grid, sampling gives 0 instead of reading the short array.
  EXPECT_EQ(h->SampleHeight(5, 5), 0.0f);
  h->heights.push_back(1);
  // Completing the array is not enough by itself here: the sync makes physics read the field again
  // before the ray.
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({5, 50, 5}, Vec3::down()));
}

TEST_F(TerrainTest, BodyRestsOnTerrain) {
  Slope({0, 0, 0});
  GameObject* ball = &Sphere("Ball", {5, 5, 5}, 0.5f)->gameObject();
  Rigidbody* rb = Body(ball, true);
  // Held in X and Z, the ball drops straight down instead of rolling off down the slope.
  rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
  Steps(100);
  // On a slope the centre sits radius / cos(angle) above the surface point below it: 0.5 / 0.894 =
  // 0.559, so about 3.06 in all.
  EXPECT_NEAR(ball->transform().position().y, 2.5f + 0.5f / std::cos(std::atan(0.5f)), 0.05f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

using namespace engine;

// A street in a box: a wall, a car-like body of two boxes, a walker's capsule, a trigger, a sphere on
// another layer and a ground slab under it all.
class RayGateTest : public PhysicsTest {
 protected:
  void Street() {
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    Box("Wall", {6, 1, 0}, {1, 2, 20});
    GameObject* car = &Box("Car", {0, 0.8f, 8}, {1.8f, 1, 4})->gameObject();
    Box("Roof", {0, 1.6f, 8}, {1.4f, 0.6f, 2}, car);
    Body(car, false, 1000);
    GameObject* walker = Object("Walker", {-3, 0.9f, 4});
    walker->AddComponent<CapsuleCollider>();
    Body(walker)->isKinematic = true;
    Box("Zone", {0, 1, 4}, {6, 2, 1})->isTrigger = true;
    Sphere("Ball", {3, 0.5f, 4}, 0.5f)->gameObject().layer = 9;
  }
  static void ExpectSame(const std::vector<RaycastHit>& a, const std::vector<RaycastHit>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].collider, b[i].collider) << i;
      EXPECT_EQ(a[i].rigidbody, b[i].rigidbody) << i;
      EXPECT_EQ(a[i].distance, b[i].distance) << i;
      EXPECT_EQ(a[i].point, b[i].point) << i;
      EXPECT_EQ(a[i].normal, b[i].normal) << i;
    }
  }
};

TEST_F(RayGateTest, CastsInsideTheBoxGiveWhatTheFullCastGives) {
  Street();
  Steps(1);
  const Physics::RayGate gate({-10, -1, -10}, {10, 4, 20});
  struct Case {
    Vec3 origin, direction;
    float length;
    int mask;
    bool triggers;
    const char* first;  // what the full cast meets first, null for nothing
  } cases[] = {
      {{0, 1, 0}, {1, 0, 0}, 9, -1, false, "Wall"},
      {{0, 1, 0}, {0, 0, 1}, 15, -1, false, "Car"},
      {{0, 1.7f, 0}, {0, 0, 1}, 15, -1, false, "Roof"},
      {{0, 1, 4}, {-1, 0, 0}, 9, -1, false, "Walker"},
      {{0, 1, 0}, {0, 0, 1}, 15, -1, true, "Zone"},
      {{0, 0.5f, 4}, {1, 0, 0}, 9, -1, false, "Ball"},
      {{0, 0.5f, 4}, {1, 0, 0}, 9, ~(1 << 9), false, "Wall"},
      {{0, 1, 0}, {0, -1, 0}, 1.5f, -1, false, "Ground"},
      {{0, 3, 0}, {0, 0, -1}, 9, -1, false, nullptr},
      {{-9, 1, -5}, {6, 0.1f, 9}, 20, -1, false, "Walker"},
      // Grazing what stands there: along the wall's face, by the car's rounded edge, the ball's top.
      {{5.5f, 1, -9}, {0, 0, 1}, 18, -1, false, "Wall"},
      {{-5, 1.3f, 10}, {1, 0, 0}, 9, -1, false, nullptr},
      {{-5, 1.28f, 9.98f}, {1, 0, 0}, 9, -1, false, "Car"},
      {{-5, 1.31f, 9.99f}, {1, 0, 0}, 11, -1, false, "Wall"},
      {{3, 0.999f, 0}, {0, 0, 1}, 9, -1, false, "Ball"},
      {{3, 1.001f, 0}, {0, 0, 1}, 9, -1, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first ? c.first : "nothing") + (c.triggers ? " with triggers" : ""));
    auto full = Physics::RaycastAll(c.origin, c.direction, c.length, c.mask, c.triggers);
    ASSERT_EQ(full.empty(), c.first == nullptr);
    if (c.first) EXPECT_EQ(full[0].collider->gameObject().name, c.first);
    ExpectSame(gate.RaycastAll(c.origin, c.direction, c.length, c.mask, c.triggers), full);
    RaycastHit nearest;
    ASSERT_EQ(gate.Raycast({c.origin, c.direction, c.length}, nearest, c.mask, c.triggers), c.first != nullptr);
    if (c.first) ExpectSame({nearest}, {full[0]});
  }
}

// The nearest hit that is not passed by is the first of the full list that is not, through a gate kept and
// looked up again as through one made for the casts, and in full once a step has made the look-up stale.
TEST_F(RayGateTest, TheNearestCastPassesByWhatItIsToldToInListOrder) {
  Street();
  Steps(1);
  Physics::RayGate gate;
  gate.Look({-5, -1, -5}, {5, 4, 5});
  gate.Look({-10, -1, -10}, {10, 4, 20});
  const Vec3 origin{-9, 1, 8}, right{1, 0, 0};
  struct Case {
    const char* passBy;  // the name of what is passed by, "all" for every hit
    const char* met;     // null for nothing
  } cases[] = {{"", "Car"}, {"Car", "Wall"}, {"all", nullptr}};
  for (const char* when : {"looked up", "stale"}) {
    SCOPED_TRACE(when);
    if (std::string(when) == "stale") Steps(1);
    auto full = Physics::RaycastAll(origin, right, 18);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.passBy);
      const std::string skip = c.passBy;
      RaycastHit hit;
      const bool met = gate.Raycast({origin, right, 18}, hit, Physics::kAllLayers, false, [&](const RaycastHit& h) {
        return skip == "all" || h.collider->gameObject().name == skip;
      });
      ASSERT_EQ(met, c.met != nullptr);
      if (!met) continue;
      auto first = std::find_if(full.begin(), full.end(),
                                [&](const RaycastHit& h) { return h.collider->gameObject().name == c.met; });
      ASSERT_NE(first, full.end());
      ExpectSame({hit}, {*first});
    }
  }
}

TEST_F(RayGateTest, TheLeftOutBodyIsPassedByInsideAndOutsideTheBox) {
  Street();
  Steps(1);
  const Rigidbody* car = GameObject::Find("Car")->GetComponent<Rigidbody>();
  const Physics::RayGate gate({-10, -1, -10}, {10, 4, 20}, car);
  const Physics::RayGate small({-1, 0, -1}, {1, 2, 1}, car);
  for (const Physics::RayGate* g : {&gate, &small}) {
    auto full = Physics::RaycastAll({0, 1.7f, 0}, {0, 0, 1}, 15);
    ASSERT_FALSE(full.empty());  // the roof
    std::erase_if(full, [car](const RaycastHit& h) { return h.rigidbody == car; });
    EXPECT_TRUE(full.empty());
    EXPECT_TRUE(g->RaycastAll({0, 1.7f, 0}, {0, 0, 1}, 15).empty());
    ExpectSame(g->RaycastAll({0, 1, 0}, {1, 0, 0}, 9), Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 9));  // the wall
    EXPECT_EQ(g->RaycastAll({0, 1, 4}, {-1, 0, 0}, 9).size(), 1u);  // the walker's body is still there
  }
}

// A trigger riding on the left-out car is its own too: passed by when the casts take triggers, inside the
// box as by the full cast when a cast leaves it.
TEST_F(RayGateTest, TheLeftOutBodysRidingTriggersArePassedByToo) {
  Street();
  GameObject* carObject = GameObject::Find("Car");
  Box("Bumper", {0, 0.8f, 10.5f}, {1.6f, 0.8f, 0.8f}, carObject)->isTrigger = true;
  Steps(1);
  const Rigidbody* car = carObject->GetComponent<Rigidbody>();
  const Physics::RayGate gate({-10, -1, -10}, {10, 4, 20}, car);
  for (float length : {15.f, 40.f}) {  // the longer ray leaves the box
    SCOPED_TRACE(length);
    const Vec3 origin{0, 0.8f, 19}, back{0, 0, -1};
    auto all = Physics::RaycastAll(origin, back, length, Physics::kAllLayers, true);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].collider->gameObject().name, "Bumper");
    std::erase_if(all, [car](const RaycastHit& h) { return h.rigidbody == car; });
    ExpectSame(gate.RaycastAll(origin, back, length, Physics::kAllLayers, true), all);
  }
}

TEST_F(RayGateTest, ACastLeavingTheBoxOrAfterAStepIsCastInFull) {
  Street();
  Steps(1);
  // The box holds none of the wall: a ray leaving it still meets it.
  Physics::RayGate small({-1, 0, -1}, {1, 2, 1});
  auto full = Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 9);
  ASSERT_FALSE(full.empty());
  ExpectSame(small.RaycastAll({0, 1, 0}, {1, 0, 0}, 9), full);
  EXPECT_TRUE(small.RaycastAll({0, 1, 0}, {1, 0, 0}, 0.9f).empty());
  // A wall that comes after the box was looked up is met all the same.
  Physics::RayGate gate({-10, -1, -10}, {10, 4, 20});
  Box("Late", {0, 1, -5}, {4, 2, 1});
  auto late = gate.RaycastAll({0, 1, 0}, {0, 0, -1}, 9);
  ASSERT_FALSE(late.empty());
  EXPECT_EQ(late[0].collider->gameObject().name, "Late");
  // The car moved by a step: the gate sees where it is now.
  Physics::RayGate before({-10, -1, -10}, {10, 4, 20});
  GameObject::Find("Car")->GetComponent<Rigidbody>()->SetVelocity({0, 0, -50});
  Steps(5);
  ExpectSame(before.RaycastAll({0, 1, 0}, {0, 0, 1}, 15), Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, 15));
}

}  // namespace
}  // namespace physics_test
