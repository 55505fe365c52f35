/*
 * Registers the fields of each collider shape for reflection, the shared base fields first, and
 * samples terrain heights. The sampler reads the component's own fields, not the simulation shape,
 * so an edit shows in the next call.
 */
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  ReflectBase(t);
  t.Field("size", &BoxCollider::size);
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  ReflectBase(t);
  t.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  ReflectBase(t);
  t.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

void HeightFieldCollider::Reflect(TypeBuilder<HeightFieldCollider>& t) {
  ReflectBase(t);
  t.Field("resolution", &HeightFieldCollider::resolution)
      .Field("size", &HeightFieldCollider::size)
      .Field("maxHeight", &HeightFieldCollider::maxHeight)
      .Field("heights", &HeightFieldCollider::heights);
}

float HeightFieldCollider::SampleHeight(float localX, float localZ) const {
  int n = resolution;
  // Unusable data leaves here, before the divisions by size and the indexing below.
  if (n < 2 || heights.size() != static_cast<size_t>(n) * n || size.x <= 0 || size.y <= 0) return 0;
  float fx = (localX - center.x) / size.x * (n - 1), fz = (localZ - center.z) / size.y * (n - 1);
  // The negated test also turns away NaN coordinates.
  if (!(fx >= 0 && fz >= 0 && fx <= n - 1 && fz <= n - 1)) return 0;
  // The far edge belongs to the last cell: with resolution 3, size.x 10 and centre 0, localX 10
  // gives fx 2, x0 1 and tx 1, so x0 + 1 stays in range.
  int x0 = std::min(static_cast<int>(fx), n - 2), z0 = std::min(static_cast<int>(fz), n - 2);
  float tx = fx - x0, tz = fz - z0;
  auto h = [&](int x, int z) { return Clamp01(heights[static_cast<size_t>(z) * n + x]); };
  float a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * tx;
  float b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * tx;
  return (a + (b - a) * tz) * maxHeight + center.y;
}

}  // namespace engine
