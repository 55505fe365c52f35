// What the nav module's own files share about Detour; not part of the module's interface.
#pragma once
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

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
  // A fresh, empty mesh of these parameters; false when Detour refuses them.
  bool InitMesh(const dtNavMeshParams& params) {
    mesh = dtAllocNavMesh();
    return mesh && !dtStatusFailed(mesh->init(&params));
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
