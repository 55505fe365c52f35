// Recast build of a tiled mesh, one Detour tile per square of tileSize cells.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/nav/NavInternal.h"

namespace engine {

// Appends four vertices of its own, shared with no other quad, and two triangles that count from
// `base`.
void NavGeometry::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  int base = static_cast<int>(verts.size() / 3);
  for (Vec3 v : {a, b, c, d}) verts.insert(verts.end(), {v.x, v.y, v.z});
  // Recast wants triangles wound clockwise seen from above for an upward face.
  tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  // One entry per triangle keeps `areas` in step with `tris`; Build looks both up by the same
  // index.
  areas.insert(areas.end(), {0, 0});
}

// Adds six quads, 24 vertices and 12 triangles. Every face is added because the rotation decides
// which one ends up on top; the slope test in Build sorts out the rest.
void NavGeometry::AddBox(Vec3 center, Vec3 h, Quat r) {
  // Takes a corner as signs of 1 or -1, scales it by the half extents, then rotates and moves it.
  auto p = [&](float x, float y, float z) { return center + r * Vec3{x * h.x, y * h.y, z * h.z}; };
  // Each face counter-clockwise seen from outside.
  AddQuad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1));      // top
  AddQuad(p(-1, -1, 1), p(1, -1, 1), p(1, -1, -1), p(-1, -1, -1));  // bottom
  AddQuad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1));  // -z
  AddQuad(p(1, -1, 1), p(-1, -1, 1), p(-1, 1, 1), p(1, 1, 1));      // +z
  AddQuad(p(-1, -1, 1), p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1));  // -x
  AddQuad(p(1, -1, -1), p(1, -1, 1), p(1, 1, 1), p(1, 1, -1));      // +x
}

void NavGeometry::Bounds(Vec3& mn, Vec3& mx) const {
  mn = {0, 0, 0};
  mx = {0, 0, 0};
  for (size_t i = 0; i + 2 < verts.size(); i += 3) {
    Vec3 v{verts[i], verts[i + 1], verts[i + 2]};
    // Starts from the first vertex so that the origin does not slip into the box; without vertices
    // both corners stay at zero.
    if (i == 0) mn = mx = v;
    mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
    mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
  }
}

namespace {
// The FNV-1a step with the running hash passed in and out, so several arrays chain into one value
// and their order counts.
void Mix(uint64_t& h, const void* data, size_t n) {
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}
}  // namespace

uint64_t NavGeometry::Hash(const NavMeshBuildSettings& s) const {
  uint64_t h = 14695981039346656037ull;
  Mix(h, verts.data(), verts.size() * sizeof(float));
  Mix(h, tris.data(), tris.size() * sizeof(int));
  Mix(h, areas.data(), areas.size());
  // Every setting that shapes the mesh has to be mixed in, here or below; one left out could
  // change without changing the hash, and a stale file would pass as current.
  float f[] = {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope};
  Mix(h, f, sizeof f);
  Mix(h, &s.tileSize, sizeof s.tileSize);
  return h;
}

// Constructor and destructor are defined where Impl is a complete type, which unique_ptr needs to
// create and delete it.
NavMeshData::NavMeshData() : impl_(std::make_unique<Impl>()) {}
NavMeshData::~NavMeshData() = default;

