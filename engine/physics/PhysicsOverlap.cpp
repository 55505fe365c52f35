// Touching or not for the shapes triggers are made of, without contact manifolds. Each test follows the
// rule Bullet's own algorithm for the pair reports a point at distance <= 0 by, worked in double.
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_detail {

namespace {

struct D3 {
  double x = 0, y = 0, z = 0;
  double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

D3 ToD(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Column `i` of a rotation: the world direction of the frame's axis i.
D3 Axis(const btMatrix3x3& m, int i) { return {m[0][i], m[1][i], m[2][i]}; }

struct Segment {
  D3 a, b;
};

Segment CapsuleCore(const btCapsuleShape& c, const btTransform& x) {
  D3 centre = ToD(x.getOrigin());
  D3 half = Axis(x.getBasis(), c.getUpAxis()) * c.getHalfHeight();
  return {centre - half, centre + half};
}

double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

double PointSegmentDistance2(D3 p, const Segment& s) {
  D3 d = s.b - s.a;
  double len2 = Dot(d, d);
  double t = len2 > 0 ? Clamp(Dot(p - s.a, d) / len2, 0, 1) : 0;
  D3 q = s.a + d * t - p;
  return Dot(q, q);
}

// Closest points of two segments (the usual clamped solve, parallel segments included).
double SegmentDistance2(const Segment& p, const Segment& q) {
  D3 d1 = p.b - p.a, d2 = q.b - q.a, r = p.a - q.a;
  double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  double s = 0, t = 0;
  if (a <= 0 && e <= 0) {
    return Dot(r, r);
  } else if (a <= 0) {
    t = Clamp(f / e, 0, 1);
  } else {
    double c = Dot(d1, r);
    if (e <= 0) {
      s = Clamp(-c / a, 0, 1);
    } else {
      double b = Dot(d1, d2), denom = a * e - b * b;
      s = denom > 0 ? Clamp((b * f - c * e) / denom, 0, 1) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp(-c / a, 0, 1);
      } else if (t > 1) {
        t = 1;
        s = Clamp((b - c) / a, 0, 1);
      }
    }
  }
  D3 c1 = p.a + d1 * s, c2 = q.a + d2 * t;
  D3 g = c1 - c2;
  return Dot(g, g);
}

double BoundingRadius(const btCollisionShape& s) {
  switch (s.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
      return std::sqrt(double(h.x()) * h.x() + double(h.y()) * h.y() + double(h.z()) * h.z());
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return static_cast<const btSphereShape&>(s).getRadius();
    default: {
      auto& c = static_cast<const btCapsuleShape&>(s);
      return double(c.getRadius()) + c.getHalfHeight();
    }
  }
}

}  // namespace

bool BoxesOverlap(const btVector3& halfA, const btTransform& xa, const btVector3& halfB, const btTransform& xb) {
  // The 15 axes of the separating-axis test, in box A's frame. Faces separate past a gap of a few
  // float roundings: Bullet's test works in float, and boxes laid face to face (a zone on a roof)
  // touch there. Edge pairs, as Bullet's box-box test does, only past a small allowance that also
  // keeps nearly parallel edges from separating boxes that overlap.
  const btMatrix3x3& ra = xa.getBasis();
  const btMatrix3x3& rb = xb.getBasis();
  D3 t = ToD(xb.getOrigin()) - ToD(xa.getOrigin());
  double A[3] = {halfA.x(), halfA.y(), halfA.z()};
  double B[3] = {halfB.x(), halfB.y(), halfB.z()};
  D3 ua[3] = {Axis(ra, 0), Axis(ra, 1), Axis(ra, 2)};
  D3 ub[3] = {Axis(rb, 0), Axis(rb, 1), Axis(rb, 2)};
  constexpr double kFaceRounding = 2.5e-7;  // relative to the distances compared
  double R[3][3], Q[3][3], p[3];
  for (int i = 0; i < 3; ++i) {
    p[i] = Dot(ua[i], t);
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Dot(ua[i], ub[j]);
      Q[i][j] = std::fabs(R[i][j]);
    }
  }
  for (int i = 0; i < 3; ++i) {
    double reach = A[i] + B[0] * Q[i][0] + B[1] * Q[i][1] + B[2] * Q[i][2];
    if (std::fabs(p[i]) - reach > kFaceRounding * (std::fabs(p[i]) + reach)) return false;
  }
  for (int j = 0; j < 3; ++j) {
    double d = std::fabs(p[0] * R[0][j] + p[1] * R[1][j] + p[2] * R[2][j]);
    double reach = A[0] * Q[0][j] + A[1] * Q[1][j] + A[2] * Q[2][j] + B[j];
    if (d - reach > kFaceRounding * (d + reach)) return false;
  }
  constexpr double kEdgeSlack = 1.0e-5;
  constexpr double kEdgeGap = 1.1920928955078125e-07;  // FLT_EPSILON
  for (auto& row : Q)
    for (double& q : row) q += kEdgeSlack;
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      double gap = std::fabs(p[i2] * R[i1][j] - p[i1] * R[i2][j]) -
                   (A[i1] * Q[i2][j] + A[i2] * Q[i1][j] + B[j1] * Q[i][j2] + B[j2] * Q[i][j1]);
      if (gap > kEdgeGap) return false;
    }
  }
  return true;
}

