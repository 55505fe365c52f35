// The navigation-mesh file reader: any bytes give a mesh or one reason, never a crash; a mesh that is
// accepted writes itself out as the same bytes and answers a query.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  auto mesh = engine::NavMeshData::Deserialize(bytes, error);
  if (!mesh) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (mesh->Serialize() != bytes) std::abort();
  engine::NavMeshHit hit;
  mesh->SamplePosition({0, 0, 0}, 5, engine::kAllAreas, hit);
  return 0;
}