namespace {

// Owns the results of the Recast stages, so each early return in BuildTile frees what exists by
// then. A stage not reached leaves null, which Recast's free functions accept.
struct RcFree {
  rcHeightfield* hf = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~RcFree() {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// One tile's Detour data, or none (nullptr, size 0) when the tile holds nothing walkable.
bool BuildTile(rcContext& ctx, const NavGeometry& g, const std::vector<unsigned char>& walkable,
               const NavMeshBuildSettings& s, const float* tileMin, const float* tileMax, int tx, int ty,
               unsigned char** outData, int* outSize, std::string& error) {
  *outData = nullptr;
  *outSize = 0;
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Metres become cells, rounded to the careful side: height and radius up, climb down. With the
  // default settings a height of 2.0 gives 8 cells, a climb of 0.5 gives 2 and a radius of 0.6
  // gives 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas are in cells: regions under 64 cells are dropped unless they touch the tile's border,
  // and those under 400 are merged into a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  // The tile is built with a margin of its neighbours' ground so that erosion and edges come out
  // alike on both sides of a seam. By default that is 1 + 3 = 4 cells, and the grid is 128 + 8 =
  // 136 wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcVcopy(cfg.bmin, tileMin);
  rcVcopy(cfg.bmax, tileMax);
  // Grows the box by the same margin in metres, on the ground plane only; Build has already padded
  // the height.
  cfg.bmin[0] -= cfg.borderSize * cfg.cs;
  cfg.bmin[2] -= cfg.borderSize * cfg.cs;
  cfg.bmax[0] += cfg.borderSize * cfg.cs;
  cfg.bmax[2] += cfg.borderSize * cfg.cs;

  RcFree rc;
  rc.hf = rcAllocHeightfield();
  if (!rc.hf || !rcCreateHeightfield(&ctx, *rc.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "could not make a height field";
    return false;
  }
  // Only the triangles that touch this tile.
  std::vector<int> tris;
  // Runs parallel to the local `tris`: one area for each triangle kept.
  std::vector<unsigned char> areas;
  for (size_t t = 0; t < g.tris.size() / 3; ++t) {
    float mn[2] = {1e30f, 1e30f}, mx[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &g.verts[static_cast<size_t>(g.tris[t * 3 + k]) * 3];
      mn[0] = std::min(mn[0], v[0]);
      mn[1] = std::min(mn[1], v[2]);
      mx[0] = std::max(mx[0], v[0]);
      mx[1] = std::max(mx[1], v[2]);
    }
    // Compares bounding rectangles on the ground plane, margin included, so a triangle near a seam
    // goes into several tiles.
    if (mx[0] < cfg.bmin[0] || mn[0] > cfg.bmax[0] || mx[1] < cfg.bmin[2] || mn[1] > cfg.bmax[2]) continue;
    tris.insert(tris.end(), {g.tris[t * 3], g.tris[t * 3 + 1], g.tris[t * 3 + 2]});
    areas.push_back(walkable[t]);
  }
  // Success with no data: Build takes this as an empty tile and goes on.
  if (tris.empty()) return true;
  // The whole vertex array is handed over because the kept triangles still use its indexes.
  int nverts = static_cast<int>(g.verts.size() / 3);
  int ntris = static_cast<int>(tris.size() / 3);
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, tris.data(), areas.data(), ntris, *rc.hf, cfg.walkableClimb)) {
    error = "could not rasterise the triangles";
    return false;
  }
  // Low obstacles must come before ledges, since this filter would undo the ledge filter's marks.
  // The last one removes spans without room for the agent to stand.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rc.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rc.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rc.hf);
  rc.chf = rcAllocCompactHeightfield();
  if (!rc.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rc.hf, *rc.chf)) {
    error = "could not compact the height field";
    return false;
  }
  // Shrinks the walkable ground by the agent's radius first, so the finished mesh is where the
  // agent's centre may be. The monotone split needs no distance field, which is why none is built.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rc.chf) ||
      !rcBuildRegionsMonotone(&ctx, *rc.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "could not build regions";
    return false;
  }
  rc.cset = rcAllocContourSet();
  if (!rc.cset || !rcBuildContours(&ctx, *rc.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *rc.cset)) {
    error = "could not build contours";
    return false;
  }
  if (rc.cset->nconts == 0) return true;
  rc.pmesh = rcAllocPolyMesh();
  if (!rc.pmesh || !rcBuildPolyMesh(&ctx, *rc.cset, cfg.maxVertsPerPoly, *rc.pmesh)) {
    error = "could not build polygons";
    return false;
  }
  rc.dmesh = rcAllocPolyMeshDetail();
  if (!rc.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *rc.pmesh, *rc.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *rc.dmesh)) {
    error = "could not build the detail mesh";
    return false;
  }
  if (rc.pmesh->npolys == 0) return true;
  // Recast's walkable mark becomes area 0; our own areas 1..15 stay; every area is one flag bit.
  for (int i = 0; i < rc.pmesh->npolys; ++i) {
    // The walkable mark must become 0 before the flag is made: it is 63, and 63 & 15 would set bit
    // 15. Area 3 gives flag 8, the bit that an area mask is tested against.
    unsigned char& a = rc.pmesh->areas[i];
    if (a == RC_WALKABLE_AREA) a = 0;
    rc.pmesh->flags[i] = static_cast<unsigned short>(1u << (a & 15));
  }
  dtNavMeshCreateParams p;
  std::memset(&p, 0, sizeof p);
  p.verts = rc.pmesh->verts;
  p.vertCount = rc.pmesh->nverts;
  p.polys = rc.pmesh->polys;
  p.polyAreas = rc.pmesh->areas;
  p.polyFlags = rc.pmesh->flags;
  p.polyCount = rc.pmesh->npolys;
  p.nvp = rc.pmesh->nvp;
  p.detailMeshes = rc.dmesh->meshes;
  p.detailVerts = rc.dmesh->verts;
  p.detailVertsCount = rc.dmesh->nverts;
  p.detailTris = rc.dmesh->tris;
  p.detailTriCount = rc.dmesh->ntris;
  // These three are in metres, unlike the cell counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  p.tileX = tx;
  p.tileY = ty;
  // The polygon mesh's bounds no longer include the margin, so they fit the tile's place in the
  // grid.
  rcVcopy(p.bmin, rc.pmesh->bmin);
  rcVcopy(p.bmax, rc.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  // On success Detour allocates *outData and the caller owns it; Build passes it on to AddTile.
  if (!dtCreateNavMeshData(&p, outData, outSize)) {
    error = "could not make the tile data";
    return false;
  }
  return true;
}

// The smallest number of bits whose power of two is at least v: 1 gives 0, 5 gives 3, 16 gives 4.
int NextPow2Bits(int v) {
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

// The grid the build lays over the geometry, the mesh parameters it gives, and the walkable area of
// every triangle: what a build and a check of a file against the scene share.
struct Plan {
  Vec3 mn, mx;
  int width = 0, height = 0;  // tiles
  dtNavMeshParams params{};
  std::vector<unsigned char> walkable;

  void TileBox(int x, int y, float* tmin, float* tmax) const {
    const float w = params.tileWidth;
    tmin[0] = mn.x + x * w;
    tmin[1] = mn.y - 1;
    tmin[2] = mn.z + y * w;
    tmax[0] = mn.x + (x + 1) * w;
    tmax[1] = mx.y + 1;
    tmax[2] = mn.z + (y + 1) * w;
  }
};

bool MakePlan(const NavGeometry& g, const NavMeshBuildSettings& s, Plan& plan, std::string& error) {
  if (g.tris.empty() || g.verts.empty()) {
    error = "no walkable geometry";
    return false;
  }
  if (!(s.cellSize > 0.05f) || !(s.cellHeight > 0.01f) || s.tileSize < 16 || s.tileSize > 1024) {
    error = "bad build settings (cell size, cell height or tile size)";
    return false;
  }
  for (int i : g.tris)
    if (i < 0 || static_cast<size_t>(i) >= g.verts.size() / 3) {
      error = "a triangle names a vertex that does not exist";
      return false;
    }
  g.Bounds(plan.mn, plan.mx);
  const Vec3 mn = plan.mn, mx = plan.mx;
  float tileWorld = s.tileSize * s.cellSize;
  int tw = std::max(1, static_cast<int>(std::ceil((mx.x - mn.x) / tileWorld)));
  int th = std::max(1, static_cast<int>(std::ceil((mx.z - mn.z) / tileWorld)));
  int tileBits = std::min(NextPow2Bits(tw * th), 14);
  if (tw * th > (1 << tileBits)) {
    error = "the area needs too many tiles; raise the cell or tile size";
    return false;
  }
  plan.width = tw;
  plan.height = th;
  dtNavMeshParams& params = plan.params;
  std::memset(&params, 0, sizeof params);
  params.orig[0] = mn.x;
  params.orig[1] = mn.y;
  params.orig[2] = mn.z;
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);

  std::vector<unsigned char>& walkable = plan.walkable;
  walkable.assign(g.tris.size() / 3, 0);
  rcContext ctx(false);
  rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, g.verts.data(), static_cast<int>(g.verts.size() / 3), g.tris.data(),
                          static_cast<int>(walkable.size()), walkable.data());
  // Our own areas 1..15 keep their number where Recast found the triangle walkable.
  for (size_t t = 0; t < walkable.size(); ++t)
    if (walkable[t] == RC_WALKABLE_AREA && t < g.areas.size() && g.areas[t] > 0 && g.areas[t] < 16)
      walkable[t] = g.areas[t];
  return true;
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavGeometry& g, const NavMeshBuildSettings& s, std::string& error) {
  Plan plan;
  if (!MakePlan(g, s, plan, error)) return nullptr;
  std::unique_ptr<NavMeshData> out(new NavMeshData());
  out->geometryHash_ = g.Hash(s);
  if (!out->impl_->InitMesh(plan.params)) {
    error = "could not set up the mesh";
    return nullptr;
  }
  rcContext ctx(false);
  int tiles = 0;
  for (int y = 0; y < plan.height; ++y)
    for (int x = 0; x < plan.width; ++x) {
      float tmin[3], tmax[3];
      plan.TileBox(x, y, tmin, tmax);
      unsigned char* data = nullptr;
      int size = 0;
      if (!BuildTile(ctx, g, plan.walkable, s, tmin, tmax, x, y, &data, &size, error)) return nullptr;
      if (!data) continue;
      if (!out->impl_->AddTile(data, size)) {
        error = "could not add a tile";
        return nullptr;
      }
      ++tiles;
    }
  if (tiles == 0) {
    error = "no walkable polygon in the geometry";
    return nullptr;
  }
  if (!out->impl_->InitQuery()) {
    error = "could not set up the mesh query";
    return nullptr;
  }
  return out;
}

