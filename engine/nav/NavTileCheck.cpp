// Every check a file's mesh parameters and tiles pass before Detour sees them. Detour trusts its tile
// data completely: a count that runs past the end of the tile, a vertex or neighbour index out of
// range or a bounding-volume node that jumps outside the tree are reads and writes outside the tile,
// when the tile is added and later on every query.
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "engine/nav/NavInternal.h"

namespace engine::nav_detail {

static_assert(sizeof(dtPolyRef) == 4, "the reference bit budget below is that of 32-bit references");

namespace {

// Detour's own rounding of a count to the next power of two and its log, as it splits references.
unsigned NextPow2(unsigned v) {
  v--;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return v + 1;
}
int Log2(unsigned v) {
  int bits = 0;
  while (v > 1) {
    v >>= 1;
    ++bits;
  }
  return bits;
}

// Points no further from the origin than this keep Detour's squared distances finite.
constexpr float kWorldLimit = 1e6f;
bool InWorld(const float* f, int n) {
  for (int i = 0; i < n; ++i)
    if (!(std::abs(f[i]) <= kWorldLimit)) return false;
  return true;
}

constexpr unsigned kAnyBoundaryEdge =
    DT_DETAIL_EDGE_BOUNDARY | DT_DETAIL_EDGE_BOUNDARY << 2 | DT_DETAIL_EDGE_BOUNDARY << 4;

uint64_t Align4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }

std::string Str(long long v) { return std::to_string(v); }

}  // namespace

int RefBits(int count) { return Log2(NextPow2(static_cast<unsigned>(count))); }

bool CheckMeshParams(const dtNavMeshParams& p, uint32_t tileCount, std::string& why) {
  if (!InWorld(p.orig, 3) || !(p.tileWidth > 0 && p.tileWidth <= kWorldLimit) ||
      !(p.tileHeight > 0 && p.tileHeight <= kWorldLimit)) {
    why = "its origin or tile size is not a finite place or positive size";
    return false;
  }
  if (p.maxTiles < 1 || p.maxTiles > kMaxTiles || p.maxPolys < 1 || p.maxPolys > kMaxPolys) {
    why = "it asks for room for " + Str(p.maxTiles) + " tiles of " + Str(p.maxPolys) + " polygons (at most " +
          Str(kMaxTiles) + " tiles of " + Str(kMaxPolys) + ")";
    return false;
  }
  if (RefBits(p.maxTiles) + RefBits(p.maxPolys) > kRefBits) {
    why = "its " + Str(p.maxTiles) + " tiles of " + Str(p.maxPolys) + " polygons do not fit a polygon reference";
    return false;
  }
  if (tileCount < 1 || tileCount > static_cast<uint32_t>(p.maxTiles)) {
    why = "it holds " + Str(tileCount) + " tiles for room of " + Str(p.maxTiles);
    return false;
  }
  return true;
}

