/*
 * Builds the matrices that take a point from object to world, view and clip space, and the culling
 * planes drawn from them. Vectors are columns, so a product applies its right-hand matrix first:
 * projection * view * model. Mat4 starts as the identity, and most builders set only the elements
 * that differ. Clip depth runs from -w at the near plane to +w at the far plane.
 */
#include "engine/render/RenderMath.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // Affine matrices give w = 1 and skip the divide; w = 0 has no finite point, so the undivided
  // values are returned.
  if (w != 0 && w != 1) return {x / w, y / w, z / w};
  return {x, y, z};
}

Vec3 Mat4::TransformDirection(Vec3 d) const {
  return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
          at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

float Mat4::Determinant3() const {
  return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
         at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
         at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Rotate(Quat q) {
  Mat4 r;
  // A matrix's columns are the images of the axes, so rotating the three axes gives the whole
  // matrix.
  Vec3 cols[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = cols[c].x;
    r.at(1, c) = cols[c].y;
    r.at(2, c) = cols[c].z;
  }
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
  // At 90 degrees t is 1, so a point as high as it is far away lands on the top edge.
  float t = 1.0f / std::tan(fovY * 0.5f * kDeg2Rad);
  Mat4 r;
  // The identity's 1 at (3, 3) has to go, or it would be added to w.
  r.m.fill(0);
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  // With n = 1 and f = 3 these two are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 =
  // 1.
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2 * f * n / (f - n);
  r.at(3, 2) = 1;  // clip w is the distance in front of the camera
  return r;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float n, float f) {
  Mat4 r;
  r.at(0, 0) = 1.0f / (halfHeight * aspect);
  r.at(1, 1) = 1.0f / halfHeight;
  // With n = 1 and f = 3 the terms are 1 and -2, so z = 1 maps to -1 and z = 3 to 1; w stays 1.
  r.at(2, 2) = 2.0f / (f - n);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

std::array<float, 9> NormalMatrix(const Mat4& a) {
  // Inverse-transpose of the 3x3 = cofactor matrix / determinant.
  float det = a.Determinant3();
  // A scale of 0 on an axis makes the determinant 0, and this avoids dividing by it.
  if (std::fabs(det) < 1e-20f) det = 1e-20f;
  auto c = [&](int r, int col) {
    // Taking the indices in cyclic order builds in the cofactor's sign. For r = 0, col = 1 it
    // gives a12 * a20 - a10 * a22, already negated.
    int r0 = (r + 1) % 3, r1 = (r + 2) % 3, c0 = (col + 1) % 3, c1 = (col + 2) % 3;
    return (a.at(r0, c0) * a.at(r1, c1) - a.at(r0, c1) * a.at(r1, c0)) / det;
  };
  std::array<float, 9> n{};
  for (int col = 0; col < 3; ++col)
    for (int r = 0; r < 3; ++r) n[col * 3 + r] = c(r, col);
  return n;
}

Mat4 LocalToWorld(const Transform& t) {
  Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  // The parent goes on the left, so the object's own transform is applied first.
  return t.parent() ? LocalToWorld(*t.parent()) * local : local;
}

Mat4 ViewMatrix(const Transform& camera) {
  // The inverse of the camera's pose: move its position to the origin first, then undo its turn.
  Quat inv = camera.rotation().Inverse();
  return Mat4::Rotate(inv) * Mat4::Translate(-camera.position());
}

Mat4 ProjectionMatrix(const Camera& camera, float aspect) {
  if (aspect <= 0) aspect = camera.Aspect();
  // Unusable planes are replaced so that 0 < n < f holds, because both projections divide by f -
  // n.
  float n = camera.nearClipPlane > 0 ? camera.nearClipPlane : 0.01f;
  float f = camera.farClipPlane > n ? camera.farClipPlane : n + 1;
  if (camera.orthographic) return Mat4::Orthographic(camera.orthographicSize > 0 ? camera.orthographicSize : 1, aspect, n, f);
  // The tangent of half the angle grows without limit towards 180 degrees and reaches 0 at 0, so
  // angles outside the range become 60.
  float fov = camera.fieldOfView > 0.1f && camera.fieldOfView < 179 ? camera.fieldOfView : 60;
  return Mat4::Perspective(fov, aspect, n, f);
}

// A point is inside when -w <= x <= w, and likewise for y and z. Each bound is a plane, row 3 plus
// or minus row i, giving the order left, right, bottom, top, near, far with normals pointing
// inward.
Frustum Frustum::FromViewProjection(const Mat4& vp) {
  Frustum fr;
  for (int i = 0; i < 3; ++i)
    for (int sign = 0; sign < 2; ++sign) {
      auto& p = fr.planes[i * 2 + sign];
      float s = sign ? -1.0f : 1.0f;
      for (int k = 0; k < 4; ++k) p[k] = vp.at(3, k) + s * vp.at(i, k);
      // Dividing by the normal's length turns the plane equation into a true distance, which
      // SphereVisible compares with a radius.
      float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (len > 0)
        for (float& v : p) v /= len;
    }
  return fr;
}

// Rejects a sphere only when it lies wholly behind one plane. One just outside a corner may still
// pass, which costs a needless draw but loses nothing visible.
bool Frustum::SphereVisible(Vec3 c, float radius) const {
  for (const auto& p : planes)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
  return true;
}

}  // namespace engine