bool SphereBoxOverlap(double radius, const btVector3& centre, const btBoxShape& box, const btTransform& x) {
  // Bullet's sphere-box test measures from the box shrunk by its margin, then adds the margin back:
  // a box with rounded edges and corners.
  const btVector3& h = box.getHalfExtentsWithoutMargin();
  const btMatrix3x3& r = x.getBasis();
  D3 rel = ToD(centre) - ToD(x.getOrigin());
  double d2 = 0;
  for (int i = 0; i < 3; ++i) {
    double v = Dot(Axis(r, i), rel);
    double out = std::fabs(v) - h[i];
    if (out > 0) d2 += out * out;
  }
  double reach = radius + box.getMargin();
  return d2 <= reach * reach;
}

Overlap ShapesOverlap(const btCollisionShape& a, const btTransform& xa, const btCollisionShape& b,
                      const btTransform& xb) {
  int ta = a.getShapeType(), tb = b.getShapeType();
  auto capsule = [](int t) { return t == CAPSULE_SHAPE_PROXYTYPE; };
  auto known = [&](int t) { return t == BOX_SHAPE_PROXYTYPE || t == SPHERE_SHAPE_PROXYTYPE || capsule(t); };
  if (!known(ta) || !known(tb)) return Overlap::Unknown;
  if ((capsule(ta) && tb == BOX_SHAPE_PROXYTYPE) || (capsule(tb) && ta == BOX_SHAPE_PROXYTYPE)) return Overlap::Unknown;
  // Far apart by their bounding spheres: no need for the exact test.
  D3 d = ToD(xb.getOrigin()) - ToD(xa.getOrigin());
  double reach = BoundingRadius(a) + BoundingRadius(b);
  if (Dot(d, d) > reach * reach * (1 + 1e-6) + 1e-9) return Overlap::No;
  auto yes = [](bool v) { return v ? Overlap::Yes : Overlap::No; };
  if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)
    return yes(BoxesOverlap(static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), xa,
                            static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), xb));
  if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)
    return yes(SphereBoxOverlap(static_cast<const btSphereShape&>(a).getRadius(), xa.getOrigin(),
                                static_cast<const btBoxShape&>(b), xb));
  if (tb == SPHERE_SHAPE_PROXYTYPE && ta == BOX_SHAPE_PROXYTYPE)
    return yes(SphereBoxOverlap(static_cast<const btSphereShape&>(b).getRadius(), xb.getOrigin(),
                                static_cast<const btBoxShape&>(a), xa));
  // Spheres and capsules: their cores (a point, a segment) closer than the sum of the radii.
  auto core = [](const btCollisionShape& s, const btTransform& x, double& radius) {
    if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      radius = static_cast<const btSphereShape&>(s).getRadius();
      D3 c = ToD(x.getOrigin());
      return Segment{c, c};
    }
    auto& c = static_cast<const btCapsuleShape&>(s);
    radius = c.getRadius();
    return CapsuleCore(c, x);
  };
  double ra = 0, rb = 0;
  Segment sa = core(a, xa, ra), sb = core(b, xb, rb);
  double d2 = ta == SPHERE_SHAPE_PROXYTYPE ? PointSegmentDistance2(sa.a, sb)
              : tb == SPHERE_SHAPE_PROXYTYPE ? PointSegmentDistance2(sb.a, sa)
                                             : SegmentDistance2(sa, sb);
  return yes(d2 <= (ra + rb) * (ra + rb));
}

// ------------------------------------------------------------------ TriggerPair

