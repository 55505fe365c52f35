// The gates of casts kept from step to step (a car's sensor gate, its wheel rays) keep what the world holds
// at rest round them: a change to it after they kept it, or a gate moving out of the room it kept, must
// still give what a full cast gives. And the order a walk of Bullet's tree meets its leaves in, which the
// wheel rays keep for their ties, worked out again from the tree.
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test {
namespace {

using namespace engine;

// A scene of its own per case of a table.
class Yard {
 public:
  Yard() { RegisterPhysicsComponents(); }
  GameObject* Object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
    GameObject* o = t.engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetPosition(position);
    return o;
  }
  BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, GameObject* parent = nullptr) {
    auto* b = Object(name, position, parent)->AddComponent<BoxCollider>();
    b->size = size;
    return b;
  }
  void Steps(int n) { t.Frames(n, 0.02f); }
  testing_support::TestEngine t;
};

void ExpectSame(const std::vector<RaycastHit>& a, const std::vector<RaycastHit>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].collider, b[i].collider) << i;
    EXPECT_EQ(a[i].distance, b[i].distance) << i;
    EXPECT_EQ(a[i].point, b[i].point) << i;
    EXPECT_EQ(a[i].normal, b[i].normal) << i;
  }
}

// Rays from `origin` to points spread through the box [lo, hi] (so that they stay in it), every one through
// the gate as in full, with and without triggers and with layer 9 masked off.
void ExpectGateSeesAll(const Physics::RayGate& gate, Vec3 origin, Vec3 lo, Vec3 hi) {
  for (float fx : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f})
    for (float fy : {0.1f, 0.5f})
      for (float fz : {0.05f, 0.35f, 0.65f, 0.95f}) {
        const Vec3 to{lo.x + (hi.x - lo.x) * fx, lo.y + (hi.y - lo.y) * fy, lo.z + (hi.z - lo.z) * fz};
        const Vec3 d = to - origin;
        for (int mask : {Physics::kAllLayers, ~(1 << 9)})
          for (bool triggers : {false, true}) {
            SCOPED_TRACE(testing::Message() << "to " << to.x << " " << to.y << " " << to.z << " mask " << mask
                                            << (triggers ? " with triggers" : ""));
            auto full = Physics::RaycastAll(origin, d, d.Magnitude(), mask, triggers);
            ExpectSame(gate.RaycastAll(origin, d, d.Magnitude(), mask, triggers), full);
            RaycastHit nearest;
            ASSERT_EQ(gate.Raycast({origin, d, d.Magnitude()}, nearest, mask, triggers), !full.empty());
            if (!full.empty()) ExpectSame({nearest}, {full[0]});
          }
      }
}

// A ground, a kerb and a post in the sensors' box, a wall and a trigger zone; the gate looked up again after
// each step, as a car's sensors do.
struct SensorYard : Yard {
  SensorYard() {
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    kerb = Box("Kerb", {3, 0.5f, 6}, {1, 1, 2});
    Box("Post", {-3, 1, 10}, {0.5f, 2, 0.5f});
    Box("Wall", {7, 1, 8}, {1, 2, 20});
    zone = Box("Zone", {0, 1, 14}, {6, 2, 1});
    zone->isTrigger = true;
    Steps(3);  // all of it at rest in the broadphase's fixed tree
  }
  void LookAndCheck() {
    gate.Look(lo, hi);
    ExpectGateSeesAll(gate, {0, 0.6f, 0}, lo + Vec3{0.5f, 0.5f, 0.5f}, hi - Vec3{0.5f, 0.5f, 0.5f});
  }
  const Vec3 lo{-8, -1, -2}, hi{8, 3, 18};
  Physics::RayGate gate;
  BoxCollider* kerb;
  BoxCollider* zone;
};