bool CheckTile(const unsigned char* data, size_t size, const dtNavMeshParams& params, int x, int y, std::string& why) {
  const std::string at = "the tile at " + Str(x) + ", " + Str(y);
  auto fail = [&](const std::string& what) {
    why = at + " " + what;
    return false;
  };
  if (size < sizeof(dtMeshHeader))
    return fail("is " + Str(static_cast<long long>(size)) + " bytes, shorter than its header");
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
    return fail("is not a tile of this Detour version");
  if (h.x != x || h.y != y || h.layer != 0)
    return fail("says it is at " + Str(h.x) + ", " + Str(h.y) + " (layer " + Str(h.layer) + ")");
  // The builder lays tiles out on a grid of at most maxTiles cells starting at the origin.
  if (x < 0 || y < 0 || (static_cast<int64_t>(x) + 1) * (static_cast<int64_t>(y) + 1) > params.maxTiles)
    return fail("lies outside the grid of " + Str(params.maxTiles) + " tiles");

  // The counts, against the tile's own length in Detour's layout.
  const std::pair<const char*, int> counts[] = {{"polygons", h.polyCount},
                                                {"vertices", h.vertCount},
                                                {"links", h.maxLinkCount},
                                                {"detail meshes", h.detailMeshCount},
                                                {"detail vertices", h.detailVertCount},
                                                {"detail triangles", h.detailTriCount},
                                                {"bounding-volume nodes", h.bvNodeCount},
                                                {"off-mesh connections", h.offMeshConCount}};
  for (auto [what, c] : counts)
    if (c < 0 || static_cast<size_t>(c) > size)
      return fail("has " + Str(c) + " " + what + ", more than its " + Str(static_cast<long long>(size)) +
                  " bytes can hold");
  if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 1) return fail("has no polygon, vertex or link room");
  if (h.polyCount > params.maxPolys)
    return fail("has " + Str(h.polyCount) + " polygons, more than the mesh's " + Str(params.maxPolys));
  if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount)
    return fail("starts its off-mesh connections at polygon " + Str(h.offMeshBase) + " of " + Str(h.polyCount));
  if (h.offMeshConCount != h.polyCount - h.offMeshBase)
    return fail("has " + Str(h.offMeshConCount) + " off-mesh connections for the " + Str(h.polyCount - h.offMeshBase) +
                " polygons after its ground polygons");
  const int ground = h.offMeshBase;
  if (h.detailMeshCount != ground)
    return fail("has " + Str(h.detailMeshCount) + " detail meshes for " + Str(ground) + " ground polygons");
  const uint64_t want = Align4(sizeof(dtMeshHeader)) + Align4(12ull * h.vertCount) +
                        Align4(uint64_t{sizeof(dtPoly)} * h.polyCount) +
                        Align4(uint64_t{sizeof(dtLink)} * h.maxLinkCount) +
                        Align4(uint64_t{sizeof(dtPolyDetail)} * h.detailMeshCount) + Align4(12ull * h.detailVertCount) +
                        Align4(4ull * h.detailTriCount) + Align4(uint64_t{sizeof(dtBVNode)} * h.bvNodeCount) +
                        Align4(uint64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount);
  if (want != size)
    return fail("is " + Str(static_cast<long long>(size)) + " bytes where its counts make " +
                Str(static_cast<long long>(want)));

  // Sizes and bounds. Queries quantise positions to 16 bits inside the tile's box.
  const float* sizes[] = {&h.walkableHeight, &h.walkableRadius, &h.walkableClimb, &h.bvQuantFactor};
  for (const float* f : sizes)
    if (!(*f >= 0 && *f <= kWorldLimit)) return fail("has an agent size or quantisation that is not a finite size");
  if (!InWorld(h.bmin, 3) || !InWorld(h.bmax, 3) || !(h.bvQuantFactor > 0))
    return fail("has bounds that are not finite or lie too far out");
  for (int a = 0; a < 3; ++a)
    if (!(h.bmin[a] <= h.bmax[a]) || (h.bmax[a] - h.bmin[a]) * h.bvQuantFactor > 65535.0f)
      return fail("has bounds that are empty or too large to quantise");
  // Its square of the ground plane is the grid cell it claims.
  const float tol = 1e-3f * params.tileWidth + 1e-3f;
  const float cellMin[2] = {params.orig[0] + x * params.tileWidth, params.orig[2] + y * params.tileHeight};
  const float cellMax[2] = {cellMin[0] + params.tileWidth, cellMin[1] + params.tileHeight};
  if (std::abs(h.bmin[0] - cellMin[0]) > tol || std::abs(h.bmin[2] - cellMin[1]) > tol ||
      std::abs(h.bmax[0] - cellMax[0]) > tol || std::abs(h.bmax[2] - cellMax[1]) > tol)
    return fail("does not cover its grid cell");

  // The sections, in Detour's order (the data is dtAlloc'd, so aligned for every section's type).
  const unsigned char* d = data + Align4(sizeof(dtMeshHeader));
  auto take = [&d](uint64_t bytes) {
    const unsigned char* here = d;
    d += Align4(bytes);
    return here;
  };
  const auto* verts = reinterpret_cast<const float*>(take(12ull * h.vertCount));
  const auto* polys = reinterpret_cast<const dtPoly*>(take(uint64_t{sizeof(dtPoly)} * h.polyCount));
  take(uint64_t{sizeof(dtLink)} * h.maxLinkCount);  // Detour rebuilds the links as it adds the tile
  const auto* details = reinterpret_cast<const dtPolyDetail*>(take(uint64_t{sizeof(dtPolyDetail)} * h.detailMeshCount));
  const auto* detailVerts = reinterpret_cast<const float*>(take(12ull * h.detailVertCount));
  const unsigned char* detailTris = take(4ull * h.detailTriCount);
  const auto* nodes = reinterpret_cast<const dtBVNode*>(take(uint64_t{sizeof(dtBVNode)} * h.bvNodeCount));
  const auto* cons =
      reinterpret_cast<const dtOffMeshConnection*>(take(uint64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount));

  auto inside = [&](const float* v, int n) {
    for (int i = 0; i < n; ++i)
      for (int a = 0; a < 3; ++a)
        if (!(v[3 * i + a] >= h.bmin[a] - tol && v[3 * i + a] <= h.bmax[a] + tol)) return false;
    return true;
  };
  if (!inside(verts, h.vertCount) || !inside(detailVerts, h.detailVertCount))
    return fail("has a vertex outside its bounds");

  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[i];
    const std::string poly = "polygon " + Str(i) + " ";
    const bool offMesh = i >= ground;
    if (p.getType() != (offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
      return fail(poly + "is of the wrong kind for its place");
    if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON))
      return fail(poly + "has " + Str(p.vertCount) + " vertices");
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return fail(poly + "names vertex " + Str(p.verts[j]) + " of " + Str(h.vertCount));
      const unsigned short n = p.neis[j];
      if (offMesh || n == 0) continue;
      // A neighbour is another ground polygon of the tile (its index + 1), or a portal to one of
      // the eight tiles around.
      if ((n & DT_EXT_LINK) ? (n & ~(DT_EXT_LINK | 7)) != 0 : n > ground)
        return fail(poly + "has a neighbour " + Str(n) + " that is neither a polygon nor a side");
    }
  }

  for (int i = 0; i < ground; ++i) {
    const dtPolyDetail& m = details[i];
    if (uint64_t{m.vertBase} + m.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
        uint64_t{m.triBase} + m.triCount > static_cast<uint64_t>(h.detailTriCount))
      return fail("detail mesh " + Str(i) + " runs past the detail vertices or triangles");
    const int corners = polys[i].vertCount + m.vertCount;
    bool outline = false;
    for (unsigned t = 0; t < m.triCount; ++t) {
      const unsigned char* tri = detailTris + 4ull * (m.triBase + t);
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= corners)
          return fail("detail mesh " + Str(i) + " names corner " + Str(tri[k]) + " of " + Str(corners));
      outline |= (tri[3] & kAnyBoundaryEdge) != 0;
    }
    // Detour finds the nearest point of a polygon on the edges its detail triangles mark as the
    // outline, and has no answer (reads through a null pointer) when none is marked.
    if (!outline) return fail("detail mesh " + Str(i) + " marks no edge of its polygon's outline");
  }

  // A leaf names a ground polygon; an inner node skips forward over its subtree, never past the end.
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const int v = nodes[i].i;
    if (v >= 0 ? v >= ground : (v < -(h.bvNodeCount - i)))
      return fail("bounding-volume node " + Str(i) + " points outside the polygons or the tree");
  }

  for (int i = 0; i < h.offMeshConCount; ++i) {
    const dtOffMeshConnection& c = cons[i];
    if (c.poly != ground + i || (c.side != 0xff && c.side > 7) || !InWorld(c.pos, 6) ||
        !(c.rad >= 0 && c.rad <= kWorldLimit))
      return fail("off-mesh connection " + Str(i) + " is not its polygon's, or not a finite link");
  }
  return true;
}

}  // namespace engine::nav_detail
