#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>

#include <cmath>
#include <cstring>

#include "engine/nav/NavInternal.h"

namespace engine {

using nav_detail::FilterFor;
using nav_detail::FromDt;
using nav_detail::ToDt;

namespace {

constexpr char kMagic[8] = {'N', 'A', 'V', 'M', 'E', 'S', 'H', '1'};
constexpr uint32_t kVersion = 1;

// FNV-1a with 64 bits: xor first, then multiply, wrapping at 2^64. An empty input gives the start
// value.
uint64_t Fnv(const uint8_t* p, size_t n) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Appends the value's raw memory, so T must be plain data, and the file follows the byte order and
// struct layout of the machine that wrote it.
template <typename T>
void Put(std::vector<uint8_t>& out, const T& v) {
  auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}

struct Reader {
  const std::vector<uint8_t>& b;
  size_t at = 0;
  template <typename T>
  bool Get(T& v) {
    // `at` never passes the end of the buffer, so the subtraction cannot wrap. A failed read
    // leaves v and `at` as they were.
    if (b.size() - at < sizeof(T)) return false;
    std::memcpy(&v, b.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
};

const NavMeshData* gActive = nullptr;
// An agent's stored generation starts at 0, so it differs from this one until the agent is first
// placed.
uint64_t gGeneration = 1;

}  // namespace

int NavMeshData::tileCount() const {
  const dtNavMesh* m = impl_->mesh;
  int n = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    // The same test as in Serialize's loop, which writes this count ahead of the tiles; if the two
    // differed, Deserialize would expect the wrong number.
    if (t && t->header && t->dataSize > 0) ++n;
  }
  return n;
}

int NavMeshData::polyCount() const {
  const dtNavMesh* m = impl_->mesh;
  int n = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (t && t->header) n += t->header->polyCount;
  }
  return n;
}

// Layout: magic, version, checksum of what follows, geometry hash, mesh parameters, tile count,
// then per tile its grid place, size and Detour data.
std::vector<uint8_t> NavMeshData::Serialize() const {
  // Built apart from the header because the checksum, which is written before it, covers all of
  // it.
  std::vector<uint8_t> body;
  Put(body, geometryHash_);
  const dtNavMeshParams* p = impl_->mesh->getParams();
  Put(body, *p);
  const dtNavMesh* m = impl_->mesh;
  uint32_t count = static_cast<uint32_t>(tileCount());
  Put(body, count);
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t || !t->header || t->dataSize <= 0) continue;
    Put(body, static_cast<int32_t>(t->header->x));
    Put(body, static_cast<int32_t>(t->header->y));
    Put(body, static_cast<int32_t>(t->dataSize));
    body.insert(body.end(), t->data, t->data + t->dataSize);
  }
  std::vector<uint8_t> out(kMagic, kMagic + 8);
  Put(out, kVersion);
  Put(out, Fnv(body.data(), body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::unique_ptr<NavMeshData> NavMeshData::Deserialize(const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.size() < 20 || std::memcmp(bytes.data(), kMagic, 8) != 0) {
    error = "not a navigation mesh file";
    return nullptr;
  }
  Reader r{bytes, 8};
  uint32_t version = 0;
  uint64_t sum = 0;
  r.Get(version);
  r.Get(sum);
  if (version != kVersion) {
    error = "navigation mesh file of version " + std::to_string(version) + ", expected " + std::to_string(kVersion);
    return nullptr;
  }
  if (Fnv(bytes.data() + r.at, bytes.size() - r.at) != sum) {
    error = "the navigation mesh file is damaged (checksum mismatch)";
    return nullptr;
  }
  std::unique_ptr<NavMeshData> out(new NavMeshData());
  dtNavMeshParams params;
  uint32_t count = 0;
  if (!r.Get(out->geometryHash_) || !r.Get(params) || !r.Get(count)) {
    error = "the navigation mesh file is truncated or its header is wrong";
    return nullptr;
  }
  std::string why;
  if (!nav_detail::CheckMeshParams(params, count, why)) {
    error = "the navigation mesh file's parameters are refused: " + why;
    return nullptr;
  }
  if (!out->impl_->InitMesh(params)) {
    error = "the navigation mesh file's parameters are refused";
    return nullptr;
  }
  for (uint32_t i = 0; i < count; ++i) {
    int32_t x = 0, y = 0, size = 0;
    if (!r.Get(x) || !r.Get(y) || !r.Get(size) || size <= 0 || bytes.size() - r.at < static_cast<size_t>(size)) {
      error = "the navigation mesh file is truncated";
      return nullptr;
    }
    // Checked in the copy Detour will own: dtAlloc's memory is aligned as Detour reads it.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) {
      error = "no memory for a tile of the navigation mesh file";
      return nullptr;
    }
    std::memcpy(data, bytes.data() + r.at, size);
    r.at += size;
    if (!nav_detail::CheckTile(data, static_cast<size_t>(size), params, x, y, why)) {
      dtFree(data);
      error = "a tile of the navigation mesh file is refused: " + why;
      return nullptr;
    }
    if (!out->impl_->AddTile(data, size)) {
      error = "a tile of the navigation mesh file is refused (another tile at " + std::to_string(x) + ", " +
              std::to_string(y) + ")";
      return nullptr;
    }
  }
  if (r.at != bytes.size()) {
    error = "the navigation mesh file has bytes after its last tile";
    return nullptr;
  }
  if (!out->impl_->InitQuery()) {
    error = "could not set up the mesh query";
    return nullptr;
  }
  return out;
}

