#include "engine/render/MeshData.h"

#include <cmath>

#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/TerrainRenderer.h"

namespace engine {

namespace {

constexpr int kSegments = 24;  // around
constexpr int kRings = 12;     // pole to pole

uint32_t Add(MeshData& m, Vec3 p, Vec3 n) {
  m.positions.push_back(p);
  // Normalising here lets callers pass a direction of any non-zero length, as the height field
  // does with its slopes.
  m.normals.push_back(n.Normalized());
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds triangle a, b, c wound to face `outward`.
void Tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
  // A negative dot product means the face points inward, and swapping two corners turns it over.
  // The plane's first triangle has edges (1, 0, 0) and (1, 0, 1), whose cross product is (0, -1,
  // 0); against up that gives -1, so b and c change places.
  Vec3 cross = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (Vec3::Dot(cross, outward) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must follow the outline in order, because the quad is split along p0 to p2.
void Quad(MeshData& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
  uint32_t a = Add(m, p0, n), b = Add(m, p1, n), c = Add(m, p2, n), d = Add(m, p3, n);
  Tri(m, a, b, c, n);
  Tri(m, a, c, d, n);
}

MeshData Box() {
  MeshData m;
  const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  for (int i = 0; i < 3; ++i)
    for (float s : {-1.0f, 1.0f}) {
      // For i = 0 and s = 1 the normal is +X, u is half of Y and v half of Z, so the first corner
      // is (0.5, -0.5, -0.5). With s = -1 the same corner order runs the other way round, which
      // Tri puts right.
      Vec3 n = axes[i] * s;
      Vec3 u = axes[(i + 1) % 3] * 0.5f, v = axes[(i + 2) % 3] * 0.5f, c = n * 0.5f;
      Quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  return m;
}

MeshData Plane() {
  MeshData m;
  Quad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, Vec3::up());
  return m;
}

// A surface of revolution around Y from a profile of (radius, height, normal) points, bottom to top.
struct ProfilePoint {
  float radius, y;
  Vec2 normal;  // (outward, up)
};

void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile) {
  // Indices start from here, so the surface can be added to a mesh that already has vertices.
  uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (const auto& p : profile)
    for (int s = 0; s <= kSegments; ++s) {
      float a = 2 * kPi * s / kSegments;
      float cx = std::cos(a), cz = std::sin(a);
      Add(m, {p.radius * cx, p.y, p.radius * cz}, {p.normal.x * cx, p.normal.y, p.normal.x * cz});
    }
  // Each ring has 25 vertices for 24 segments: the first position is repeated at the end, so b = a
  // + 1 needs no wrap-around. With base 0, the first quad is a = 0, b = 1, c = 25, d = 26.
  const uint32_t row = kSegments + 1;
  for (size_t r = 0; r + 1 < profile.size(); ++r)
    for (int s = 0; s < kSegments; ++s) {
      uint32_t a = base + static_cast<uint32_t>(r) * row + s, b = a + 1, c = a + row, d = c + 1;
      Vec3 mid = (m.positions[a] + m.positions[d]) * 0.5f;
      Vec3 out = (m.normals[a] + m.normals[d]) * 0.5f;
      // Normals that cancel out give no direction to wind by; the middle of the quad, seen from
      // the origin, serves instead.
      if (out.SqrMagnitude() < 1e-8f) out = mid;
      // Skip the slivers at a pole, where two corners meet.
      if ((m.positions[a] - m.positions[b]).SqrMagnitude() > 1e-12f) Tri(m, a, b, d, out);
      if ((m.positions[c] - m.positions[d]).SqrMagnitude() > 1e-12f) Tri(m, a, d, c, out);
    }
}

void Disc(MeshData& m, float y, Vec3 n) {
  // The end has its own centre and rim, since the wall's rim vertices have sideways normals and
  // would shade the edge as round.
  uint32_t c = Add(m, {0, y, 0}, n);
  uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int s = 0; s <= kSegments; ++s) {
    float a = 2 * kPi * s / kSegments;
    Add(m, {0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n);
  }
  for (int s = 0; s < kSegments; ++s) Tri(m, c, first + s, first + s + 1, n);
}

MeshData Sphere() {
  std::vector<ProfilePoint> p;
  for (int r = 0; r <= kRings; ++r) {
    // Runs from -90 to 90 degrees in steps of 15; r = 6 is the equator, with radius 0.5 and y 0.
    float a = -kPi / 2 + kPi * r / kRings;
    p.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), {std::cos(a), std::sin(a)}});
  }
  MeshData m;
  Revolve(m, p);
  return m;
}

