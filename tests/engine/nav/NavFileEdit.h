// A navigation-mesh file taken apart, edited through Detour's own tile structures, and put together
// again with its checksum right: how a crafted file looks to the reader.
#pragma once
#include <DetourNavMesh.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace nav_fixture {

struct NavFile {
  struct Tile {
    int32_t x = 0, y = 0;
    std::vector<uint8_t> data;
  };
  uint32_t version = 0;
  uint64_t geometryHash = 0;
  dtNavMeshParams params{};
  uint32_t count = 0;  // what the file says; Bytes() writes it as it is
  std::vector<Tile> tiles;

  static NavFile Parse(const std::vector<uint8_t>& b) {
    NavFile f;
    size_t at = 8;
    auto get = [&](auto& v) {
      std::memcpy(&v, b.data() + at, sizeof v);
      at += sizeof v;
    };
    uint64_t sum = 0;
    get(f.version);
    get(sum);
    get(f.geometryHash);
    get(f.params);
    get(f.count);
    for (uint32_t i = 0; i < f.count; ++i) {
      Tile t;
      int32_t size = 0;
      get(t.x);
      get(t.y);
      get(size);
      t.data.assign(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + size));
      at += static_cast<size_t>(size);
      f.tiles.push_back(std::move(t));
    }
    return f;
  }

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> body;
    auto put = [&](const auto& v) {
      auto* p = reinterpret_cast<const uint8_t*>(&v);
      body.insert(body.end(), p, p + sizeof v);
    };
    put(geometryHash);
    put(params);
    put(count);
    for (const Tile& t : tiles) {
      put(t.x);
      put(t.y);
      put(static_cast<int32_t>(t.data.size()));
      body.insert(body.end(), t.data.begin(), t.data.end());
    }
    uint64_t h = 14695981039346656037ull;
    for (uint8_t c : body) {
      h ^= c;
      h *= 1099511628211ull;
    }
    std::vector<uint8_t> out{'N', 'A', 'V', 'M', 'E', 'S', 'H', '1'};
    auto* v = reinterpret_cast<const uint8_t*>(&version);
    out.insert(out.end(), v, v + sizeof version);
    auto* s = reinterpret_cast<const uint8_t*>(&h);
    out.insert(out.end(), s, s + sizeof h);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

  // Tile i's parts where Detour finds them (each section 4-byte aligned after the header).
  dtMeshHeader& header(size_t i) { return *reinterpret_cast<dtMeshHeader*>(tiles[i].data.data()); }
  enum Section { kVerts, kPolys, kLinks, kDetailMeshes, kDetailVerts, kDetailTris, kBvNodes, kOffMeshCons };
  template <typename T>
  T* section(size_t i, Section s) {
    const dtMeshHeader& h = header(i);
    const size_t sizes[] = {12u * h.vertCount,
                            sizeof(dtPoly) * h.polyCount,
                            sizeof(dtLink) * h.maxLinkCount,
                            sizeof(dtPolyDetail) * h.detailMeshCount,
                            12u * h.detailVertCount,
                            4u * h.detailTriCount,
                            sizeof(dtBVNode) * h.bvNodeCount,
                            sizeof(dtOffMeshConnection) * h.offMeshConCount};
    size_t at = (sizeof(dtMeshHeader) + 3) & ~size_t{3};
    for (int k = 0; k < s; ++k) at += (sizes[k] + 3) & ~size_t{3};
    return reinterpret_cast<T*>(tiles[i].data.data() + at);
  }
  dtPoly* polys(size_t i) { return section<dtPoly>(i, kPolys); }
  float* verts(size_t i) { return section<float>(i, kVerts); }
  dtPolyDetail* details(size_t i) { return section<dtPolyDetail>(i, kDetailMeshes); }
  uint8_t* detailTris(size_t i) { return section<uint8_t>(i, kDetailTris); }
  dtBVNode* bvNodes(size_t i) { return section<dtBVNode>(i, kBvNodes); }
};

}  // namespace nav_fixture
