// Euler angles read from a quaternion: the faster reading gives the same bits as the plain one it
// replaced, over many quaternions of every kind, and its x-and-z form the same x and z.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/Math.h"

using engine::Quat;
using engine::Vec3;

namespace {

// EulerAngles() as it was written before it skipped fmod for angles within a turn.
float PlainWrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 359.9995f) r = 0;
  return r;
}
Vec3 PlainEulerAngles(const Quat& quat) {
  Quat q = quat.Normalized();
  double x = q.x, y = q.y, z = q.z, w = q.w;
  double sinX = 2.0 * (w * x - y * z);
  double m02 = 2.0 * (x * z + w * y), m22 = 1.0 - 2.0 * (x * x + y * y);
  double m10 = 2.0 * (x * y + w * z), m11 = 1.0 - 2.0 * (x * x + z * z);
  double cosX = std::sqrt(m02 * m02 + m22 * m22);
  double ex = std::atan2(sinX, cosX), ey, ez;
  if (cosX < 1e-5) {
    ey = std::atan2(-2.0 * (x * z - w * y), 1.0 - 2.0 * (y * y + z * z));
    ez = 0;
  } else {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  }
  constexpr double kDeg = 180.0 / 3.14159265358979323846;
  return {PlainWrap360(static_cast<float>(ex * kDeg)), PlainWrap360(static_cast<float>(ey * kDeg)),
          PlainWrap360(static_cast<float>(ez * kDeg))};
}

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Counts the quaternions whose readings differ from the plain one in any bit.
struct Tally {
  long checked = 0, differ = 0;
  void Check(const Quat& q) {
    ++checked;
    const Vec3 want = PlainEulerAngles(q), got = q.EulerAngles(), xz = q.EulerAnglesXZ();
    const bool same = Bits(got.x) == Bits(want.x) && Bits(got.y) == Bits(want.y) && Bits(got.z) == Bits(want.z) &&
                      Bits(xz.x) == Bits(want.x) && Bits(xz.y) == Bits(0.0f) && Bits(xz.z) == Bits(want.z);
    if (!same && differ++ < 5)
      ADD_FAILURE() << "quaternion (" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << "): (" << got.x << ", "
                    << got.y << ", " << got.z << ") / xz (" << xz.x << ", " << xz.z << ") for (" << want.x << ", "
                    << want.y << ", " << want.z << ")";
  }
};

TEST(EulerAnglesBits, MatchThePlainReadingOverManyQuaternions) {
  std::mt19937_64 rng(0x5eed2027);
  std::normal_distribution<float> gauss;
  std::uniform_real_distribution<float> angle(-180, 180), wide(-1e5f, 1e5f), unit(-1, 1);
  Tally tally;

  // Rotations spread evenly over the sphere, as normalized and as scaled by far too much or little.
  for (int i = 0; i < 300000; ++i) {
    const Quat q = Quat{gauss(rng), gauss(rng), gauss(rng), gauss(rng)}.Normalized();
    tally.Check(q);
    const float s = std::ldexp(1.0f, static_cast<int>(rng() % 80) - 40);
    tally.Check({q.x * s, q.y * s, q.z * s, q.w * s});
  }
  // Euler triples, near and at straight up and down too, and angles of many turns.
  for (int i = 0; i < 200000; ++i) {
    float x = angle(rng);
    if (i % 4 == 1) x = (rng() % 2 ? 90.0f : -90.0f) + unit(rng) * 0.01f;
    if (i % 4 == 2) x = (rng() % 2 ? 90.0f : -90.0f) + unit(rng) * 1e-4f;
    tally.Check(Quat::Euler(x, angle(rng), angle(rng)));
    tally.Check(Quat::Euler(wide(rng), wide(rng), wide(rng)));
  }
  // Whole quarter turns, whose components are exact zeros and halves, of both signs.
  const float quarter[] = {-270, -180, -90, 0, 90, 180, 270};
  for (float x : quarter)
    for (float y : quarter)
      for (float z : quarter) {
        const Quat q = Quat::Euler(x, y, z);
        tally.Check(q);
        tally.Check({-q.x, -q.y, -q.z, -q.w});
      }
  // A traffic wheel's model: spun a little about its axle each step and steered, over and over.
  for (int wheel = 0; wheel < 20; ++wheel) {
    Quat q = Quat::Euler(angle(rng), angle(rng), angle(rng));
    const float spin = unit(rng) * 30, steer = unit(rng) * 40;
    for (int step = 0; step < 2000; ++step) {
      q = (q * Quat::AngleAxis(spin, Vec3::right())).Normalized();
      tally.Check(q);
      const Vec3 e = q.EulerAngles();
      q = Quat::Euler(e.x, steer - e.z, e.z).Normalized();
    }
  }
  // Values no rotation has: zeros, infinities, NaN, subnormals, the largest floats.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float odd[] = {0.0f, -0.0f, 1.0f, -1.0f, inf, -inf, nan, 1e-45f, -1e-45f, 1e-38f, 3e38f, -3e38f, 0.5f};
  for (float a : odd)
    for (float b : odd)
      for (float c : odd)
        for (float d : {0.0f, -0.0f, 1.0f, nan, inf, 3e38f}) {
          tally.Check({a, b, c, d});
          tally.Check({d, a, b, c});
        }
  EXPECT_EQ(tally.differ, 0) << "of " << tally.checked;
  EXPECT_GT(tally.checked, 1000000);
}

// What the faster wrap rests on: fmod gives back every value within a turn as it is, signed zeros too.
TEST(EulerAnglesBits, FmodKeepsEveryAngleWithinATurn) {
  std::mt19937 rng(360);
  std::vector<float> values = {0.0f, -0.0f, 1e-45f, -1e-45f, 359.99997f, -359.99997f, 180.0f, -180.0f};
  std::uniform_real_distribution<float> within(-360, 360);
  for (int i = 0; i < 200000; ++i) values.push_back(within(rng));
  long differ = 0;
  for (float v : values)
    if (std::fabs(v) < 360.0f) differ += Bits(std::fmod(v, 360.0f)) != Bits(v);
  EXPECT_EQ(differ, 0);
}

}  // namespace
