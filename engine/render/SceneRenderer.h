// Draws the world as cameras see it: every active, enabled MeshRenderer (instanced per shape) and
// every height-field collider as terrain, lit by one sun and the sky. Collect() gathers them once a
// frame with their world matrices and bounds; each camera's Draw() then culls that list against its
// view. Needs a current OpenGL 3.3 core context; draws into the bound framebuffer's current viewport.
#pragma once
#include <cstdint>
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
  // The frame's renderers and terrains, as they stand now; `frame` ages out terrains no longer there.
  void Collect(long frame);
  // What Collect() gathered, as this camera sees it. aspect <= 0 uses the camera's own. Clears depth
  // (not colour) in the viewport first unless told it is clear already.
  void Draw(const Camera& camera, float aspect, const SceneLight& light, bool clearDepth = true);

  int collected() const { return static_cast<int>(items_.size()); }

  int lastInstances() const { return instances_; }
  int lastDrawCalls() const { return drawCalls_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  // One renderer of the frame: what its instance carries, where it is, and which batch it joins.
  struct Item {
    float data[30];  // model (16), normal matrix (9), colour (4), emission (1)
    Vec3 centre;
    float radius;
    const GpuMesh* mesh;
    uint32_t batch;  // the mesh's place in the drawing order, then facing (mirrored, two-sided)
    bool mirrored, twoSided, seeThrough;
  };
  // An item a camera sees, by batch then by the order the renderers were found in.
  struct Visible {
    uint32_t batch, item;
    float distance;
  };
  struct Terrain {
    GpuMesh mesh;
    size_t signature = 0;
    long lastFrame = 0;
  };
  struct TerrainItem {
    const Terrain* terrain;
    float data[30];
    Vec3 mid;
    float radius;
    bool mirrored;
  };

  GpuMesh Upload(const MeshData& data, bool instanced);
  void Free(GpuMesh& m);
  const GpuMesh& MeshFor(PrimitiveShape shape, Vec3 scale, uint32_t& order);
  // Items visible_[begin, end), which share a mesh and facing, in one instanced call.
  void DrawBatch(size_t begin, size_t end);
  void DrawTerrains(const Frustum& frustum);

  GlProgram program_;
  GLint uViewProj_ = -1, uCamPos_ = -1, uSunDir_ = -1, uSunColor_ = -1, uAmbient_ = -1, uFogColor_ = -1, uFog_ = -1, uNight_ = -1;
  GLuint instanceVbo_ = 0;
  GpuMesh shapes_[5];
  std::map<int, GpuMesh> capsules_;  // by height-to-width ratio in tenths
  std::unordered_map<const HeightFieldCollider*, Terrain> terrains_;
  // The frame's lists, and one camera's, kept from frame to frame for their storage.
  std::vector<Item> items_;
  std::vector<TerrainItem> terrainItems_;
  std::vector<Visible> visible_;
  std::vector<float> upload_;
  int instances_ = 0, drawCalls_ = 0;
  bool ready_ = false;
};

}  // namespace engine
