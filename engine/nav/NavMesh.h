// Navigation meshes: built with Recast from walkable geometry, queried with Detour. Game code sees
// only these types; the library's stay inside the module. A NavMeshSurface in the scene makes its
// mesh the active one, which NavMesh's queries and the agents use.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct NavMeshBuildSettings {
  float cellSize = 1.0f;     // metres per cell on the ground plane
  float cellHeight = 0.25f;  // metres per cell upwards
  float agentHeight = 2.0f;
  float agentRadius = 0.6f;
  float agentMaxClimb = 0.5f;
  float agentMaxSlope = 45.0f;  // degrees
  int tileSize = 128;           // cells per tile side
};

// Triangles in world space; areas (one per triangle, 0..15) default to 0, the walkable area.
struct NavGeometry {
  std::vector<float> verts;  // x, y, z per vertex
  std::vector<int> tris;     // three vertex indexes per triangle
  std::vector<unsigned char> areas;
  void AddBox(Vec3 center, Vec3 halfExtents, Quat rotation);
  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);  // counter-clockwise seen from above
  void Bounds(Vec3& min, Vec3& max) const;
  // Stable over runs: same triangles and settings, same value.
  uint64_t Hash(const NavMeshBuildSettings& s) const;
};

struct NavMeshHit {
  Vec3 position;
  float distance = 0;
  int mask = 0;  // the area bit of the polygon found
  bool hit = false;
};

// Area masks: bit i lets area i through. kAllAreas lets every area through.
constexpr int kAllAreas = -1;

class NavMeshData {
 public:
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // Null with a message in `error` when the geometry gives no walkable polygon or the build fails.
  static std::unique_ptr<NavMeshData> Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                            std::string& error);
  // The file's bytes; the geometry hash travels with them so a stale file can be told apart.
  std::vector<uint8_t> Serialize() const;
  // Null with a message for a file that is truncated, damaged (checksum), of another version, or
  // whose mesh parameters or tiles are not what Detour can take safely; Detour sees no tile before
  // every count, index and bound in it was checked.
  static std::unique_ptr<NavMeshData> Deserialize(const std::vector<uint8_t>& bytes, std::string& error);
  // Whether this mesh (read from a file) is laid out as a build of the geometry would be: the same
  // grid and parameters, and a tile in every cell where the build makes one. The cells without a
  // tile are built to see that they stay empty; the tiles there are not rebuilt. False with `why`.
  bool MatchesBuildOf(const NavGeometry& geometry, const NavMeshBuildSettings& settings, std::string& why) const;

  uint64_t geometryHash() const { return geometryHash_; }
  int tileCount() const;
  int polyCount() const;

  // The nearest point of the mesh within maxDistance of source on the allowed areas.
  bool SamplePosition(Vec3 source, float maxDistance, int areaMask, NavMeshHit& hit) const;
  // Corner points from `from` to `to` (both snapped to the mesh within a few metres); false when
  // either end is off the mesh or no polygon path joins them. A partial path ends at the point
  // nearest the target that can be reached, and `complete` says which.
  bool FindPath(Vec3 from, Vec3 to, int areaMask, std::vector<Vec3>& corners, bool* complete = nullptr) const;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  NavMeshData();
  std::unique_ptr<Impl> impl_;
  uint64_t geometryHash_ = 0;
};

class NavMesh {
 public:
  // The scene's mesh (the first live NavMeshSurface's), or null.
  static const NavMeshData* Active();
  // Rises every time the active mesh changes, so agents know to find their place again.
  static uint64_t generation();
  static bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask);
  static bool CalculatePath(Vec3 from, Vec3 to, int areaMask, std::vector<Vec3>& corners);

  // Used by NavMeshSurface.
  static void SetActive(const NavMeshData* data);
};

}  // namespace engine
