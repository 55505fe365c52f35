// Ray casts: layer masks, triggers, nearest and all hits, terrain.
#include <cmath>

#include "PhysicsTestKit.h"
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
