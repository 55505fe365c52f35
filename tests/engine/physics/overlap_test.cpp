// The touching tests trigger pairs use instead of contact manifolds, against what Bullet's own algorithm
// for the same two shapes reports (a contact point at distance <= 0).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsInternal.h"

namespace {

using engine::physics_detail::Overlap;
using engine::physics_detail::ShapesOverlap;

enum class Kind { Box, Sphere, CapsuleY, CapsuleX };

struct Shape {
  Kind kind;
  btVector3 size;  // half extents; or radius in x, and for capsules the half height of the core in y
  btVector3 at;
  btVector3 degrees{0, 0, 0};  // turned about x, then y, then z
};

std::unique_ptr<btCollisionShape> Make(const Shape& s) {
  switch (s.kind) {
    case Kind::Box: return std::make_unique<btBoxShape>(s.size);
    case Kind::Sphere: return std::make_unique<btSphereShape>(s.size.x());
    case Kind::CapsuleY: return std::make_unique<btCapsuleShape>(s.size.x(), 2 * s.size.y());
    case Kind::CapsuleX: return std::make_unique<btCapsuleShapeX>(s.size.x(), 2 * s.size.y());
  }
  return nullptr;
}

btTransform Place(const Shape& s) {
  const btScalar k = SIMD_PI / 180;
  btQuaternion q = btQuaternion(btVector3(0, 0, 1), s.degrees.z() * k) *
                   btQuaternion(btVector3(0, 1, 0), s.degrees.y() * k) *
                   btQuaternion(btVector3(1, 0, 0), s.degrees.x() * k);
  return btTransform(q, s.at);
}

// Bullet's answer: one collision pass over the two shapes alone.
bool BulletTouches(btCollisionShape& a, const btTransform& xa, btCollisionShape& b, const btTransform& xb) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  btCollisionObject oa, ob;
  oa.setCollisionShape(&a);
  oa.setWorldTransform(xa);
  ob.setCollisionShape(&b);
  ob.setWorldTransform(xb);
  world.addCollisionObject(&oa);
  world.addCollisionObject(&ob);
  world.performDiscreteCollisionDetection();
  bool touches = false;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) touches = touches || m->getContactPoint(k).getDistance() <= 0;
  }
  world.removeCollisionObject(&ob);
  world.removeCollisionObject(&oa);
  return touches;
}

struct Case {
  std::string name;
  Shape a, b;
  Overlap expected;
};

const btScalar kRoot2 = std::sqrt(btScalar(2));
const btScalar kRoot3 = std::sqrt(btScalar(3));
const btVector3 kUnit(1, 1, 1);

// A sphere of radius 0.5 whose centre lies `d` beyond the corner (1, 1, 1) of the unit box, along its diagonal.
Shape NearCorner(btScalar d) { return {Kind::Sphere, {0.5f, 0, 0}, kUnit + kUnit * (d / kRoot3)}; }

