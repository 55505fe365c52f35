// A fixture for the vehicle kit tests: a fresh engine with the kit's types registered, and a car
// on four wheel colliders built in code, optionally on a flat box ground.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/UiTypes.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleTypes.h"

namespace vehicle_test {

class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() {
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    engine::RegisterVehicleComponents();
    engine::Screen::SetResolution(1920, 1080);
  }

  engine::GameObject* MakeGround() {
    engine::GameObject* g = t.engine.CreateGameObject("Ground");
    g->tag = "Road";
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<engine::BoxCollider>()->size = {1000, 1, 1000};
    return g;
  }

  // A 1200 kg car facing +z, its wheels just touching the ground at the origin (its body clear of it). T is CarController or a test
  // controller derived from it; its creation hooks run before the wheels exist.
  template <typename T = engine::CarController>
  T* MakeCar(const std::string& name = "Car", bool withBody = true) {
    engine::GameObject* o = t.engine.CreateGameObject(name);
    o->transform().SetPosition({0, 0.05f, 0});
    if (withBody) {
      auto* rb = o->AddComponent<engine::Rigidbody>();
      rb->mass = 1200;
      auto* box = o->AddComponent<engine::BoxCollider>();
      box->size = {1.8f, 0.6f, 4.0f};
      box->center = {0, 1.0f, 0};
    }
    T* car = o->template AddComponent<T>();
    auto wheel = [&](const char* n, float x, float z) {
      engine::GameObject* w = t.engine.CreateGameObject(n, &o->transform());
      w->transform().SetLocalPosition({x, 0.5f, z});
      auto* wc = w->AddComponent<engine::WheelCollider>();
      wc->radius = 0.35f;
      wc->suspensionDistance = 0.3f;
      return engine::Ref<engine::WheelCollider>(wc);
    };
    car->frontLeftWheel = wheel("FL", -0.8f, 1.3f);
    car->frontRightWheel = wheel("FR", 0.8f, 1.3f);
    car->rearLeftWheel = wheel("RL", -0.8f, -1.3f);
    car->rearRightWheel = wheel("RR", 0.8f, -1.3f);
    return car;
  }

  testing_support::TestEngine t;
};

}  // namespace vehicle_test
