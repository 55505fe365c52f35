// The scene-wide render settings the game changes (the skybox and its day-night blend) and the
// environment lighting recomputed from them. Only recorded: what a renderer would use, and what
// tests and scripts check.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/Material.h"

namespace engine {

class RenderSettings {
 public:
  // One per engine: starts as the engine's own "Skybox" material with "_Blend" 0. Null when the
  // game set none.
  static Material* skybox();
  // The caller keeps a plain material alive as long as it is the skybox; the shared one is kept.
  static void SetSkybox(Material* material);
  static void SetSkybox(std::shared_ptr<Material> material);
  static void SetSkybox(std::nullptr_t) { SetSkybox(static_cast<Material*>(nullptr)); }

  // The skybox's "_Blend" when the environment lighting was last recomputed (0 before).
  static float ambientBlend();
  // The skybox's name at that time, empty when there was none.
  static const std::string& ambientSkybox();
};

class DynamicGI {
 public:
  // Recomputes the environment lighting from the current skybox.
  static void UpdateEnvironment();
  // How often it was recomputed in this engine.
  static int updateCount();
};

}  // namespace engine
