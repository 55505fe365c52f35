// Navigation mesh: sampling, paths around obstacles, the baked file and what a bad file does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NavFileEdit.h"
#include "NavFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/nav/NavMesh.h"

namespace engine {
namespace {

using nav_fixture::NavFile;
using nav_fixture::Yard;

// Runs the mesh built from the walled yard through sampling, path finding, serialising and
// loading. Table rows supply the sample points, the damage done to the bytes and the bad files, so
// a new case is usually a new row. The file tests bake a mesh in one Yard, write it to a temporary
// folder and start a second Yard that names the file. A bad file costs one logged error, after
// which the mesh is built from the scene.
struct SampleCase {
  const char* name;
  Vec3 at;
  float radius;
  int mask;
  bool found;
};

class NavSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(NavSample, FindsTheNearestPointWithinRadiusAndMask) {
  Yard y;
  ASSERT_NE(NavMesh::Active(), nullptr);
  const SampleCase& c = GetParam();
  NavMeshHit hit;
  EXPECT_EQ(NavMesh::SamplePosition(c.at, hit, c.radius, c.mask), c.found);
  // The hit flag must agree with the return value, also when nothing was found.
  EXPECT_EQ(hit.hit, c.found);
  if (c.found) {
    EXPECT_LE(hit.distance, c.radius);
    // The mesh is built from cells, so its height may differ a little from the ground's y = 0.
    EXPECT_NEAR(hit.position.y, 0, 0.3f);
    EXPECT_EQ(hit.mask, 1);
  }
}

// The ground ends at x = 30, so a point at x = 40 is 10 m away and a radius of 5 misses it. Mask 2
// leaves out bit 0, the area of plain ground. A radius of zero and a NaN position must report no
// hit.
INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavSample,
    ::testing::Values(SampleCase{"OnTheGround", {10, 0, 10}, 1, kAllAreas, true},
                      SampleCase{"AboveTheGround", {10, 3, 10}, 4, 1, true},
                      SampleCase{"FarOutsideTheMesh", {500, 0, 500}, 5, kAllAreas, false},
                      SampleCase{"JustBeyondTheRadius", {40, 0, 0}, 5, kAllAreas, false},
                      SampleCase{"MaskWithoutTheWalkableArea", {10, 0, 10}, 2, 2, false},
                      SampleCase{"ZeroRadius", {10, 0, 10}, 0, kAllAreas, false},
                      SampleCase{"NotANumber", {NAN, 0, 0}, 5, kAllAreas, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavMesh, PathGoesAroundTheWall) {
  Yard y;
  std::vector<Vec3> corners;
  ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, kAllAreas, corners));
  // A straight line would have two corners, a start and an end; going round the wall needs at
  // least one more.
  ASSERT_GE(corners.size(), 3u);
  float widest = 0;
  for (Vec3 c : corners) widest = std::max(widest, std::abs(c.z));
  EXPECT_GT(widest, 20);  // round an end of the wall
  EXPECT_NEAR(corners.back().x, 10, 0.5f);
  // The ground ends at x = 30, so this goal is off the mesh and the call must fail.
  EXPECT_FALSE(NavMesh::CalculatePath({-10, 0, 0}, {300, 0, 0}, kAllAreas, corners));
}

TEST(NavMesh, BuildingTwiceGivesTheSameBytesAndTheFileRoundTrips) {
  Yard y;
  std::string error;
  NavGeometry g = NavMeshSurface::CollectSceneGeometry(-1);
  auto a = NavMeshData::Build(g, y.surface->settings(), error);
  auto b = NavMeshData::Build(g, y.surface->settings(), error);
  ASSERT_TRUE(a && b) << error;
  std::vector<uint8_t> bytes = a->Serialize();
  // Equal bytes from two builds mean that the same geometry and settings give the same file.
  EXPECT_EQ(bytes, b->Serialize());
  auto back = NavMeshData::Deserialize(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->Serialize(), bytes);
  EXPECT_EQ(back->polyCount(), a->polyCount());
  // The hash covers geometry and settings together, and it has to survive the round trip because a
  // file baked from other geometry is recognised by such a difference.
  EXPECT_EQ(back->geometryHash(), g.Hash(y.surface->settings()));
}

struct DamageCase {
  const char* name;
  int cut;       // bytes cut off the end (0: none)
  int flipAt;    // byte flipped (-1: none), counted from the start
  const char* message;
};

class NavFileDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NavFileDamage, IsRefusedWithAReason) {
  Yard y;
  std::vector<uint8_t> bytes = y.surface->data()->Serialize();
  const DamageCase& c = GetParam();
  // A cut longer than the data leaves nothing: 1 << 30 empties it, while 7 drops the last seven
  // bytes.
  if (c.cut) bytes.resize(bytes.size() > static_cast<size_t>(c.cut) ? bytes.size() - c.cut : 0);
  // The modulo keeps the index inside the data, and XOR with a nonzero value is sure to change the
  // byte. A row must not empty the data and flip a byte as well, because the modulo would then
  // divide by zero.
  if (c.flipAt >= 0) bytes[static_cast<size_t>(c.flipAt) % bytes.size()] ^= 0x5a;
  std::string error;
  EXPECT_EQ(NavMeshData::Deserialize(bytes, error), nullptr);
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(NavMesh, NavFileDamage,
                         ::testing::Values(DamageCase{"Empty", 1 << 30, -1, "not a navigation mesh"},
                                           DamageCase{"Truncated", 7, -1, "damaged"},
                                           DamageCase{"ByteInATile", 0, 400, "damaged"},
                                           DamageCase{"Magic", 0, 0, "not a navigation mesh"},
                                           DamageCase{"Version", 0, 8, "version"}),
                         [](const auto& info) { return std::string(info.param.name); });

class NavSurfaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    dir = std::filesystem::temp_directory_path() / ("nav_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "navmesh");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / "navmesh" / "Yard.nav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir;
};

TEST_F(NavSurfaceFile, AGoodFileIsUsedAsItIs) {
  std::vector<uint8_t> baked;
  {
    Yard y;
    baked = y.surface->data()->Serialize();
  }
  Write(baked);
  Yard y(true, "Yard.nav", dir);
  EXPECT_EQ(y.surface->source(), "file");
  EXPECT_EQ(Log::Count("can not be used"), 0u);
}

struct BadFileCase {
  const char* name;
  const char* file;
  int what;  // 0 none written, 1 damaged, 2 baked without the wall, 3 edited with its checksum right
  const char* reason;
  void (*edit)(NavFile&) = nullptr;
};

// The city's file with 1 of its 165 tiles passed every check but the scene's.
void KeepTheFirstTileOnly(NavFile& f) {
  f.tiles.resize(1);
  f.count = 1;
}
void RoomForFewerPolygons(NavFile& f) { f.params.maxPolys /= 2; }
void PolygonVertexOutOfRange(NavFile& f) { f.polys(2)[0].verts[1] = static_cast<unsigned short>(f.header(2).vertCount + 3); }

class NavSurfaceBadFile : public NavSurfaceFile, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(NavSurfaceBadFile, OneErrorAndTheMeshIsBuiltFromTheScene) {
  const BadFileCase& c = GetParam();
  if (c.what > 0) {
    std::vector<uint8_t> bytes;
    {
      Yard y(c.what != 2);
      bytes = y.surface->data()->Serialize();
    }
    if (c.what == 1) bytes[bytes.size() / 2] ^= 1;
    if (c.what == 3) {
      NavFile f = NavFile::Parse(bytes);
      c.edit(f);
      bytes = f.Bytes();
    }
    Write(bytes);
  }
  Log::ClearCaptured();
  Yard y(true, c.file, dir);
  EXPECT_EQ(y.surface->source(), "scene");
  ASSERT_NE(NavMesh::Active(), nullptr);
  EXPECT_EQ(Log::Count("can not be used"), 1u);
  EXPECT_EQ(Log::Count(c.reason), 1u);
}

INSTANTIATE_TEST_SUITE_P(NavMesh, NavSurfaceBadFile,
                         ::testing::Values(BadFileCase{"Missing", "Yard.nav", 0, "missing"},
                                           BadFileCase{"Damaged", "Yard.nav", 1, "damaged"},
                                           BadFileCase{"Stale", "Yard.nav", 2, "other geometry"},
                                           BadFileCase{"OutsideItsFolder", "../Yard.nav", 0, "plain file name"},
                                           BadFileCase{"OneTileOfSixteen", "Yard.nav", 3,
                                                       "not the ones the scene builds: it lacks the scene's tile at 1, 0",
                                                       KeepTheFirstTileOnly},
                                           BadFileCase{"AnotherGrid", "Yard.nav", 3, "laid out on another grid",
                                                       RoomForFewerPolygons},
                                           BadFileCase{"TileOutOfRange", "Yard.nav", 3, "polygon 0 names vertex",
                                                       PolygonVertexOutOfRange}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMesh, NoGeometryGivesNoMeshAndOneError) {
  testing_support::TestEngine t;
  RegisterNavComponents();
  Log::ClearCaptured();
  // The object is already active, so the surface starts inside AddComponent and the error is there
  // without a frame.
  t.engine.CreateGameObject("NavMesh")->AddComponent<NavMeshSurface>();
  EXPECT_EQ(NavMesh::Active(), nullptr);
  EXPECT_EQ(Log::Count("no navigation mesh"), 1u);
}

TEST(NavMesh, DestroyingTheSurfaceClearsTheActiveMesh) {
  Yard y;
  ASSERT_NE(NavMesh::Active(), nullptr);
  // No frame runs before the check, so the active mesh must be cleared within this call.
  DestroyImmediate(&y.surface->gameObject());
  EXPECT_EQ(NavMesh::Active(), nullptr);
}

}  // namespace
}  // namespace engine
