#include "engine/physics/PhysicsInternal.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics_detail {

// Clips the ray against three pairs of faces, keeping the latest entry and the earliest exit, and
// misses once entry passes exit. Along X with half extent 1, a ray from -3 to 1 enters at 0.5,
// leaves at 1 and gets the normal -X.
bool RayBox(const btBoxShape& box, const btTransform& x, const btVector3& from, const btVector3& to, double& fraction,
            btVector3& normal) {
  btVector3 lf = x.invXform(from), lt = x.invXform(to);
  btVector3 h = box.getHalfExtentsWithMargin();
  double enter = 0, leave = 1;
  int axis = -1;
  double sign = 0;
  for (int i = 0; i < 3; ++i) {
    double a = lf[i], d = static_cast<double>(lt[i]) - a, e = h[i];
    // Parallel to these faces, the ray has no crossing to compute and must already lie between
    // them.
    if (std::fabs(d) < 1e-12) {
      if (a < -e || a > e) return false;
      continue;
    }
    double t0 = (-e - a) / d, t1 = (e - a) / d;
    double s = -1;  // entering through the face facing -axis
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    // A start exactly on a face gives 0, which is not greater, so it is treated as starting
    // inside.
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  fraction = enter;
  btVector3 n(0, 0, 0);
  if (axis >= 0) n[axis] = static_cast<btScalar>(sign);
  else n = lf - lt;  // starts inside: push back along the ray
  normal = (x.getBasis() * n).normalized();
  return true;
}


bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const double lo[3], const double hi[3]) {
  double enter = 0, leave = 1;
  for (int a = 0; a < 3; ++a) {
    const double f = from[a], d = double(to[a]) - f;
    if (d == 0) {
      if (f < lo[a] || f > hi[a]) return false;
      continue;
    }
    double u = (lo[a] - f) / d, v = (hi[a] - f) / d;
    if (u > v) std::swap(u, v);
    enter = std::max(enter, u);
    leave = std::min(leave, v);
    if (enter > leave) return false;
  }
  return true;
}

bool World::Impl::BuildShape(ColliderEntry& e, Vec3 scale, std::unique_ptr<btCollisionShape>& out, btTransform& offset) {
  Collider* c = e.c;
  Vec3 s = Abs(scale);
  offset.setIdentity();
  offset.setOrigin(Bt(Vec3::Scale(scale, c->center)));
  // Logged once per collider entry, so further attempts with bad data stay quiet.
  auto bad = [&](const std::string& why) {
    if (!e.reportedBad) Log::Error("{} on {}: {}", c->typeName(), c->gameObject().name, why);
    e.reportedBad = true;
    return false;
  };
  if (auto* b = dynamic_cast<BoxCollider*>(c)) {
    Vec3 half = Vec3::Scale(Abs(b->size), s) * 0.5f;
    out = std::make_unique<btBoxShape>(Bt(half));
  } else if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
    float r = std::fabs(sp->radius) * std::max({s.x, s.y, s.z});
    out = std::make_unique<btSphereShape>(r);
  } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
    int dir = cap->direction;
    if (dir < 0 || dir > 2) return bad("direction must be 0, 1 or 2");
    float axisScale = dir == 0 ? s.x : dir == 1 ? s.y : s.z;
    float radScale = dir == 0 ? std::max(s.y, s.z) : dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::fabs(cap->radius) * radScale;
    // Bullet wants the length without the caps: radius 0.5 and height 2 leave 1, while a radial
    // scale of 2 makes the caps take all of it and leaves 0.
    float cyl = std::max(0.0f, std::fabs(cap->height) * axisScale - 2 * r);
    if (dir == 0) out = std::make_unique<btCapsuleShapeX>(r, cyl);
    else if (dir == 1) out = std::make_unique<btCapsuleShape>(r, cyl);
    else out = std::make_unique<btCapsuleShapeZ>(r, cyl);
  } else if (auto* h = dynamic_cast<HeightFieldCollider*>(c)) {
    int n = h->resolution;
    if (n < 2) return bad("resolution must be at least 2");
    if (h->heights.size() != static_cast<size_t>(n) * n)
      return bad(fmt::format("expected {} heights, got {}", n * n, h->heights.size()));
    e.rawHeights = h->heights;
    e.heights = h->heights;
    for (float& v : e.heights) v = std::isfinite(v) ? Clamp01(v) : 0.0f;
    // Bullet keeps this pointer and does not copy the samples, which is why they live in the entry
    // beside the shape.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(n, n, e.heights.data(), btScalar(1), btScalar(0),
                                                             btScalar(1), 1, PHY_FLOAT, false);
    Vec3 span{h->size.x * s.x, h->maxHeight * s.y, h->size.y * s.z};
    // n samples have n - 1 gaps: 3 samples over 10 metres lie 5 apart.
    shape->setLocalScaling(btVector3(span.x / (n - 1), span.y, span.z / (n - 1)));
    out = std::move(shape);
    // The shape is centred on its bounds; the grid starts at the object's origin.
    offset.setOrigin(Bt(Vec3::Scale(scale, c->center) + span * 0.5f));
  } else {
    return false;
  }
  return true;
}

// KeyOf casts by these numbers without checking the type, so the two must change together.
int World::Impl::KindOf(const Collider* c) {
  if (dynamic_cast<const BoxCollider*>(c)) return 1;
  if (dynamic_cast<const SphereCollider*>(c)) return 2;
  if (dynamic_cast<const CapsuleCollider*>(c)) return 3;
  if (dynamic_cast<const HeightFieldCollider*>(c)) return 4;
  return 0;
}

ShapeKey World::Impl::KeyOf(const ColliderEntry& e, Vec3 scale) {
  const Collider* c = e.c;
  ShapeKey k;
  k.kind = e.kind;
  k.center = c->center;
  k.scale = scale;
  if (e.kind == 1) {
    k.dims = static_cast<const BoxCollider*>(c)->size;
  } else if (e.kind == 2) {
    k.radius = static_cast<const SphereCollider*>(c)->radius;
  } else if (e.kind == 3) {
    auto* cap = static_cast<const CapsuleCollider*>(c);
    k.radius = cap->radius;
    k.height = cap->height;
    k.direction = cap->direction;
  } else if (e.kind == 4) {
    // The samples themselves are not in the key, so a change of heights alone leaves it equal.
    auto* h = static_cast<const HeightFieldCollider*>(c);
    k.dims = {h->size.x, h->maxHeight, h->size.y};
    k.resolution = h->resolution;
  }
  return k;
}

}  // namespace engine::physics_detail