namespace {

bool Handled(const btCollisionShape& s, bool& box, bool& capsule) {
  int t = s.getShapeType();
  if (t == BOX_SHAPE_PROXYTYPE) box = true;
  else if (t == CAPSULE_SHAPE_PROXYTYPE) capsule = true;
  else if (t != SPHERE_SHAPE_PROXYTYPE) return false;
  return true;
}

bool HandledObject(const btCollisionObject& o, bool& box, bool& capsule) {
  const btCollisionShape* s = o.getCollisionShape();
  if (!s) return false;
  if (s->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return Handled(*s, box, capsule);
  auto* c = static_cast<const btCompoundShape*>(s);
  for (int i = 0; i < c->getNumChildShapes(); ++i)
    if (!Handled(*c->getChildShape(i), box, capsule)) return false;
  return true;
}

}  // namespace

bool TriggerPair::Takes(const btCollisionObject& o0, const btCollisionObject& o1) {
  const Tag* t0 = TagOf(&o0);
  const Tag* t1 = TagOf(&o1);
  if (!t0 || !t1 || !(IsTrigger(t0) || IsTrigger(t1))) return false;
  bool box0 = false, cap0 = false, box1 = false, cap1 = false;
  if (!HandledObject(o0, box0, cap0) || !HandledObject(o1, box1, cap1)) return false;
  return !(box0 && cap1) && !(cap0 && box1);
}

TriggerPair::TriggerPair(const btCollisionAlgorithmConstructionInfo& ci, std::vector<TriggerPair*>& live)
    : btCollisionAlgorithm(ci), live_(live), slot_(live.size()) {
  live.push_back(this);
}

TriggerPair::~TriggerPair() {
  live_[slot_] = live_.back();
  live_[slot_]->slot_ = slot_;
  live_.pop_back();
}

void TriggerPair::Leaves(const btCollisionObjectWrapper& w, const btCollisionObjectWrapper& other,
                         std::vector<Leaf>& out) {
  out.clear();
  const btCollisionShape* s = w.getCollisionShape();
  const btTransform& x = w.getWorldTransform();
  auto add = [&](const btCollisionShape* shape, const btTransform& at, int index) {
    Leaf& l = out.emplace_back();
    l.shape = shape;
    l.x = at;
    l.index = index;
    shape->getAabb(at, l.lo, l.hi);
  };
  if (s->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    add(s, x, -1);
    return;
  }
  // Only the children whose bounds in the compound's frame meet the other object's there, as Bullet's
  // compound algorithms look them up in the compound's tree.
  auto* c = static_cast<const btCompoundShape*>(s);
  btVector3 lo, hi;
  other.getCollisionShape()->getAabb(x.inverseTimes(other.getWorldTransform()), lo, hi);
  const btCompoundShapeChild* children = const_cast<btCompoundShape*>(c)->getChildList();
  for (int i = 0; i < c->getNumChildShapes(); ++i) {
    const btCompoundShapeChild& child = children[i];
    if (child.m_node && !TestAabbAgainstAabb2(child.m_node->volume.Mins(), child.m_node->volume.Maxs(), lo, hi))
      continue;
    add(child.m_childShape, x * child.m_transform, i);
  }
}

void TriggerPair::processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                   const btDispatcherInfo&, btManifoldResult*) {
  obj0 = w0->getCollisionObject();
  obj1 = w1->getCollisionObject();
  touching.clear();
  // The broadphase keeps a pair while the objects' enlarged boxes meet; their own bounds, which it
  // holds too, most often do not. Those are current for every object here but a resting body: the
  // step's bounds pass skips it, and it may have moved a little in the step it came to rest.
  auto current = [](const btCollisionObject* o) {
    const Tag* t = TagOf(o);
    return o->getBroadphaseHandle() && t && (t->kind != Kind::Body || o->isActive());
  };
  if (current(obj0) && current(obj1)) {
    const btBroadphaseProxy* p0 = obj0->getBroadphaseHandle();
    const btBroadphaseProxy* p1 = obj1->getBroadphaseHandle();
    if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) return;
  }
  // A body without parts touches nothing (its stand-in shape is no collider).
  for (const btCollisionObject* o : {obj0, obj1}) {
    const Tag* t = TagOf(o);
    if (!t || (t->kind == Kind::Body && t->body->noParts)) return;
  }
  thread_local std::vector<Leaf> l0, l1;
  // A compound side first: often none of its children reaches the other side, and then that is all.
  bool compoundFirst = w0->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
  const btCollisionObjectWrapper& first = compoundFirst ? *w0 : *w1;
  const btCollisionObjectWrapper& second = compoundFirst ? *w1 : *w0;
  std::vector<Leaf>& firstLeaves = compoundFirst ? l0 : l1;
  Leaves(first, second, firstLeaves);
  if (firstLeaves.empty()) return;
  Leaves(second, first, compoundFirst ? l1 : l0);
  // Pairs of children whose bounds miss are left out first, as in Bullet's compound algorithms.
  for (const Leaf& a : l0)
    for (const Leaf& b : l1)
      if (TestAabbAgainstAabb2(a.lo, a.hi, b.lo, b.hi) &&
          ShapesOverlap(*a.shape, a.x, *b.shape, b.x) == Overlap::Yes)
        touching.push_back({a.index, b.index});
}

}  // namespace engine::physics_detail
