// A small walled yard: 60 × 60 m of ground, a wall across the middle with gaps at both ends.
#pragma once
#include <filesystem>

#include "TestEngine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"

namespace nav_fixture {

// Builds box colliders for a scene and then a navigation mesh surface over them. The boxes must
// exist before the surface becomes active, since that is when it makes its mesh. Ground tops out
// at y = 0, and the wall leaves 10 m free at each end.
inline engine::GameObject* Box(engine::Engine& e, const char* name, engine::Vec3 at, engine::Vec3 size) {
  engine::GameObject* g = e.CreateGameObject(name);
  g->transform().SetPosition(at);
  g->AddComponent<engine::BoxCollider>()->size = size;
  return g;
}

struct Yard {
  testing_support::TestEngine t;
  engine::NavMeshSurface* surface = nullptr;
  explicit Yard(bool wall = true, const char* file = "", const std::filesystem::path& assets = {}) {
    if (!assets.empty()) engine::SceneManager::SetAssetsRoot(assets);
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    Box(t.engine, "Ground", {0, -0.5f, 0}, {60, 1, 60});
    if (wall) Box(t.engine, "Wall", {0, 1.5f, 0}, {1, 3, 40});  // z from -20 to 20
    engine::GameObject* g = t.engine.CreateGameObject("NavMesh");
    // Kept inactive while the fields are set, so the surface starts with this cell size, tile size
    // and file instead of its defaults.
    g->SetActive(false);
    surface = g->AddComponent<engine::NavMeshSurface>();
    surface->cellSize = 0.5f;
    surface->tileSize = 32;
    surface->file = file;
    g->SetActive(true);
  }
};

}  // namespace nav_fixture
