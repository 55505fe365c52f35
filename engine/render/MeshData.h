// Triangle meshes made on the CPU: the unit primitives MeshRenderer draws and the terrain of a
// height field. Triangles wind so that Cross(b - a, c - a) points along the outward normal; in the
// engine's left-handed space that is clockwise on screen for a face seen from outside.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class HeightFieldCollider;
class TerrainRenderer;

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<uint32_t> indices;  // three per triangle
};

// A shape filling the unit box around the origin (-0.5..0.5 on each axis; a plane lies at y 0).
// A capsule's caps stay round only for its own height-to-width ratio (height / width, at least 1).
MeshData BuildPrimitive(PrimitiveShape shape, float capsuleRatio = 2);
// The collider's grid in its own units: size.x by size.z from its origin, heights scaled by maxHeight.
// Empty when the heights do not match the resolution.
MeshData BuildHeightField(const HeightFieldCollider& field);
// The same for a drawn-only terrain.
MeshData BuildHeightField(const TerrainRenderer& terrain);
// A grid of resolution x resolution heights (row-major by Z, scaled by maxHeight) over size.x by size.z;
// without `floor` the cells whose four corners are all at 0 are left out.
MeshData BuildHeightGrid(int resolution, Vec2 size, float maxHeight, const std::vector<float>& heights, bool floor = true);

}  // namespace engine
