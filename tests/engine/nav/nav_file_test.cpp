// Crafted navigation-mesh files (checksum right, contents wrong): each is refused with its reason
// before Detour sees a tile, and the inputs that once crashed the game stay refused.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "NavFileEdit.h"
#include "NavFixture.h"
#include "engine/nav/NavMesh.h"

namespace engine {
namespace {

using nav_fixture::NavFile;
using nav_fixture::Yard;

std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TileCase {
  const char* name;
  std::function<void(NavFile&)> edit;  // on the yard's file; tile 0 has several polygons
  const char* reason;
};

class NavCraftedFile : public ::testing::TestWithParam<TileCase> {};

TEST_P(NavCraftedFile, IsRefusedWithItsReason) {
  std::vector<uint8_t> baked;
  {
    Yard y;
    baked = y.surface->data()->Serialize();
  }
  NavFile f = NavFile::Parse(baked);
  ASSERT_GE(f.header(0).polyCount, 2);
  ASSERT_GE(f.header(0).bvNodeCount, 3);
  GetParam().edit(f);
  std::string error;
  EXPECT_EQ(NavMeshData::Deserialize(f.Bytes(), error), nullptr);
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavCraftedFile,
    ::testing::Values(
        // The mesh's parameters.
        TileCase{"RoomForTwoPow30Tiles", [](NavFile& f) { f.params.maxTiles = 1 << 30; }, "room for 1073741824 tiles"},
        TileCase{"TileAndPolygonBitsOverflowAReference", [](NavFile& f) { f.params.maxPolys = 1 << 20; },
                 "do not fit a polygon reference"},
        TileCase{"TileWidthNotANumber", [](NavFile& f) { f.params.tileWidth = NAN; }, "tile size"},
        TileCase{"NoTiles",
                 [](NavFile& f) {
                   f.tiles.clear();
                   f.count = 0;
                 },
                 "holds 0 tiles"},
        TileCase{"TwoTilesInOneCell", [](NavFile& f) { f.tiles[1] = f.tiles[0]; }, "another tile at 0, 0"},
        // A tile's header and counts against its length.
        TileCase{"TileShorterThanItsHeader", [](NavFile& f) { f.tiles[0].data.resize(99); }, "shorter than its header"},
        TileCase{"OtherDetourVersion", [](NavFile& f) { f.header(0).version = DT_NAVMESH_VERSION - 1; },
                 "Detour version"},
        TileCase{"PlaceDiffersFromItsRecord", [](NavFile& f) { f.tiles[0].x = 1; }, "at 1, 0 says it is at 0, 0"},
        TileCase{"SecondLayer", [](NavFile& f) { f.header(0).layer = 1; }, "(layer 1)"},
        TileCase{"OutsideTheGrid",
                 [](NavFile& f) {
                   f.tiles[0].x = 100;
                   f.header(0).x = 100;
                 },
                 "outside the grid of 16 tiles"},
        TileCase{"LinkCountPastTheTile", [](NavFile& f) { f.header(0).maxLinkCount += 1; }, "where its counts make"},
        TileCase{"NegativeVertexCount", [](NavFile& f) { f.header(0).vertCount = -1; }, "-1 vertices"},
        TileCase{"OffMeshCountPastTheTile", [](NavFile& f) { f.header(0).offMeshConCount = 5; },
                 "5 off-mesh connections"},
        TileCase{"OffMeshBaseNegative", [](NavFile& f) { f.header(0).offMeshBase = INT_MIN + 1; },
                 "starts its off-mesh"},
        TileCase{"MorePolygonsThanTheMeshAllows", [](NavFile& f) { f.params.maxPolys = 1; }, "more than the mesh's 1"},
        TileCase{"DetailMeshPerPolygonMissing", [](NavFile& f) { f.header(0).detailMeshCount -= 1; },
                 "detail meshes for"},
        // Bounds.
        TileCase{"BoundsNotOverItsCell", [](NavFile& f) { f.header(0).bmin[0] -= 5; }, "does not cover its grid cell"},
        TileCase{"BoundsNotANumber", [](NavFile& f) { f.header(0).bmax[1] = NAN; }, "not finite"},
        TileCase{"QuantisationPastSixteenBits", [](NavFile& f) { f.header(0).bvQuantFactor = 1e6f; }, "quantise"},
        TileCase{"VertexNotANumber", [](NavFile& f) { f.verts(0)[1] = NAN; }, "vertex outside its bounds"},
        TileCase{"VertexFarOutsideTheTile", [](NavFile& f) { f.verts(0)[0] += 1000; }, "vertex outside its bounds"},
        // Polygons.
        TileCase{"PolygonVertexOutOfRange",
                 [](NavFile& f) { f.polys(0)[1].verts[0] = static_cast<unsigned short>(f.header(0).vertCount); },
                 "polygon 1 names vertex"},
        TileCase{"PolygonOfSevenVertices", [](NavFile& f) { f.polys(0)[0].vertCount = 7; }, "has 7 vertices"},
        TileCase{"NeighbourPastThePolygons",
                 [](NavFile& f) { f.polys(0)[0].neis[0] = static_cast<unsigned short>(f.header(0).polyCount + 1); },
                 "neighbour"},
        TileCase{"PortalToNoSide", [](NavFile& f) { f.polys(0)[0].neis[0] = DT_EXT_LINK | 8; }, "neighbour"},
        TileCase{"GroundPolygonMarkedOffMesh",
                 [](NavFile& f) { f.polys(0)[0].setType(DT_POLYTYPE_OFFMESH_CONNECTION); }, "wrong kind"},
        // Detail meshes.
        TileCase{"DetailTrianglesPastTheEnd",
                 [](NavFile& f) { f.details(0)[0].triBase = static_cast<unsigned>(f.header(0).detailTriCount); },
                 "runs past"},
        TileCase{"DetailCornerOutOfRange", [](NavFile& f) { f.detailTris(0)[0] = 200; }, "names corner 200"},
        TileCase{"DetailMeshWithoutItsOutline",
                 [](NavFile& f) {
                   const dtPolyDetail& d = f.details(0)[0];
                   for (unsigned t = 0; t < d.triCount; ++t) f.detailTris(0)[4 * (d.triBase + t) + 3] = 0;
                 },
                 "marks no edge"},
        // Bounding-volume tree.
        TileCase{"LeafPastThePolygons",  // the last node is always a leaf
                 [](NavFile& f) { f.bvNodes(0)[f.header(0).bvNodeCount - 1].i = f.header(0).polyCount; },
                 "bounding-volume node"},
        TileCase{"SkipPastTheTree", [](NavFile& f) { f.bvNodes(0)[0].i = -(f.header(0).bvNodeCount + 1); },
                 "bounding-volume node 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The inputs that crashed the game before tiles were checked, made by make_inputs.py beside them
// (each one change away from the good mesh in the seeds).
TEST(NavMesh, TheInputsThatOnceCrashedAreEachRefusedWithAReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"link_count_past_the_tile.nav", "100000 links, more than its 288 bytes can hold"},
      {"off_mesh_count_past_the_tile.nav", "1000 off-mesh connections, more than its 288 bytes"},
      {"tile_of_99_bytes.nav", "99 bytes, shorter than its header"},
      {"room_for_2_pow_30_tiles.nav", "room for 1073741824 tiles"},
      {"file_of_62_bytes.nav", "room for 2147483647 tiles"},
  };
  std::set<std::string> listed;
  for (auto [name, reason] : cases) {
    SCOPED_TRACE(name);
    listed.insert(name);
    std::vector<uint8_t> bytes = ReadFile(std::filesystem::path(NAV_REGRESSIONS) / name);
    ASSERT_FALSE(bytes.empty());
    std::string error;
    EXPECT_EQ(NavMeshData::Deserialize(bytes, error), nullptr);
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
  for (const auto& e : std::filesystem::directory_iterator(NAV_REGRESSIONS))
    if (e.path().extension() == ".nav") {
      EXPECT_TRUE(listed.count(e.path().filename().string())) << e.path();
    }
}

TEST(NavMesh, TheGoodMeshTheyComeFromLoadsAndJoinsItsTwoTiles) {
  std::string error;
  auto mesh = NavMeshData::Deserialize(ReadFile(std::filesystem::path(NAV_SEEDS) / "two_tiles.nav"), error);
  ASSERT_TRUE(mesh) << error;
  EXPECT_EQ(mesh->tileCount(), 2);
  NavMeshHit hit;
  EXPECT_TRUE(mesh->SamplePosition({5, 1, 5}, 2, kAllAreas, hit));
  EXPECT_NEAR(hit.position.y, 0, 1e-4f);
  std::vector<Vec3> corners;
  bool complete = false;
  ASSERT_TRUE(mesh->FindPath({5, 0, 5}, {15, 0, 5}, kAllAreas, corners, &complete));
  EXPECT_TRUE(complete);  // through the portal between the tiles
  EXPECT_NEAR(corners.back().x, 15, 1e-3f);
}

}  // namespace
}  // namespace engine
