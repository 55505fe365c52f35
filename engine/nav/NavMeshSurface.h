// The scene's navigation mesh. At creation it loads the baked file the scene names (from
// assets/navmesh/) and checks it against the scene's geometry (its hash, then the grid and the
// set of tiles a build makes); a missing, damaged or stale file is one error and the mesh is built
// from the scene instead. The walkable geometry is every
// enabled, solid (non-trigger) box, sphere, capsule and height-field collider of an active object
// that no rigid body moves, on the layers of layerMask.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSurface : public Component {
 public:
  static constexpr int kExecutionOrder = -900;  // before anything that places agents
  // The largest baked file read (the shipped ones are under 1 MB).
  static constexpr std::uint64_t kMaxFileBytes = 64ull << 20;

  std::string file;  // "" builds from the scene every time
  int layerMask = -1;
  float cellSize = 1.0f;
  float cellHeight = 0.25f;
  float agentHeight = 2.0f;
  float agentRadius = 0.6f;
  float agentMaxClimb = 0.5f;
  float agentMaxSlope = 45.0f;
  int tileSize = 128;

  static void Reflect(TypeBuilder<NavMeshSurface>& t);

  NavMeshSurface() = default;
  NavMeshSurface(const NavMeshSurface& o);

  NavMeshBuildSettings settings() const;
  // The scene's walkable geometry as the mesh sees it.
  static NavGeometry CollectSceneGeometry(int layerMask);
  // A file name from data must stay inside assets/navmesh/: letters, digits, '_', '-', '.', no "..".
  static bool IsSafeFileName(const std::string& name);

  const NavMeshData* data() const { return data_.get(); }
  // Where the mesh came from: "file" or "scene"; "" before creation or when nothing could be built.
  const std::string& source() const { return source_; }

  // Builds from the scene now and makes it the active mesh (the bake tool and tests).
  bool BuildNow();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<NavMeshData> data_;
  std::string source_;
};

}  // namespace engine
