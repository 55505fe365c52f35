// Draws the world as one camera sees it: every active, enabled MeshRenderer (instanced per shape,
// culled against the view) and every height-field collider as terrain, lit by one sun and the sky.
// Needs a current OpenGL 3.3 core context; draws into the bound framebuffer's current viewport.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderMath.h"

namespace engine {

class Camera;
class HeightFieldCollider;

// The light of the moment: the sky colour (also the fog's) and how much of the day is left
// (1 full day, 0 night).
struct SceneLight {
  Color sky{0.55f, 0.75f, 0.95f, 1};
  float daylight = 1;
};

class SceneRenderer {
 public:
  static constexpr Color kTerrainColor{0.36f, 0.52f, 0.27f, 1};

  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(std::string& error);
  // aspect <= 0 uses the camera's own. Clears depth (not colour) in the viewport first.
  void Draw(const Camera& camera, float aspect, const SceneLight& light);

  int lastInstances() const { return instances_; }
  int lastDrawCalls() const { return drawCalls_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct Instance {
    float data[30];  // model (16), normal matrix (9), colour (4), emission (1)
    float distance;
  };
  struct Batch {
    const GpuMesh* mesh;
    bool mirrored, twoSided;
    std::vector<Instance> items;
  };
  struct Terrain {
    GpuMesh mesh;
    size_t signature = 0;
    long lastFrame = 0;
  };

  GpuMesh Upload(const MeshData& data, bool instanced);
  void Free(GpuMesh& m);
  const GpuMesh& MeshFor(PrimitiveShape shape, Vec3 scale);
  void DrawBatch(const Batch& b);
  void DrawTerrains(const Frustum& frustum, long frame);

  GlProgram program_;
  GLint uViewProj_ = -1, uCamPos_ = -1, uSunDir_ = -1, uSunColor_ = -1, uAmbient_ = -1, uFogColor_ = -1, uFog_ = -1, uNight_ = -1;
  GLuint instanceVbo_ = 0;
  GpuMesh shapes_[5];
  std::map<int, GpuMesh> capsules_;  // by height-to-width ratio in tenths
  std::unordered_map<const HeightFieldCollider*, Terrain> terrains_;
  int instances_ = 0, drawCalls_ = 0;
  bool ready_ = false;
};

}  // namespace engine