bool NavMeshData::SamplePosition(Vec3 source, float maxDistance, int areaMask, NavMeshHit& hit) const {
  hit = {};
  hit.position = source;
  // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative distances.
  if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.z) || !(maxDistance > 0))
    return false;
  dtQueryFilter filter;
  FilterFor(areaMask, filter);
  float c[3], ext[3] = {maxDistance, maxDistance, maxDistance}, nearest[3];
  ToDt(source, c);
  dtPolyRef ref = 0;
  if (dtStatusFailed(impl_->query->findNearestPoly(c, ext, &filter, &ref, nearest)) || !ref) return false;
  Vec3 p = FromDt(nearest);
  float d = Vec3::Distance(p, source);
  // The search box reaches farther at its corners than maxDistance: with 2, a point 1.5 off on
  // each axis is inside the box but about 2.6 away.
  if (d > maxDistance) return false;
  unsigned short flags = 0;
  impl_->mesh->getPolyFlags(ref, &flags);
  hit.position = p;
  hit.distance = d;
  hit.mask = flags;
  hit.hit = true;
  return true;
}

bool NavMeshData::FindPath(Vec3 from, Vec3 to, int areaMask, std::vector<Vec3>& corners, bool* complete) const {
  corners.clear();
  if (complete) *complete = false;
  dtQueryFilter filter;
  FilterFor(areaMask, filter);
  float ext[3] = {2, 4, 2}, a[3], b[3], sa[3], sb[3];
  ToDt(from, a);
  ToDt(to, b);
  dtPolyRef ra = 0, rb = 0;
  dtNavMeshQuery* q = impl_->query;
  if (dtStatusFailed(q->findNearestPoly(a, ext, &filter, &ra, sa)) || !ra) return false;
  if (dtStatusFailed(q->findNearestPoly(b, ext, &filter, &rb, sb)) || !rb) return false;
  static thread_local std::vector<dtPolyRef> path(4096);
  int n = 0;
  dtStatus st = q->findPath(ra, rb, sa, sb, &filter, path.data(), &n, static_cast<int>(path.size()));
  if (dtStatusFailed(st) || n == 0) return false;
  float end[3];
  dtVcopy(end, sb);
  // The last polygon shows whether the target was reached. If not, the end moves to the point of
  // that polygon nearest the target, so the corner search ends inside the path that was found.
  bool whole = path[n - 1] == rb && !dtStatusDetail(st, DT_PARTIAL_RESULT);
  if (!whole) q->closestPointOnPoly(path[n - 1], sb, end, nullptr);
  static thread_local std::vector<float> pts(3 * 4096);
  int m = 0;
  if (dtStatusFailed(q->findStraightPath(sa, end, path.data(), n, pts.data(), nullptr, nullptr, &m, 4096)) || m == 0)
    return false;
  for (int i = 0; i < m; ++i) corners.push_back(FromDt(&pts[i * 3]));
  if (complete) *complete = whole;
  return true;
}

const NavMeshData* NavMesh::Active() { return gActive; }
uint64_t NavMesh::generation() { return gGeneration; }
void NavMesh::SetActive(const NavMeshData* data) {
  // Setting the same mesh again must not raise the generation, or agents would be placed and
  // planned anew for nothing.
  if (gActive == data) return;
  gActive = data;
  ++gGeneration;
}

bool NavMesh::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
  if (!gActive) {
    hit = {};
    hit.position = source;
    return false;
  }
  return gActive->SamplePosition(source, maxDistance, areaMask, hit);
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask, std::vector<Vec3>& corners) {
  corners.clear();
  // FindPath's `complete` is not asked for, so true also covers a path that stops short of `to`.
  return gActive && gActive->FindPath(from, to, areaMask, corners);
}

}  // namespace engine