MeshData Cylinder() {
  MeshData m;
  Revolve(m, {{0.5f, -0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}});
  Disc(m, 0.5f, Vec3::up());
  Disc(m, -0.5f, Vec3::down());
  return m;
}

MeshData Capsule(float ratio) {
  // Written as a negated test so that NaN also becomes 1.
  if (!(ratio >= 1)) ratio = 1;
  // In a unit box whose height stands for `ratio` widths: caps of radius 0.5 across, 0.5 / ratio up.
  float ry = 0.5f / ratio, half = 0.5f - ry;
  // For ratio 2, ry and half are both 0.25: the caps cover y -0.5 to -0.25 and 0.25 to 0.5, with
  // the straight wall between them.
  std::vector<ProfilePoint> p;
  for (int r = 0; r <= kRings / 2; ++r) {
    float a = -kPi / 2 + (kPi / 2) * r / (kRings / 2);
    // The cap's profile is an ellipse, whose normal divides each part by its semi-axis: (cos /
    // 0.5, sin / ry), here scaled by 0.5.
    p.push_back({0.5f * std::cos(a), -half + ry * std::sin(a), {std::cos(a), std::sin(a) / ry * 0.5f}});
  }
  // This half starts again at the full radius; the band Revolve makes between the two halves is
  // the wall.
  for (int r = 0; r <= kRings / 2; ++r) {
    float a = (kPi / 2) * r / (kRings / 2);
    p.push_back({0.5f * std::cos(a), half + ry * std::sin(a), {std::cos(a), std::sin(a) / ry * 0.5f}});
  }
  for (auto& q : p) {
    float len = std::hypot(q.normal.x, q.normal.y);
    if (len > 0) q.normal = {q.normal.x / len, q.normal.y / len};
  }
  MeshData m;
  Revolve(m, p);
  return m;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveShape shape, float capsuleRatio) {
  switch (shape) {
    case PrimitiveShape::Box: return Box();
    case PrimitiveShape::Sphere: return Sphere();
    case PrimitiveShape::Cylinder: return Cylinder();
    case PrimitiveShape::Capsule: return Capsule(capsuleRatio);
    case PrimitiveShape::Plane: return Plane();
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return Box();
}

MeshData BuildHeightField(const HeightFieldCollider& f) { return BuildHeightGrid(f.resolution, f.size, f.maxHeight, f.heights); }

MeshData BuildHeightField(const TerrainRenderer& t) {
  return BuildHeightGrid(t.resolution, t.size, t.maxHeight, t.heights, t.drawFloor);
}

MeshData BuildHeightGrid(int resolution, Vec2 size, float maxHeight, const std::vector<float>& heights, bool floor) {
  MeshData m;
  int n = resolution;
  if (n < 2 || heights.size() != static_cast<size_t>(n) * n) return m;
  float dx = size.x / (n - 1), dz = size.y / (n - 1);
  auto h = [&](int x, int z) {
    x = Clamp(x, 0, n - 1);
    z = Clamp(z, 0, n - 1);
    return heights[static_cast<size_t>(z) * n + x] * maxHeight;
  };
  m.positions.reserve(static_cast<size_t>(n) * n);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Central differences give a smooth normal for the shading.
      float sx = (h(x + 1, z) - h(x - 1, z)) / (dx * ((x > 0 && x < n - 1) ? 2 : 1));
      float sz = (h(x, z + 1) - h(x, z - 1)) / (dz * ((z > 0 && z < n - 1) ? 2 : 1));
      Add(m, {x * dx, h(x, z), z * dz}, {-sx, 1, -sz});
    }
  for (int z = 0; z + 1 < n; ++z)
    for (int x = 0; x + 1 < n; ++x) {
      uint32_t a = static_cast<uint32_t>(z * n + x), b = a + 1, c = a + n, d = c + 1;
      if (!floor && heights[a] == 0 && heights[b] == 0 && heights[c] == 0 && heights[d] == 0) continue;
      Tri(m, a, b, d, Vec3::up());
      Tri(m, a, d, c, Vec3::up());
    }
  return m;
}

}  // namespace engine
