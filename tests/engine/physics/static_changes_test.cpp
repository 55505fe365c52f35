// A static collider changed at run time (moved, its parent moved, re-parented, switched off and on)
// is seen by the next step where it now stands: by ray casts and by the triggers it makes.
#include <functional>

#include "PhysicsTestKit.h"

namespace physics_test {
namespace {

using namespace engine;
using Events = std::vector<std::string>;

// A trigger zone and a wall under a holder at the origin, another holder and a kinematic probe at
// x = 10 (beside the rays). A plain class, so that a table of cases can make a fresh one per case.
class Stage {
 public:
  Stage() {
    RegisterPhysicsComponents();
    holder = Object("Holder", {0, 0, 0});
    other = Object("Other", {10, 0, 0});
    zone = Box("Zone", {0, 0, 0}, holder);
    zone->isTrigger = true;
    wall = Box("Wall", {0, -5, 0}, holder);
    GameObject* probe = Object("Probe", {10, 0, 0.8f});  // beside the rays, inside the zone once it comes
    probe->AddComponent<SphereCollider>()->radius = 0.3f;
    Body(probe)->isKinematic = true;
    probeEvents = probe->AddComponent<Recorder>();
    Steps(2);
  }

  GameObject* Object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
    GameObject* o = t.engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetPosition(position);
    return o;
  }
  BoxCollider* Box(const std::string& name, Vec3 position, GameObject* parent) {
    auto* b = Object(name, position, parent)->AddComponent<BoxCollider>();
    b->size = {2, 2, 2};
    return b;
  }
  Rigidbody* Body(GameObject* o) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = false;
    return rb;
  }
  void Steps(int n) { t.Frames(n, 0.02f); }

  // What a downward ray finds above x: "Zone" and/or "Wall", nearest first.
  Events HitsAt(float x) {
    Events out;
    for (const RaycastHit& h : Physics::RaycastAll({x, 50, 0}, Vec3::down(), Physics::kInfinity,
                                                   Physics::kAllLayers, true))
      out.push_back(h.collider->gameObject().name);
    return out;
  }

  testing_support::TestEngine t;
  GameObject* holder;
  GameObject* other;
  BoxCollider* zone;
  BoxCollider* wall;
  Recorder* probeEvents;
};

class StaticChangeTest : public ::testing::Test, public Stage {};

TEST_F(StaticChangeTest, StandsWhereItWasMadeBeforeAnyChange) {
  EXPECT_EQ(HitsAt(0), (Events{"Zone", "Wall"}));
  EXPECT_TRUE(HitsAt(10).empty());
  EXPECT_TRUE(probeEvents->events.empty());
}

