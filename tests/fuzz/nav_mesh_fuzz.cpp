// The navigation-mesh file reader: any bytes give a mesh or one reason, never a crash. The checksum
// of a mutated file is put right first (as a crafted file would have it), so that the mutations reach
// the mesh parameters and the tiles rather than stopping at the checksum. A mesh that is accepted
// answers queries, and what it writes out loads again and writes out the same bytes (Detour fills in
// a tile's links as it adds it, so the first writing need not be the input).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace {

// The file: "NAVMESH1", a 32-bit version, then the FNV-1a checksum of everything after it.
constexpr size_t kSumAt = 12, kBodyAt = 20;

void Reseal(std::vector<uint8_t>& bytes) {
  if (bytes.size() < kBodyAt || std::memcmp(bytes.data(), "NAVMESH1", 8) != 0) return;
  uint64_t h = 14695981039346656037ull;
  for (size_t i = kBodyAt; i < bytes.size(); ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  std::memcpy(bytes.data() + kSumAt, &h, sizeof h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  Reseal(bytes);
  std::string error;
  auto mesh = engine::NavMeshData::Deserialize(bytes, error);
  if (!mesh) {
    if (error.empty()) std::abort();
    return 0;
  }
  engine::NavMeshHit hit;
  std::vector<engine::Vec3> corners;
  for (engine::Vec3 at : {engine::Vec3{0, 0, 0}, engine::Vec3{5, 0, 5}, engine::Vec3{15, 0, 5}}) {
    mesh->SamplePosition(at, 5, engine::kAllAreas, hit);
    mesh->FindPath({1, 0, 1}, at, engine::kAllAreas, corners);
  }
  std::vector<uint8_t> written = mesh->Serialize();
  auto again = engine::NavMeshData::Deserialize(written, error);
  if (!again || again->Serialize() != written || again->polyCount() != mesh->polyCount()) std::abort();
  return 0;
}
