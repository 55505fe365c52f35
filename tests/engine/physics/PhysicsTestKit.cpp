/*
 * Makes test objects inside the fixture's engine `t`. Box and Sphere go through Object for naming,
 * parenting and placement, then add and size one collider; Body works on an object that already
 * exists.
 */
#include "PhysicsTestKit.h"

namespace physics_test {

using namespace engine;

PhysicsTest::PhysicsTest() { RegisterPhysicsComponents(); }

GameObject* PhysicsTest::Object(const std::string& name, Vec3 position, GameObject* parent) {
  GameObject* o = t.engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  // World position, set after parenting: (-2, 1, 0) under a parent at (0, 1, 0) becomes local (-2,
  // 0, 0).
  o->transform().SetPosition(position);
  return o;
}

BoxCollider* PhysicsTest::Box(const std::string& name, Vec3 position, Vec3 size, GameObject* parent) {
  auto* b = Object(name, position, parent)->AddComponent<BoxCollider>();
  b->size = size;
  return b;
}

SphereCollider* PhysicsTest::Sphere(const std::string& name, Vec3 position, float radius, GameObject* parent) {
  auto* s = Object(name, position, parent)->AddComponent<SphereCollider>();
  s->radius = radius;
  return s;
}

Rigidbody* PhysicsTest::Body(GameObject* o, bool gravity, float mass) {
  auto* rb = o->AddComponent<Rigidbody>();
  rb->useGravity = gravity;
  rb->mass = mass;
  return rb;
}

}  // namespace physics_test
