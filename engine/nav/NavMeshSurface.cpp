#include "engine/nav/NavMeshSurface.h"

#include <algorithm>

#include "engine/core/AssetPath.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshArea.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
  t.Field("file", &NavMeshSurface::file)
      .Field("layerMask", &NavMeshSurface::layerMask)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
      .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
      .Field("tileSize", &NavMeshSurface::tileSize);
}

// Copies the settings only. data_ and source_ stay empty, so a copy does not share the original's
// mesh and gets its own in Awake.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& o)
    : Component(o), file(o.file), layerMask(o.layerMask), cellSize(o.cellSize), cellHeight(o.cellHeight),
      agentHeight(o.agentHeight), agentRadius(o.agentRadius), agentMaxClimb(o.agentMaxClimb),
      agentMaxSlope(o.agentMaxSlope), tileSize(o.tileSize) {}

// The values are positional, so their order has to match NavMeshBuildSettings. They also go into
// the hash Awake compares, which ties a baked file to the settings as well as to the geometry.
NavMeshBuildSettings NavMeshSurface::settings() const {
  return {cellSize, cellHeight, agentHeight, agentRadius, agentMaxClimb, agentMaxSlope, tileSize};
}

bool NavMeshSurface::IsSafeFileName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

namespace {

// activeSelf covers one object only, so the walk goes up to the root: a single inactive ancestor
// rules the object out.
bool ActiveChain(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

}  // namespace

NavGeometry NavMeshSurface::CollectSceneGeometry(int layerMask) {
  NavGeometry g;
  Engine::Current().ForEachObject(
      [&](GameObject& o) {
        // Bit number layer of the mask decides: layer 3 passes with mask 8, since 8 >> 3 is 1. The
        // default mask of -1 has all bits set and admits every layer.
        if (!ActiveChain(o) || !((layerMask >> (o.layer & 31)) & 1)) return;
        for (Collider* c : o.GetComponents<Collider>()) {
          if (!c->enabled() || c->isTrigger || c->attachedRigidbody()) continue;
          const size_t firstTriangle = g.areas.size();
          Transform& t = o.transform();
          Vec3 s = t.lossyScale();
          Vec3 center = t.TransformPoint(c->center);
          Quat r = t.rotation();
          if (auto* b = dynamic_cast<BoxCollider*>(c)) {
            g.AddBox(center, Vec3::Scale(b->size, s) * 0.5f, r);
          } else if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
            // A sphere goes in as its enclosing box, sized by the largest absolute scale: radius
            // 0.5 under scale (1, 2, -3) gives half extents of 1.5.
            float rad = sp->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            g.AddBox(center, {rad, rad, rad}, r);
          } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
            float rad = cap->radius * std::max(std::abs(s.x), std::abs(s.z));
            // Never shorter than the scaled radius: radius 0.5 and height 2 under scale (1, 0.25,
            // 1) would give 0.25, so half becomes 0.5.
            float half = std::max(cap->height * 0.5f * std::abs(s.y), rad);
            g.AddBox(center, {rad, half, rad}, r);
          } else if (auto* hf = dynamic_cast<HeightFieldCollider*>(c)) {
            int n = hf->resolution;
            if (n < 2 || static_cast<int>(hf->heights.size()) != n * n) continue;
            // n samples span n - 1 cells: size.x of 10 with 3 samples gives dx = 5. size.y is the
            // extent along z.
            float dx = hf->size.x / (n - 1), dz = hf->size.y / (n - 1);
            auto at = [&](int x, int z) {
              return t.TransformPoint({x * dx, hf->heights[z * n + x] * hf->maxHeight, z * dz});
            };
            for (int z = 0; z + 1 < n; ++z)
              for (int x = 0; x + 1 < n; ++x) g.AddQuad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
          }
          const unsigned char area = NavMeshArea::AreaOf(o);
          // Relabels only the entries this collider added, from firstTriangle on; area 0 leaves
          // them as AddBox and AddQuad set them.
          if (area) std::fill(g.areas.begin() + static_cast<std::ptrdiff_t>(firstTriangle), g.areas.end(), area);
        }
      },
      true);
  return g;
}

bool NavMeshSurface::BuildNow() {
  NavGeometry g = CollectSceneGeometry(layerMask);
  std::string error;
  auto built = NavMeshData::Build(g, settings(), error);
  if (!built) {
    Log::Error("NavMeshSurface on '{}': no navigation mesh: {}", gameObject().name, error);
    data_.reset();
    source_.clear();
    NavMesh::SetActive(nullptr);
    return false;
  }
  data_ = std::move(built);
  source_ = "scene";
  NavMesh::SetActive(data_.get());
  return true;
}

void NavMeshSurface::Awake() {
  if (file.empty()) {
    BuildNow();
    return;
  }
  std::string why;
  if (!IsSafeFileName(file)) {
    why = "its name is not a plain file name";
  } else if (auto path = ConfinedPath(SceneManager::AssetsRoot() / "navmesh", file, "", why); path.empty()) {
    // A link in the folder leads elsewhere: `why` says so.
  } else if (FileBytes read = ReadFileCapped(path, kMaxFileBytes); !read) {
    why = read.problem == FileProblem::kMissing ? std::string("it is missing") : read.reason;
  } else {
    std::vector<uint8_t> bytes(read.bytes->begin(), read.bytes->end());
    read.bytes.reset();
    auto loaded = NavMeshData::Deserialize(bytes, why);
    if (loaded) {
      NavGeometry geometry = CollectSceneGeometry(layerMask);
      std::string mismatch;
      if (loaded->geometryHash() != geometry.Hash(settings())) {
        why = "it was baked from other geometry";
      } else if (!loaded->MatchesBuildOf(geometry, settings(), mismatch)) {
        why = "its tiles are not the ones the scene builds: " + mismatch;
      } else {
        data_ = std::move(loaded);
        source_ = "file";
        NavMesh::SetActive(data_.get());
        return;
      }
    }
  }
  Log::Error("Navigation mesh file '{}' can not be used ({}); building the mesh from the scene", file, why);
  BuildNow();
}

void NavMeshSurface::OnDestroy() {
  // Another surface may have registered its mesh since, and that one must stay active.
  if (NavMesh::Active() == data_.get()) NavMesh::SetActive(nullptr);
}

}  // namespace engine