TEST(RestingGate, ASensorGateSeesEveryChangeToWhatItKept) {
  struct Case {
    const char* name;
    std::function<void(SensorYard&)> change;
  } cases[] = {
      {"a box added", [](SensorYard& y) { y.Box("Late", {0, 0.5f, 8}, {2, 1, 1}); }},
      {"a box removed", [](SensorYard& y) { Engine::Current().DestroyImmediate(&y.kerb->gameObject()); }},
      {"a box moved", [](SensorYard& y) { y.kerb->transform().SetPosition({-2, 0.5f, 4}); }},
      {"a box moved out of the room", [](SensorYard& y) { y.kerb->transform().SetPosition({60, 0.5f, 6}); }},
      {"a box resized",
       [](SensorYard& y) {
         y.kerb->size = {8, 1, 2};
         Physics::SyncTransforms();
       }},
      {"a box switched off", [](SensorYard& y) { y.kerb->SetEnabled(false); }},
      {"a box re-layered",
       [](SensorYard& y) {
         y.kerb->gameObject().layer = 9;
         Physics::SyncTransforms();
       }},
      {"a trigger moved", [](SensorYard& y) { y.zone->transform().SetPosition({-1, 1, 5}); }},
      {"the layers' rules changed", [](SensorYard&) { Physics::IgnoreLayerCollision(0, 9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SensorYard y;
    y.LookAndCheck();
    c.change(y);
    // The changed box is in the tree of objects moved lately at first, and passes to the fixed tree later.
    for (int step = 0; step < 4; ++step) {
      SCOPED_TRACE(step);
      y.Steps(1);
      y.LookAndCheck();
    }
  }
}

TEST(RestingGate, ASensorGateDrivingOnSeesWhatItComesTo) {
  Yard y;
  y.Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
  // Off the rays' grid, so that no ray grazes an edge (where the exact tests and the broadphase's own
  // culling of a full cast may round apart).
  for (int i = 0; i < 30; ++i)
    y.Box("Post" + std::to_string(i), {i % 2 ? 2.53f : -2.47f, 1, 3.07f * i + 0.31f}, {0.5f, 2, 0.5f});
  y.Steps(3);
  Physics::RayGate gate;
  for (int step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    const float z = 1.37f * step;  // well past the room a look-up keeps round its box
    const Vec3 lo{-4, -1, z - 2}, hi{4, 3, z + 12};
    gate.Look(lo, hi);
    ExpectGateSeesAll(gate, {0, 0.6f, z}, lo + Vec3{0.5f, 0.5f, 0.5f}, hi - Vec3{0.5f, 0.5f, 0.5f});
    y.Steps(1);
  }
}

// A gate kept from a world that is gone reads nothing of it in the next one.
TEST(RestingGate, ASensorGateOutlivingItsWorldLooksAfreshInTheNext) {
  Physics::RayGate gate;
  { SensorYard first;
    first.gate.Look(first.lo, first.hi);
    gate.Look(first.lo, first.hi);
  }
  SensorYard next;
  next.gate = gate;
  next.LookAndCheck();
}

// A car on four wheels resting on a ground, a pad under its front left wheel; the layer of the car (0) and
// layer 9 do not touch.
struct WheelYard : Yard {
  WheelYard() {
    Physics::IgnoreLayerCollision(0, 9);
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    pad = Box("Pad", {-0.8f, 0.02f, 1.3f}, {0.6f, 0.04f, 0.6f});
    Box("Far", {29.2f, 0.02f, 1.3f}, {0.6f, 0.04f, 0.6f});
    car = Object("Car", {0, 0.6f, 0});
    rb = car->AddComponent<Rigidbody>();
    rb->mass = 1000;
    Box("Hull", {0, 0.8f, 0}, {1.6f, 0.5f, 4}, car);
    const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    const Vec3 at[] = {{-0.8f, 0.6f, 1.3f}, {0.8f, 0.6f, 1.3f}, {-0.8f, 0.6f, -1.3f}, {0.8f, 0.6f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
      auto* w = Object(names[i], at[i], car)->AddComponent<WheelCollider>();
      w->radius = 0.35f;
      w->suspensionDistance = 0.2f;
      wheels.push_back(w);
    }
    Steps(50);
  }
  // Each wheel's ground is the first thing a full cast down from its connection point meets that it may
  // stand on: not the car, not of a layer the car does not touch.
  void ExpectWheelsOnWhatAFullCastMeets() {
    for (WheelCollider* w : wheels) {
      SCOPED_TRACE(w->gameObject().name);
      std::string below = "nothing";
      for (const RaycastHit& h : Physics::RaycastAll(w->transform().position(), Vec3::down(), 3))
        if (h.rigidbody != rb && !Physics::GetIgnoreLayerCollision(0, h.collider->gameObject().layer)) {
          below = h.collider->gameObject().name;
          break;
        }
      WheelHit hit;
      if (!w->GetGroundHit(hit)) continue;  // in the air, a moment after the car was carried away
      EXPECT_EQ(hit.collider->gameObject().name, below);
    }
  }
  BoxCollider* pad;
  GameObject* car;
  Rigidbody* rb;
  std::vector<WheelCollider*> wheels;
};

TEST(RestingGate, WheelsSeeEveryChangeToWhatTheirGateKept) {
  struct Case {
    const char* name;
    std::function<void(WheelYard&)> change;
    const char* frontLeft;  // what the front left wheel stands on after it
  } cases[] = {
      {"a pad added", [](WheelYard& y) { y.Box("Late", {0.8f, 0.02f, 1.3f}, {0.6f, 0.04f, 0.6f}); }, "Pad"},
      {"the pad removed", [](WheelYard& y) { Engine::Current().DestroyImmediate(&y.pad->gameObject()); }, "Ground"},
      {"the pad moved", [](WheelYard& y) { y.pad->transform().SetPosition({0.8f, 0.02f, -1.3f}); }, "Ground"},
      {"the pad grown under the front wheels",
       [](WheelYard& y) {
         y.pad->size = {2.4f, 0.04f, 0.6f};
         y.pad->transform().SetPosition({0, 0.02f, 1.3f});
       },
       "Pad"},
      {"the pad switched off", [](WheelYard& y) { y.pad->SetEnabled(false); }, "Ground"},
      {"the pad put on a layer the car does not touch",
       [](WheelYard& y) {
         y.pad->gameObject().layer = 9;
         Physics::SyncTransforms();
       },
       "Ground"},
      {"the car's layer made not to touch the pad's", [](WheelYard& y) {
         Physics::IgnoreLayerCollision(0, 9, false);
         y.pad->gameObject().layer = 9;
         Physics::SyncTransforms();
         y.Steps(3);
         y.ExpectWheelsOnWhatAFullCastMeets();
         Physics::IgnoreLayerCollision(0, 9);
       },
       "Ground"},
      {"the car carried away", [](WheelYard& y) { y.car->transform().SetPosition({30, 0.6f, 0}); }, "Far"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WheelYard y;
    y.ExpectWheelsOnWhatAFullCastMeets();
    c.change(y);
    for (int step = 0; step < 25; ++step) {
      SCOPED_TRACE(step);
      y.Steps(1);
      y.ExpectWheelsOnWhatAFullCastMeets();
    }
    WheelHit hit;
    ASSERT_TRUE(y.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name, c.frontLeft);
  }
}

// The order btDbvt::collideTV meets the leaves a box holds in, as WalkedBefore tells it, in a tree fresh
// and after it was reshaped the way the broadphase reshapes its trees from step to step.
TEST(RestingGate, WalkedBeforeIsTheOrderOfTheTreeWalk) {
  using physics_detail::WalkedBefore;
  btDbvt tree;
  std::vector<btDbvtNode*> leaves;
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % 1000) / 10.0f;
  };
  for (int i = 0; i < 300; ++i) {
    const btVector3 at(next(), 0, next()), size(1 + next() / 20, 1, 1 + next() / 20);
    leaves.push_back(tree.insert(btDbvtVolume::FromMM(at, at + size), nullptr));
  }
  struct Walk : btDbvt::ICollide {
    std::vector<const btDbvtNode*> met;
    void Process(const btDbvtNode* n) override { met.push_back(n); }
  };
  auto expectOrder = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const btDbvtVolume& box : {btDbvtVolume::FromMM(btVector3(-1, -1, -1), btVector3(200, 2, 200)),
                                    btDbvtVolume::FromMM(btVector3(20, -1, 30), btVector3(45, 2, 40)),
                                    btDbvtVolume::FromMM(btVector3(60, -1, 5), btVector3(62, 2, 90))}) {
      Walk walk;
      tree.collideTV(tree.m_root, box, walk);
      ASSERT_GT(walk.met.size(), 2u);
      for (size_t i = 0; i < walk.met.size(); ++i)
        for (size_t j = 0; j < walk.met.size(); ++j) {
          if (i == j) continue;
          ASSERT_EQ(WalkedBefore(walk.met[i], walk.met[j]), i < j) << i << " " << j;
        }
    }
  };
  expectOrder("fresh");
  tree.optimizeIncremental(200);
  for (int i = 0; i < 300; i += 3) tree.update(leaves[i]);
  expectOrder("reshaped");
  tree.clear();
}

}  // namespace
}  // namespace physics_test
