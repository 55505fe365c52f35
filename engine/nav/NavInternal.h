// What the nav module's own files share about Detour; not part of the module's interface.
#pragma once
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <string>

#include "engine/nav/NavMesh.h"

namespace engine {

struct NavMeshData::Impl {
  // Nodes of the agents' local query: the corridor's re-optimisation searches 32 polygons at most,
  // each adding a node per link, far fewer than this.
  static constexpr int kLocalNodes = 2048;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtNavMeshQuery* localQuery = nullptr;  // made on first use
  ~Impl() {
    dtFreeNavMeshQuery(localQuery);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
  // A fresh, empty mesh of these parameters; false (and no mesh) when Detour refuses them. An init
  // that runs out of memory part way leaves the mesh counting tiles it has no room for, which its
  // destructor would walk, so it is first set up again with room for none; that always leaves it
  // safe to free.
  bool InitMesh(const dtNavMeshParams& params) {
    mesh = dtAllocNavMesh();
    if (!mesh) return false;
    dtStatus status = mesh->init(&params);
    if (!dtStatusFailed(status)) return true;
    if (dtStatusDetail(status, DT_OUT_OF_MEMORY)) {
      dtNavMeshParams none{};
      mesh->init(&none);
    }
    dtFreeNavMesh(mesh);
    mesh = nullptr;
    return false;
  }
  // Hands a tile (allocated with dtAlloc) to the mesh, which frees it from then on; on refusal it is
  // freed here and the answer is false.
  bool AddTile(unsigned char* data, int size) {
    if (!dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) return true;
    dtFree(data);
    return false;
  }
  // The query over the finished mesh; false when it cannot be set up.
  bool InitQuery() {
    query = dtAllocNavMeshQuery();
    return query && !dtStatusFailed(query->init(mesh, 65535));
  }
  // The query for the agents' short searches around where they stand. Every search first clears its
  // node pool's hash, which for the main query is 32 KB: more work than such a search itself. Falls
  // back on the main query when Detour refuses it.
  dtNavMeshQuery* LocalQuery() {
    if (!localQuery) {
      localQuery = dtAllocNavMeshQuery();
      if (localQuery && dtStatusFailed(localQuery->init(mesh, kLocalNodes))) {
        dtFreeNavMeshQuery(localQuery);
        localQuery = nullptr;
      }
    }
    return localQuery ? localQuery : query;
  }
};

namespace nav_detail {
// The most tiles a mesh may have room for (what the builder can make), and the most polygons a
// tile may have: tile and polygon indexes share the 22 bits of a 32-bit reference that Detour's
// salt leaves.
constexpr int kMaxTiles = 1 << 14;
constexpr int kRefBits = 22;
constexpr int kMaxPolys = 1 << kRefBits;
// Bits of a reference that `count` tiles or polygons take, as Detour counts them.
int RefBits(int count);
// What a file's mesh parameters and each of its tiles must pass before Detour sees them; false with
// the reason in `why`. The tile is the data as Detour will own it (dtAlloc'd, so aligned), `x`, `y`
// the grid place the file gives it.
bool CheckMeshParams(const dtNavMeshParams& params, uint32_t tileCount, std::string& why);
bool CheckTile(const unsigned char* data, size_t size, const dtNavMeshParams& params, int x, int y, std::string& why);
inline void ToDt(Vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vec3 FromDt(const float* f) { return {f[0], f[1], f[2]}; }
inline void FilterFor(int areaMask, dtQueryFilter& filter) {
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
}
}  // namespace nav_detail

}  // namespace engine
