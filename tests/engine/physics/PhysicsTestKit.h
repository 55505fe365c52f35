// Builds small physics scenes in code: boxes, spheres, bodies, and a recorder of physics callbacks.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Writes every physics callback it receives as "Enter:Other", "Exit:Other", "Hit:Other", "Unhit:Other".
class Recorder : public engine::Component {
 public:
  std::vector<std::string> events;
  std::vector<engine::Collision> hits;
  void OnTriggerEnter(engine::Collider& other) override { events.push_back("Enter:" + other.gameObject().name); }
  void OnTriggerExit(engine::Collider& other) override { events.push_back("Exit:" + other.gameObject().name); }
  void OnCollisionEnter(engine::Collision& c) override {
    events.push_back("Hit:" + c.collider->gameObject().name);
    hits.push_back(c);
  }
  void OnCollisionExit(engine::Collision& c) override { events.push_back("Unhit:" + c.collider->gameObject().name); }
};

class PhysicsTest : public ::testing::Test {
 public:
  PhysicsTest();

  engine::GameObject* Object(const std::string& name, engine::Vec3 position, engine::GameObject* parent = nullptr);
  engine::BoxCollider* Box(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                           engine::GameObject* parent = nullptr);
  engine::SphereCollider* Sphere(const std::string& name, engine::Vec3 position, float radius,
                                 engine::GameObject* parent = nullptr);
  // A body without gravity unless asked.
  engine::Rigidbody* Body(engine::GameObject* o, bool gravity = false, float mass = 1);
  Recorder* Record(engine::GameObject* o) { return o->AddComponent<Recorder>(); }
  // Seconds of game time in fixed-step sized frames, so steps line up with frames.
  void Steps(int n) { t.Frames(n, 0.02f); }

  testing_support::TestEngine t;
};

}  // namespace physics_test
