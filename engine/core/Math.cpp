#include "engine/core/Math.h"

namespace engine {

namespace {
float Wrap360(float deg) {
  // fmod gives back any value already within one turn as it is; the angles read from a rotation
  // (-180 to 180) all are.
  float r = std::fabs(deg) < 360.0f ? deg : std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 359.9995f) r = 0;
  return r;
}

// Inverse of Euler(): q = Ry * Rx * Rz, read from the rotation matrix. The pitch comes from atan2
// rather than asin, which loses most of its precision near straight up or down. Without withY, y
// is left at 0 and not worked out.
template <bool withY>
Vec3 AnglesOf(const Quat& unnormalized) {
  Quat q = unnormalized.Normalized();
  double x = q.x, y = q.y, z = q.z, w = q.w;
  double sinX = 2.0 * (w * x - y * z);
  double m02 = 2.0 * (x * z + w * y), m22 = 1.0 - 2.0 * (x * x + y * y);
  double m10 = 2.0 * (x * y + w * z), m11 = 1.0 - 2.0 * (x * x + z * z);
  double cosX = std::sqrt(m02 * m02 + m22 * m22);
  double ex = std::atan2(sinX, cosX), ey = 0, ez;
  if (cosX < 1e-5) {
    // Gimbal lock: only Y minus (or plus) Z is defined; fold it all into Y.
    if (withY) ey = std::atan2(-2.0 * (x * z - w * y), 1.0 - 2.0 * (y * y + z * z));
    ez = 0;
  } else {
    if (withY) ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  }
  constexpr double kDeg = 180.0 / 3.14159265358979323846;
  return {Wrap360(static_cast<float>(ex * kDeg)), withY ? Wrap360(static_cast<float>(ey * kDeg)) : 0.0f,
          Wrap360(static_cast<float>(ez * kDeg))};
}
}  // namespace

Vec3 Quat::EulerAngles() const { return AnglesOf<true>(*this); }

Vec3 Quat::EulerAnglesXZ() const { return AnglesOf<false>(*this); }

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-12f) return {};
  Vec3 r = Vec3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-12f) r = Vec3::Cross(Vec3::forward(), f);
  if (r.SqrMagnitude() < 1e-12f) r = Vec3::right();
  r = r.Normalized();
  Vec3 u = Vec3::Cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace engine
