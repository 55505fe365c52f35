// Draws a frame of the current engine: the sky (the skybox's day-night "_Blend" as its colour), the
// world from the main camera (the first active camera tagged "MainCamera", else the first active
// camera that no minimap uses), and the canvases over it, with minimap cameras drawn inside their
// map. Needs a current OpenGL 3.3 core context (see RenderWindow).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SkyGradient.h"
#include "engine/render/UiRenderer.h"

namespace engine {

class Camera;

struct RenderStats {
  int instances = 0;  // shapes and terrains drawn, minimap views included
  int drawCalls = 0;  // of the world
  int uiShapes = 0;   // quads and polygons of the canvases
};

class Renderer {
 public:
  // Without a skybox, and for the fog far away.
  static constexpr Color kDaySky{0.55f, 0.75f, 0.95f, 1};
  static constexpr Color kNightSky{0.04f, 0.06f, 0.14f, 1};
  static constexpr Color kNoSky{0.19f, 0.3f, 0.47f, 1};

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False with a message when the shaders or buffers cannot be made.
  bool Init(std::string& error);
  // Into the bound framebuffer, which is width x height pixels.
  void Draw(int width, int height);
  // Draws into an off-screen target of that size and reads it back, top row first.
  std::optional<RgbaImage> Capture(int width, int height, std::string& error);
  const RenderStats& stats() const { return stats_; }

  static Camera* MainCamera();
  // The sky of the current skybox: day to night by "_Blend", times its "_Tint" when it has one.
  static Color SkyColor();
  // What a perspective camera shows of the sky looking along `direction`: SkyColor() at and below
  // the horizon, deeper overhead (SkyGradient).
  static Color SkyColorToward(Vec3 direction);
  // 1 by day, 0 by night, from the environment lighting last recomputed (DynamicGI).
  static float Daylight();

 private:
  // `cleared`: the pixels are the sky already and the depth is clear.
  void DrawWorldInto(const Camera& camera, Rect pixels, float aspect, int fullWidth, int fullHeight, bool cleared);

  SceneRenderer scene_;
  SkyGradient sky_;
  UiRenderer ui_;
  RenderStats stats_;
  unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  int fboWidth_ = 0, fboHeight_ = 0;
  bool ready_ = false;
};

}  // namespace engine
