// The meshes the renderer uploads: every primitive fills its unit box, faces outwards, and has a
// unit normal per vertex; a height field becomes its grid.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/TerrainRenderer.h"

namespace engine {
namespace {

class Primitive : public ::testing::TestWithParam<PrimitiveShape> {};

TEST_P(Primitive, FillsTheUnitBoxAndFacesOutwards) {
  // The second argument is the ratio of height to width, which shapes the caps of a capsule.
  MeshData m = BuildPrimitive(GetParam(), 3);
  ASSERT_EQ(m.positions.size(), m.normals.size());
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // The bounds start inside out, so the first vertex replaces both and an empty mesh can't pass
  // the checks below.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (Vec3 p : m.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  EXPECT_NEAR(lo.x, -0.5f, 1e-4f);
  EXPECT_NEAR(hi.x, 0.5f, 1e-4f);
  EXPECT_NEAR(lo.z, -0.5f, 1e-4f);
  EXPECT_NEAR(hi.z, 0.5f, 1e-4f);
  // A plane has no thickness: it fills the box in x and z but must lie exactly at y 0.
  if (GetParam() == PrimitiveShape::Plane) {
    EXPECT_EQ(lo.y, 0);
    EXPECT_EQ(hi.y, 0);
  } else {
    EXPECT_NEAR(lo.y, -0.5f, 1e-4f);
    EXPECT_NEAR(hi.y, 0.5f, 1e-4f);
  }
  for (Vec3 n : m.normals) EXPECT_NEAR(n.Magnitude(), 1, 1e-4f);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    Vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
    // The order of a triangle's corners decides which side is its front. The cross product of its
    // edges must point the same way as the normals at its corners, or the triangle would be culled
    // from outside while being lit as if it faced out.
    Vec3 cross = Vec3::Cross(b - a, c - a);
    ASSERT_GT(cross.Magnitude(), 0) << "degenerate triangle " << i / 3;
    EXPECT_GT(Vec3::Dot(cross, n), 0) << "triangle " << i / 3 << " faces inwards";
    // Outward also means away from the middle, for these convex shapes.
    if (GetParam() != PrimitiveShape::Plane) {
      EXPECT_GT(Vec3::Dot(cross, (a + b + c) / 3), 0) << "triangle " << i / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Primitive,
                         ::testing::Values(PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                           PrimitiveShape::Capsule, PrimitiveShape::Plane));

TEST(PrimitiveCapsule, KeepsItsCapsRoundForItsRatio) {
  // Height three widths: caps 1/6 of the unit height each, straight sides in between.
  MeshData m = BuildPrimitive(PrimitiveShape::Capsule, 3);
  int straight = 0;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vec3 p = m.positions[i];
    // With a width of 1 and a height of 3, a cap's radius of 0.5 is 0.5 / 3 = 1/6 of the height.
    // The straight side thus reaches to 0.5 - 1/6 = 0.333 in y, and its normals must be level. The
    // radius test leaves out vertices that aren't on the outer wall.
    if (std::fabs(p.y) <= 0.5f - 1.0f / 6 + 1e-4f && std::hypot(p.x, p.z) > 0.499f) {
      ++straight;
      EXPECT_NEAR(m.normals[i].y, 0, 1e-3f);
    }
  }
  // Without this, a mesh with no vertices on the straight side would pass the loop unchecked.
  EXPECT_GT(straight, 0);
}

TEST(HeightFieldMesh, IsTheGridOfHeightsScaledAndSpread) {
  testing_support::TestEngine t;
  auto* f = t.engine.CreateGameObject("Terrain")->AddComponent<HeightFieldCollider>();
  f->resolution = 3;
  f->size = {20, 10};
  f->maxHeight = 4;
  f->heights = {0, 0, 0, 0, 1, 0, 0, 0, 0.5f};
  MeshData m = BuildHeightField(*f);
  ASSERT_EQ(m.positions.size(), 9u);
  // Three points a side make 2 * 2 cells, each with two triangles of three indices: 24 in all.
  EXPECT_EQ(m.indices.size(), 2u * 2 * 2 * 3);
  // Heights run along x first, then z. Index 4 is row 1, column 1 of the grid, so x = 20 / 2 = 10,
  // z = 10 / 2 = 5 and y = 1 * 4. The last point, index 8, has height 0.5 * 4 = 2.
  EXPECT_EQ(m.positions[4], Vec3(10, 4, 5));
  EXPECT_EQ(m.positions[8], Vec3(20, 2, 10));
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    EXPECT_GT(Vec3::Cross(b - a, c - a).y, 0) << "a terrain faces up";
  }

  f->heights.pop_back();  // no longer resolution x resolution
  EXPECT_TRUE(BuildHeightField(*f).indices.empty());
  // The number of heights now fits a 1 x 1 grid, so this checks the resolution itself: a single
  // point has no cell to make triangles from.
  f->heights.assign(1, 0);
  f->resolution = 1;
  EXPECT_TRUE(BuildHeightField(*f).indices.empty());
}

TEST(HeightFieldMesh, ADrawnTerrainIsTheSameGridAsTheColliders) {
  testing_support::TestEngine t;
  auto* f = t.engine.CreateGameObject("Terrain")->AddComponent<HeightFieldCollider>();
  auto* r = t.engine.CreateGameObject("Hills")->AddComponent<TerrainRenderer>();
  f->resolution = r->resolution = 3;
  f->size = r->size = {20, 10};
  f->maxHeight = r->maxHeight = 4;
  f->heights = r->heights = {0, 0, 0, 0, 1, 0, 0, 0, 0.5f};
  MeshData a = BuildHeightField(*f), b = BuildHeightField(*r);
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.indices, b.indices);
  // Without its floor only the cells with a corner above 0 are drawn: here all four share the middle.
  r->drawFloor = false;
  EXPECT_EQ(BuildHeightField(*r).indices.size(), a.indices.size());
  r->heights = {0, 0, 0, 0, 0, 0, 0, 0, 0.5f};
  EXPECT_EQ(BuildHeightField(*r).indices.size(), 2u * 3) << "one cell of four";
  r->heights.pop_back();
  EXPECT_TRUE(BuildHeightField(*r).indices.empty());
}

}  // namespace
}  // namespace engine