TEST(StaticChange, EveryKindOfChangeIsSeenByTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(Stage&)> change;
  };
  const Case cases[] = {
      {"moved", [](Stage& f) {
         f.zone->transform().SetPosition({10, 0, 0});
         f.wall->transform().SetPosition({10, -5, 0});
       }},
      {"its parent moved", [](Stage& f) { f.holder->transform().SetPosition({10, 0, 0}); }},
      {"re-parented keeping its local pose", [](Stage& f) {
         f.zone->transform().SetParent(&f.other->transform(), false);
         f.wall->transform().SetParent(&f.other->transform(), false);
       }},
      {"moved while switched off, then on", [](Stage& f) {
         f.zone->SetEnabled(false);
         f.wall->gameObject().SetActive(false);
         f.Steps(1);
         f.holder->transform().SetPosition({10, 0, 0});
         f.Steps(1);
         f.zone->SetEnabled(true);
         f.wall->gameObject().SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage f;
    c.change(f);
    f.Steps(1);
    EXPECT_TRUE(f.HitsAt(0).empty());
    EXPECT_EQ(f.HitsAt(10), (Events{"Zone", "Wall"}));
    EXPECT_EQ(f.probeEvents->events, (Events{"Enter:Zone"}));
  }
}

TEST_F(StaticChangeTest, SwitchedOffIsGoneAtTheNextStepAndSendsNoExit) {
  holder->transform().SetPosition({10, 0, 0});
  Steps(1);
  ASSERT_EQ(probeEvents->events, (Events{"Enter:Zone"}));
  zone->SetEnabled(false);
  wall->gameObject().SetActive(false);
  Steps(1);
  EXPECT_TRUE(HitsAt(10).empty());
  EXPECT_EQ(probeEvents->events, (Events{"Enter:Zone"}));
}

TEST_F(StaticChangeTest, MovedAwayFromABodyItSendsExit) {
  holder->transform().SetPosition({10, 0, 0});
  Steps(1);
  holder->transform().SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(HitsAt(0), (Events{"Zone", "Wall"}));
  EXPECT_EQ(probeEvents->events, (Events{"Enter:Zone", "Exit:Zone"}));
}

TEST_F(StaticChangeTest, ReParentedUnderABodyItMovesWithTheBodyAndBackOutItStaysPut) {
  GameObject* carrier = Object("Carrier", {10, 0, 0});
  Rigidbody* rb = Body(carrier);
  rb->isKinematic = true;
  wall->transform().SetParent(&carrier->transform(), false);  // local (0, -5, 0): now below the carrier
  Steps(1);
  EXPECT_EQ(HitsAt(10), (Events{"Wall"}));
  EXPECT_EQ(wall->attachedRigidbody(), rb);
  rb->MovePosition({20, 0, 0});
  Steps(1);
  EXPECT_TRUE(HitsAt(10).empty());
  EXPECT_EQ(HitsAt(20), (Events{"Wall"}));

  wall->transform().SetParent(nullptr, true);
  Steps(1);
  carrier->transform().SetPosition({30, 0, 0});
  Steps(1);
  EXPECT_EQ(HitsAt(20), (Events{"Wall"}));
  EXPECT_TRUE(HitsAt(30).empty());
}

TEST_F(StaticChangeTest, ABodyAddedAboveTakesItAndRemovedLeavesItStatic) {
  Rigidbody* rb = Body(holder);
  rb->isKinematic = true;
  Steps(1);
  EXPECT_EQ(zone->attachedRigidbody(), rb);
  rb->MovePosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(HitsAt(10), (Events{"Zone", "Wall"}));
  Steps(1);  // a trigger riding a body follows it after the step, so it overlaps from the next one
  EXPECT_EQ(probeEvents->events, (Events{"Enter:Zone"}));

  rb->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(HitsAt(10), (Events{"Zone", "Wall"}));
  holder->transform().SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(HitsAt(0), (Events{"Zone", "Wall"}));
  EXPECT_TRUE(HitsAt(10).empty());
}

TEST_F(StaticChangeTest, AttachedBodyFollowsParentsComponentsAndCopies) {
  EXPECT_EQ(zone->attachedRigidbody(), nullptr);
  Rigidbody* rb = Body(holder);
  EXPECT_EQ(zone->attachedRigidbody(), rb);
  zone->transform().SetParent(&other->transform(), true);
  EXPECT_EQ(zone->attachedRigidbody(), nullptr);
  zone->transform().SetParent(&holder->transform(), true);
  EXPECT_EQ(zone->attachedRigidbody(), rb);
  GameObject* copy = Instantiate(*holder, Vec3{20, 0, 0});
  auto* copyZone = copy->GetComponentsInChildren<BoxCollider>()[0];
  EXPECT_EQ(copyZone->attachedRigidbody(), copy->GetComponent<Rigidbody>());
  EXPECT_NE(copyZone->attachedRigidbody(), rb);
  Engine::Current().DestroyImmediate(rb);
  EXPECT_EQ(zone->attachedRigidbody(), nullptr);
  EXPECT_NE(copyZone->attachedRigidbody(), nullptr);
  Engine::Current().DestroyImmediate(copy);
  EXPECT_EQ(zone->attachedRigidbody(), nullptr);
}

TEST_F(StaticChangeTest, FieldEditsWaitForAMoveOrAnExplicitSync) {
  wall->size = {2, 2, 30};  // reaches z = 15 once read
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({0, 50, 10}, Vec3::down()));
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({0, 50, 10}, Vec3::down()));
  wall->size = {2, 2, 2};
  wall->transform().SetPosition({0, -5, 0});  // the same place, but a move all the same
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({0, 50, 10}, Vec3::down()));
}

}  // namespace
}  // namespace physics_test