bool NavMeshData::MatchesBuildOf(const NavGeometry& g, const NavMeshBuildSettings& s, std::string& why) const {
  Plan plan;
  if (!MakePlan(g, s, plan, why)) return false;
  const dtNavMeshParams& have = *impl_->mesh->getParams();
  const dtNavMeshParams& want = plan.params;
  if (have.orig[0] != want.orig[0] || have.orig[1] != want.orig[1] || have.orig[2] != want.orig[2] ||
      have.tileWidth != want.tileWidth || have.tileHeight != want.tileHeight || have.maxTiles != want.maxTiles ||
      have.maxPolys != want.maxPolys) {
    why = "it is laid out on another grid than the scene's";
    return false;
  }
  std::vector<char> present(static_cast<size_t>(plan.width) * plan.height, 0);
  const dtNavMesh* m = impl_->mesh;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t || !t->header) continue;
    const int x = t->header->x, y = t->header->y;
    if (x >= plan.width || y >= plan.height) {
      why = "it has a tile at " + std::to_string(x) + ", " + std::to_string(y) + ", outside the scene's " +
            std::to_string(plan.width) + " by " + std::to_string(plan.height) + " tiles";
      return false;
    }
    present[static_cast<size_t>(y) * plan.width + x] = 1;
  }
  // The cells the file leaves empty are built: the scene must leave them empty too.
  rcContext ctx(false);
  for (int y = 0; y < plan.height; ++y)
    for (int x = 0; x < plan.width; ++x) {
      if (present[static_cast<size_t>(y) * plan.width + x]) continue;
      float tmin[3], tmax[3];
      plan.TileBox(x, y, tmin, tmax);
      unsigned char* data = nullptr;
      int size = 0;
      if (!BuildTile(ctx, g, plan.walkable, s, tmin, tmax, x, y, &data, &size, why)) return false;
      if (data) {
        dtFree(data);
        why = "it lacks the scene's tile at " + std::to_string(x) + ", " + std::to_string(y);
        return false;
      }
    }
  return true;
}

}  // namespace engine