const std::vector<Case> kCases = {
    {"BoxesApartByAHair", {Kind::Box, kUnit, {0, 0, 0}}, {Kind::Box, kUnit, {2.01f, 0, 0}}, Overlap::No},
    {"BoxesOverlapping", {Kind::Box, kUnit, {0, 0, 0}}, {Kind::Box, kUnit, {1.99f, 0.5f, 0}}, Overlap::Yes},
    {"BoxFacesTouching", {Kind::Box, kUnit, {0, 0, 0}}, {Kind::Box, {2, 0.5f, 0.5f}, {3, 0, 0}}, Overlap::Yes},
    // Heights that meet only up to float rounding, as a zone laid on a car's roof.
    {"BoxLaidOnAnotherInFloat", {Kind::Box, {0.9f, 0.55f, 2.1f}, {150, 1.14f, 397}},
     {Kind::Box, {0.8f, 0.2f, 1.8f}, {150, 1.89f, 397}}, Overlap::Yes},
    {"BoxLaidJustOverAnother", {Kind::Box, {0.9f, 0.55f, 2.1f}, {150, 1.14f, 397}},
     {Kind::Box, {0.8f, 0.2f, 1.8f}, {150, 1.8901f, 397}}, Overlap::No},
    // A box turned 45 degrees about y puts an edge into the other's face.
    {"TurnedBoxEdgeIntoFace", {Kind::Box, kUnit, {0, 0, 0}},
     {Kind::Box, kUnit, {1 + kRoot2 - 0.01f, 0.3f, 0}, {0, 45, 0}}, Overlap::Yes},
    {"TurnedBoxEdgeShortOfFace", {Kind::Box, kUnit, {0, 0, 0}},
     {Kind::Box, kUnit, {1 + kRoot2 + 0.01f, 0.3f, 0}, {0, 45, 0}}, Overlap::No},
    // A ridge along z under a ridge along x: only the cross of the two edges separates them.
    {"EdgesCrossingApart", {Kind::Box, kUnit, {0, 0, 0}, {0, 0, 45}},
     {Kind::Box, kUnit, {0, 2 * kRoot2 + 0.01f, 0}, {45, 0, 0}}, Overlap::No},
    {"EdgesCrossingInto", {Kind::Box, kUnit, {0, 0, 0}, {0, 0, 45}},
     {Kind::Box, kUnit, {0, 2 * kRoot2 - 0.01f, 0}, {45, 0, 0}}, Overlap::Yes},
    {"TiltedSmallBoxOnHugeBox", {Kind::Box, {2000, 5, 2000}, {1500, -5, -700}},
     {Kind::Box, {1, 0.5f, 2}, {1480.3f, 0.45f, -690.1f}, {3, 30, -2}}, Overlap::Yes},
    {"TiltedSmallBoxOverHugeBox", {Kind::Box, {2000, 5, 2000}, {1500, -5, -700}},
     {Kind::Box, {1, 0.5f, 2}, {1480.3f, 0.8f, -690.1f}, {3, 30, -2}}, Overlap::No},
    // Bullet rounds the box's edges and corners by its margin (0.04) against a sphere.
    {"SphereInsideTheCornerButOutsideItsRounding", {Kind::Box, kUnit, {0, 0, 0}}, NearCorner(0.49f), Overlap::No},
    {"SphereOverTheRoundedCorner", {Kind::Box, kUnit, {0, 0, 0}}, NearCorner(0.45f), Overlap::Yes},
    {"SphereOnATurnedFace", {Kind::Box, kUnit, {0, 0, 0}, {0, 30, 0}}, {Kind::Sphere, {0.5f, 0, 0}, {0, 1.49f, 0.2f}},
     Overlap::Yes},
    {"SphereOffATurnedFace", {Kind::Box, kUnit, {0, 0, 0}, {0, 30, 0}}, {Kind::Sphere, {0.5f, 0, 0}, {0, 1.51f, 0.2f}},
     Overlap::No},
    {"SphereCentreInsideBox", {Kind::Box, kUnit, {0, 0, 0}}, {Kind::Sphere, {0.1f, 0, 0}, {0.2f, 0, 0}}, Overlap::Yes},
    {"SpheresApart", {Kind::Sphere, {1, 0, 0}, {0, 0, 0}}, {Kind::Sphere, {0.5f, 0, 0}, {0, 1.51f, 0}}, Overlap::No},
    {"SpheresOverlapping", {Kind::Sphere, {1, 0, 0}, {0, 0, 0}}, {Kind::Sphere, {0.5f, 0, 0}, {1.06f, 1.06f, 0}},
     Overlap::Yes},
    {"SphereBesideCapsuleSide", {Kind::CapsuleY, {0.5f, 1, 0}, {0, 0, 0}}, {Kind::Sphere, {0.5f, 0, 0}, {0.99f, 0.7f, 0}},
     Overlap::Yes},
    {"SphereOffCapsuleSide", {Kind::CapsuleY, {0.5f, 1, 0}, {0, 0, 0}}, {Kind::Sphere, {0.5f, 0, 0}, {1.01f, 0.7f, 0}},
     Overlap::No},
    {"SphereOnTurnedCapsuleCap", {Kind::CapsuleY, {0.5f, 1, 0}, {0, 0, 0}, {0, 0, 90}},
     {Kind::Sphere, {0.5f, 0, 0}, {-1.9f, 0.3f, 0}}, Overlap::Yes},
    {"SphereOffTurnedCapsuleCap", {Kind::CapsuleY, {0.5f, 1, 0}, {0, 0, 0}, {0, 0, 90}},
     {Kind::Sphere, {0.5f, 0, 0}, {-1.9f, 0.5f, 0}}, Overlap::No},
    {"CapsulesCrossing", {Kind::CapsuleY, {0.5f, 1, 0}, {0, 0, 0}}, {Kind::CapsuleX, {0.5f, 2, 0}, {0.3f, 0.5f, 0.99f}},
     Overlap::Yes},
    {"CapsulesCrossingApart", {Kind::CapsuleY, {0.5f, 1, 0}, {0, 0, 0}},
     {Kind::CapsuleX, {0.5f, 2, 0}, {0.3f, 0.5f, 1.01f}}, Overlap::No},
    {"CapsulesSideBySide", {Kind::CapsuleY, {0.5f, 1, 0}, {0, 0, 0}}, {Kind::CapsuleY, {0.3f, 1, 0}, {0.79f, 1.5f, 0}},
     Overlap::Yes},
    {"CapsulesEndToEnd", {Kind::CapsuleY, {0.5f, 1, 0}, {0, 0, 0}}, {Kind::CapsuleY, {0.3f, 1, 0}, {0, 2.81f, 0}},
     Overlap::No},
    // Left to Bullet.
    {"CapsuleAndBox", {Kind::CapsuleY, {0.5f, 1, 0}, {0, 0, 0}}, {Kind::Box, kUnit, {0, 0, 0}}, Overlap::Unknown},
};

class ShapesOverlapTest : public ::testing::TestWithParam<Case> {};

TEST_P(ShapesOverlapTest, AgreesWithBulletEitherWayRound) {
  const Case& c = GetParam();
  auto a = Make(c.a), b = Make(c.b);
  btTransform xa = Place(c.a), xb = Place(c.b);
  EXPECT_EQ(ShapesOverlap(*a, xa, *b, xb), c.expected);
  EXPECT_EQ(ShapesOverlap(*b, xb, *a, xa), c.expected);
  if (c.expected == Overlap::Unknown) return;
  EXPECT_EQ(BulletTouches(*a, xa, *b, xb), c.expected == Overlap::Yes);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapesOverlapTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
