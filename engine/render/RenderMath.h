// The matrices the renderer hands to the GPU: column-major 4x4, for the engine's left-handed,
// Y-up, Z-forward space. A projection maps what a camera sees (in front, along +Z) to OpenGL's clip
// space, so the same point lands where Camera::WorldToViewportPoint says.
#pragma once
#include <array>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Transform;

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(Vec3 p) const;  // with the perspective divide
  Vec3 TransformDirection(Vec3 d) const;
  float Determinant3() const;  // of the upper-left 3x3: negative for a mirroring transform

  static Mat4 Translate(Vec3 t);
  static Mat4 Rotate(Quat q);
  static Mat4 Scale(Vec3 s);
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s) { return Translate(t) * Rotate(q) * Scale(s); }
  // Vertical field of view in degrees.
  static Mat4 Perspective(float fovY, float aspect, float nearPlane, float farPlane);
  // halfHeight in world units.
  static Mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
};

// The upper-left 3x3 inverse-transposed, column-major: turns object normals into world normals.
std::array<float, 9> NormalMatrix(const Mat4& model);

// The object's local-to-world matrix, built through its parents (exact for any nesting of scales).
Mat4 LocalToWorld(const Transform& t);
// World to the camera's view, ignoring the camera object's scale.
Mat4 ViewMatrix(const Transform& camera);
// The camera's projection with this aspect (its own Aspect() when aspect <= 0).
Mat4 ProjectionMatrix(const Camera& camera, float aspect = 0);

// The six planes of a view-projection's frustum, for culling bounding spheres.
struct Frustum {
  std::array<std::array<float, 4>, 6> planes{};
  static Frustum FromViewProjection(const Mat4& viewProj);
  bool SphereVisible(Vec3 center, float radius) const;
};

}  // namespace engine
