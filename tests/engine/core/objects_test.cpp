// Objects: handles that read null once their target is gone, look-ups, Instantiate, SendMessage and
// objects kept across scene loads.
#include "CoreTestKit.h"
#include "engine/core/Statics.h"

using namespace engine;
using core_test::Journal;
using core_test::Logged;
using core_test::Probe;
using core_test::Holder;
using core_test::Near;

namespace {

// Checks object lifetime, look-up, cloning and by-name messages against a running engine. Tests
// build objects with Make or from scene text, advance time with Frame, then compare handles,
// pointers and the shared Journal, in which Probe records its callbacks. LookupTest and
// InstantiateTest derive from this fixture and set up their own objects before their tests. Order
// matters: a deferred destroy shows its effect after a Frame, and the Journal is cleared just
// before the steps whose callbacks are to be compared in full.
class ObjectsTest : public core_test::CoreTest {};

// Destroys its victim in Update and looks at the handle again in LateUpdate.
class Killer : public Component {
 public:
  Ref<GameObject> victim;
  bool victimSeenInLateUpdate = false;
  void Update() override {
    // The handle reads null once the victim is gone, so this test keeps later frames from passing
    // a dead object to Destroy.
    if (victim) engine::Destroy(victim.get());
  }
  // LateUpdate follows Update in the same frame, so true here means the destroy asked for in
  // Update has not landed yet. The flag is overwritten on each run, which is why the test reads it
  // after a single frame.
  void LateUpdate() override { victimSeenInLateUpdate = static_cast<bool>(victim); }
};

// ---------------------------------------------------------------- handles

TEST_F(ObjectsTest, RefReadsNullAfterDestroyAtTheEndOfTheFrame) {
  GameObject* a = Make("A");
  GameObject* child = Make("Child", &a->transform());
  // The handles cover the object, its child, a component, the child's Transform and a base-typed
  // copy of another handle. Destroying the parent alone has to empty the whole set.
  Ref<GameObject> ra(a), rc(child);
  Ref<Probe> rp(a->GetComponent<Probe>());
  Ref<Transform> rt(&child->transform());
  Ref<Component> rbase = rp;
  auto* killer = E().CreateGameObject("Killer")->AddComponent<Killer>();
  killer->victim = a;

  Frame();
  EXPECT_TRUE(killer->victimSeenInLateUpdate) << "a deferred destroy waits for the end of the frame";
  for (bool alive : {bool(ra), bool(rc), bool(rp), bool(rt), bool(rbase)}) EXPECT_FALSE(alive);
  EXPECT_TRUE(ra == nullptr);
  EXPECT_EQ(rp.get(), nullptr);
  EXPECT_TRUE(Logged("A:OnDestroy"));
  EXPECT_TRUE(Logged("Child:OnDestroy"));
}

TEST_F(ObjectsTest, RefReadsNullAtOnceAfterDestroyImmediate) {
  GameObject* a = Make("A");
  Ref<GameObject> ra(a);
  Ref<Probe> rp(a->GetComponent<Probe>());
  // Unlike Destroy, this takes effect inside the call, so the handles are checked with no Frame in
  // between. OnDestroy has already run by then and is the last entry in the Journal.
  DestroyImmediate(a);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rp);
  EXPECT_EQ(Journal().back(), "A:OnDestroy");
  Frame();  // nothing left to run for it
  EXPECT_FALSE(Logged("A:Update"));
}

TEST_F(ObjectsTest, DestroyingAComponentLeavesItsObject) {
  GameObject* a = Make("A");
  Ref<Probe> rp(a->GetComponent<Probe>());
  // Destroying a component is deferred as well: the handle still reads true until the frame ends.
  // After that the object lives on without its Probe, and OnDisable and OnDestroy have both run.
  Destroy(rp.get());
  EXPECT_TRUE(rp);
  Frame();
  EXPECT_FALSE(rp);
  EXPECT_TRUE(a->alive());
  EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(Logged("A:OnDisable"));
  EXPECT_TRUE(Logged("A:OnDestroy"));
}

TEST_F(ObjectsTest, RefReadsNullAfterASceneSwitch) {
  GameObject* a = Make("A");
  Ref<GameObject> ra(a);
  Ref<Probe> rp(a->GetComponent<Probe>());
  // The switch itself removes the old scene's objects; no Frame is needed before the handles read
  // null.
  ASSERT_NE(t.LoadSceneText(R"({"objects": [{"name": "B"}]})", "Next"), nullptr);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rp);
  EXPECT_NE(GameObject::Find("B"), nullptr);
}

TEST_F(ObjectsTest, RefConvertsAlongTheTypeTree) {
  GameObject* a = Make("A");
  Ref<Component> base(a->GetComponent<Probe>());
  // As is a checked conversion: it gives the same pointer when the object really has the asked
  // type, and null when it doesn't, as with Holder on a Probe.
  EXPECT_EQ(base.As<Probe>().get(), a->GetComponent<Probe>());
  EXPECT_EQ(base.As<Holder>().get(), nullptr);
  Ref<Object> any(a);
  EXPECT_EQ(any.As<GameObject>().get(), a);
  Ref<GameObject> none;
  EXPECT_FALSE(none);
  EXPECT_TRUE(none == nullptr);
}

// ---------------------------------------------------------------- look-ups

class LookupTest : public ObjectsTest {
 protected:
  void SetUp() override {
    // The scene is laid out to tell the look-up rules apart. Two objects are called Hand, one
    // nested and one a later root. Deep is not marked inactive itself but sits under inactive
    // Hidden, and Leg is an active object whose Probe is disabled. Changing the order or flags
    // here changes the expected lists in the tests below.
    ASSERT_NE(t.LoadSceneText(R"({"objects": [
      {"name": "Root", "tag": "Player", "components": [{"type": "Holder"}], "children": [
        {"name": "Arm", "tag": "Enemy", "children": [
          {"name": "Hand", "tag": "Enemy", "components": [{"type": "Probe"}]}]},
        {"name": "Hidden", "tag": "Enemy", "active": false,
         "components": [{"type": "Probe", "label": "hidden"}],
         "children": [{"name": "Deep", "components": [{"type": "Holder"}]}]},
        {"name": "Leg", "tag": "Enemy", "components": [{"type": "Probe", "enabled": false}]}]},
      {"name": "Other", "tag": "Enemy", "components": [{"type": "Probe"}]},
      {"name": "Sleeper", "active": false, "components": [{"type": "Probe"}]},
      {"name": "Hand"}
    ]})"),
              nullptr);
    root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
  }
  // Turning pointers into names lets one comparison check membership, order and count, and makes a
  // failure readable.
  static std::vector<std::string> Names(const std::vector<GameObject*>& v) {
    std::vector<std::string> out;
    for (auto* o : v) out.push_back(o->name);
    return out;
  }
  // Does the same for components, giving the name of the object each one sits on.
  template <typename T>
  static std::vector<std::string> Owners(const std::vector<T*>& v) {
    std::vector<std::string> out;
    for (auto* c : v) out.push_back(c->gameObject().name);
    return out;
  }
  GameObject* root = nullptr;
};

TEST_F(LookupTest, FindByNameSeesActiveObjectsOnly) {
  GameObject* hand = GameObject::Find("Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->transform().parent()->gameObject().name, "Arm") << "the first in scene order";
  // Deep is missed because its parent is inactive, so what counts is being active in the
  // hierarchy, not the object's own flag. An empty name finds nothing.
  for (const char* hidden : {"Hidden", "Deep", "Sleeper", "Nope", ""}) EXPECT_EQ(GameObject::Find(hidden), nullptr) << hidden;
  EXPECT_EQ(GameObject::Find("Root/Arm/Hand"), hand);
  EXPECT_EQ(GameObject::Find("Root/Hidden/Deep"), nullptr);
}

TEST_F(LookupTest, FindByTagInSceneOrder) {
  EXPECT_EQ(GameObject::FindWithTag("Enemy")->name, "Arm");
  EXPECT_EQ(GameObject::FindWithTag("Player"), root);
  EXPECT_EQ(GameObject::FindWithTag("Nope"), nullptr);
  using V = std::vector<std::string>;
  // The order is depth first with parents before children: Arm, then its child Hand, then Leg,
  // then the next root, Other. Hidden has the tag too but is left out while inactive.
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Enemy")), (V{"Arm", "Hand", "Leg", "Other"}));
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Nope").empty());

  // FindByPath is used because GameObject::Find would not see the inactive object. Once active,
  // Hidden takes its place in scene order between Hand and Leg, while the newly created Late comes
  // last.
  FindByPath("Root/Hidden")->SetActive(true);
  E().CreateGameObject("Late")->tag = "Enemy";
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Enemy")), (V{"Arm", "Hand", "Hidden", "Leg", "Other", "Late"}));
  // The order stays the same from call to call.
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Enemy")), Names(GameObject::FindGameObjectsWithTag("Enemy")));
}

TEST_F(LookupTest, ComponentsOnSelfChildrenAndParents) {
  using V = std::vector<std::string>;
  EXPECT_NE(root->GetComponent<Holder>(), nullptr);
  EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponent("Holder"), root->GetComponent<Holder>());
  EXPECT_EQ(root->GetComponent("Probe"), nullptr);
  EXPECT_EQ(root->GetComponents<Component>().size(), 2u) << "the Transform and the Holder";

  EXPECT_EQ(root->GetComponentInChildren<Probe>()->gameObject().name, "Hand");
  // Leg is listed although its Probe is disabled: the search filters on active objects, not on
  // enabled components. Passing true adds those on inactive objects, here Hidden.
  EXPECT_EQ(Owners(root->GetComponentsInChildren<Probe>()), (V{"Hand", "Leg"}));
  EXPECT_EQ(Owners(root->GetComponentsInChildren<Probe>(true)), (V{"Hand", "Hidden", "Leg"}));
  EXPECT_EQ(Owners(root->GetComponentsInChildren<Holder>()), (V{"Root"}));
  EXPECT_EQ(Owners(root->GetComponentsInChildren<Holder>(true)), (V{"Root", "Deep"}));
  GameObject* hidden = FindByPath("Root/Hidden");
  // Starting from an inactive object doesn't lift the filter; Deep is found once inactive ones are
  // asked for.
  EXPECT_EQ(hidden->GetComponentInChildren<Holder>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<Holder>(true)->gameObject().name, "Deep");

  GameObject* hand = FindByPath("Root/Arm/Hand");
  // The search climbs from Hand through Arm to Root. It doesn't look sideways or down, so Root
  // finds no Probe above itself even though its children have some.
  EXPECT_EQ(hand->GetComponentInParent<Holder>(), root->GetComponent<Holder>());
  EXPECT_EQ(hand->GetComponentInParent<Probe>(), hand->GetComponent<Probe>()) << "self counts";
  EXPECT_EQ(root->GetComponentInParent<Probe>(), nullptr);
  EXPECT_EQ(hand->GetComponent<Probe>()->GetComponentInParent<Holder>(), root->GetComponent<Holder>());

  EXPECT_EQ(FindObjectOfType<Probe>()->gameObject().name, "Hand");
  EXPECT_EQ(Owners(FindObjectsOfType<Probe>()), (V{"Hand", "Leg", "Other"}));
  EXPECT_EQ(Owners(FindObjectsOfType<Probe>(true)), (V{"Hand", "Hidden", "Leg", "Other", "Sleeper"}));
  EXPECT_EQ(FindObjectOfType<Killer>(), nullptr);
}

TEST_F(LookupTest, ChildrenByIndexAndPath) {
  Transform& r = root->transform();
  ASSERT_EQ(r.childCount(), 3);
  EXPECT_EQ(r.GetChild(0)->gameObject().name, "Arm");
  EXPECT_EQ(r.GetChild(1)->gameObject().name, "Hidden");
  EXPECT_EQ(r.GetChild(2)->gameObject().name, "Leg");
  // An index past either end gives null, so callers can probe without checking childCount first.
  EXPECT_EQ(r.GetChild(3), nullptr);
  EXPECT_EQ(r.GetChild(-1), nullptr);
  EXPECT_EQ(r.GetChild(1)->GetSiblingIndex(), 1);

  EXPECT_EQ(r.Find("Arm/Hand")->gameObject().name, "Hand");
  EXPECT_EQ(r.Find("Hidden/Deep")->gameObject().name, "Deep") << "inactive children included";
  EXPECT_EQ(r.Find("Hand"), nullptr) << "only direct children by a plain name";
  EXPECT_EQ(r.Find("Arm/Nope"), nullptr);
  EXPECT_EQ(r.Find(""), nullptr);

  EXPECT_EQ(&r.Find("Arm/Hand")->root(), &r);
  EXPECT_TRUE(r.Find("Arm/Hand")->IsChildOf(r));
  EXPECT_FALSE(r.IsChildOf(*r.Find("Arm")));

  // Kept for last, since moving Leg to the front shifts the indices the checks above rely on.
  r.GetChild(2)->SetAsFirstSibling();
  EXPECT_EQ(r.GetChild(0)->gameObject().name, "Leg");
}

TEST_F(LookupTest, FindByPathFromASceneRoot) {
  EXPECT_EQ(FindByPath("Root/Hidden/Deep")->name, "Deep");
  EXPECT_EQ(FindByPath("/Root/Arm")->name, "Arm");
  EXPECT_EQ(FindByPath("Sleeper")->name, "Sleeper");
  // The bad paths cover a first name that is not a scene root, an unknown root, a step below a
  // leaf, an empty step between slashes and an empty path. A single leading slash is accepted, as
  // the Arm check shows.
  for (const char* bad : {"Arm", "Nope/Arm", "Root/Arm/Hand/Extra", "Root//Arm", ""})
    EXPECT_EQ(FindByPath(bad), nullptr) << bad;
}

// ---------------------------------------------------------------- Instantiate

class InstantiateTest : public ObjectsTest {
 protected:
  // Tank owns Holder, and its child Turret owns a Probe; World stands outside. Holder's references
  // point both into the tank and out to World, so a clone can show which are remapped and which
  // stay.
  void SetUp() override {
    world = E().CreateGameObject("World");
    tank = E().CreateGameObject("Tank");
    holder = tank->AddComponent<Holder>();
    turret = Make("Turret", &tank->transform());
    turret->transform().SetLocalPosition({0, 1, 0});
    turret->GetComponent<Probe>()->label = "turret";
    holder->count = 7;
    holder->speed = 2.5f;
    holder->text = "hello";
    holder->values = {1, 2, 3};
    holder->probe = turret->GetComponent<Probe>();
    holder->target = world;
    holder->targets = {Ref<GameObject>(turret), Ref<GameObject>(world)};
    PersistentCall call;
    call.target = turret;
    call.handler = "Ping";
    holder->onFire.calls.push_back(call);
    // Drops what building the original wrote, so that later comparisons with the full Journal see
    // just the callbacks of the clone.
    Journal().clear();
  }
  GameObject *world = nullptr, *tank = nullptr, *turret = nullptr;
  Holder* holder = nullptr;
};

TEST_F(InstantiateTest, ClonesFieldsAndRemapsInternalReferences) {
  GameObject* clone = Instantiate(*tank, Vec3{10, 0, 0}, Quat::Euler(0, 90, 0));
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone, tank);
  auto* h = clone->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  Transform* cloneTurret = clone->transform().Find("Turret");
  ASSERT_NE(cloneTurret, nullptr);

  EXPECT_EQ(h->count, 7);
  EXPECT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->text, "hello");
  EXPECT_EQ(h->values, (std::vector<int>{1, 2, 3}));
  // The copy must point at its own turret's Probe. If the old pointer were kept, the clone would
  // act on the original's turret.
  EXPECT_EQ(h->probe.get(), cloneTurret->gameObject().GetComponent<Probe>()) << "a reference inside the copy";
  EXPECT_EQ(h->target.get(), world) << "a reference outside stays";
  ASSERT_EQ(h->targets.size(), 2u);
  EXPECT_EQ(h->targets[0].get(), &cloneTurret->gameObject());
  EXPECT_EQ(h->targets[1].get(), world);
  EXPECT_EQ(cloneTurret->gameObject().GetComponent<Probe>()->label, "turret");

  // The event stores a target and a handler name, so its target needs the same remapping: the
  // clone's turret counts 1 ping and the original's stays at 0.
  h->Fire();
  EXPECT_EQ(cloneTurret->gameObject().GetComponent<Probe>()->pings, 1) << "event targets remapped too";
  EXPECT_EQ(turret->GetComponent<Probe>()->pings, 0);

  EXPECT_TRUE(Near(clone->transform().position(), {10, 0, 0}));
  // The turret's local offset (0, 1, 0) lies on the axis of the 90 degree turn, so the turn leaves
  // it alone and adding (10, 0, 0) gives (10, 1, 0).
  EXPECT_TRUE(Near(cloneTurret->position(), {10, 1, 0}));
  EXPECT_TRUE(Near(clone->transform().forward(), {1, 0, 0}));

  h->count = 1;  // the copy is its own
  EXPECT_EQ(holder->count, 7);
  EXPECT_TRUE(Near(tank->transform().position(), {0, 0, 0}));
}

TEST_F(InstantiateTest, CreationCallbacksRunInsideTheCall) {
  GameObject* clone = Instantiate(*tank);
  // Awake and OnEnable are there before Instantiate returns, but Start waits for the next frame.
  // The entries carry the Probe's copied label, so clone and original look alike in the Journal.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"turret:Awake", "turret:OnEnable"}));
  EXPECT_TRUE(clone->activeInHierarchy());
  Frame();
  EXPECT_EQ(core_test::Entries({":Start"}), (std::vector<std::string>{"turret:Start", "turret:Start"}))
      << "the original's Start is also due on the first frame";
}

TEST_F(InstantiateTest, UnderAParentAndAsAComponent) {
  GameObject* clone = Instantiate(*tank, &world->transform());
  EXPECT_EQ(clone->transform().parent(), &world->transform());
  EXPECT_EQ(world->transform().childCount(), 1);

  // Instantiating a component gives back the matching component of the copy, not its object.
  Holder* copy = Instantiate(*holder);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, holder);
  EXPECT_EQ(copy->count, 7);
}

TEST_F(InstantiateTest, InactiveOriginalOrParentGivesNoCallbacks) {
  tank->SetActive(false);
  Journal().clear();
  GameObject* clone = Instantiate(*tank);
  // The clone takes over the original's own active flag, so a copy of an inactive tank stays
  // inactive and runs no callbacks.
  EXPECT_FALSE(clone->activeSelf());
  EXPECT_TRUE(Journal().empty());

  tank->SetActive(true);
  world->SetActive(false);
  Journal().clear();
  GameObject* under = Instantiate(*tank, &world->transform());
  // Here the clone's own flag is true but its parent is inactive, so Awake and OnEnable are held
  // back until World is activated below.
  EXPECT_TRUE(under->activeSelf());
  EXPECT_FALSE(under->activeInHierarchy());
  EXPECT_TRUE(Journal().empty());
  world->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"turret:Awake", "turret:OnEnable"}));
}

TEST_F(InstantiateTest, ADestroyedOriginalGivesNothing) {
  DestroyImmediate(tank);
  // Counted after the destroy, so the comparison shows whether Instantiate alone added an object.
  size_t before = E().objectCount();
  // tank now points at an object waiting to be freed at the end of the frame; its flag says it is gone.
  EXPECT_EQ(Instantiate(*tank), nullptr);
  EXPECT_EQ(E().objectCount(), before);
}

// ---------------------------------------------------------------- messages

TEST_F(ObjectsTest, SendMessageCallsHandlersByNameAndIsSilentOtherwise) {
  GameObject* a = Make("A");
  auto* h = a->AddComponent<Holder>();
  auto* p = a->GetComponent<Probe>();
  Log::ClearCaptured();

  a->SendMessage("Ping");
  // Sent to the object, a message reaches whichever component has the handler: Ping lands on the
  // Probe and Add on the Holder. Sending through a component works too, as the next call shows.
  a->SendMessage("Add", 5);
  p->SendMessage("PingWith", 3);
  a->SendMessage("NoSuchHandler");
  // An argument of the wrong type is dropped without a log entry, so count stays at the 5 set by
  // the earlier Add.
  a->SendMessage("Add", std::string("not a number"));

  EXPECT_EQ(p->pings, 1);
  EXPECT_EQ(h->count, 5);
  EXPECT_EQ(p->lastArg, 3);
  EXPECT_TRUE(Log::Captured().empty());
}

// ---------------------------------------------------------------- kept across loads

TEST_F(ObjectsTest, KeptObjectsSurviveASceneSwitch) {
  GameObject* keeper = Make("Keeper");
  GameObject* keeperChild = Make("KeeperChild", &keeper->transform());
  Make("Local");
  DontDestroyOnLoad(keeperChild);  // a child keeps its whole root
  Ref<GameObject> rk(keeper), rkc(keeperChild);
  Journal().clear();

  ASSERT_NE(t.LoadSceneText(R"({"objects": [{"name": "Fresh", "tag": "T"}]})", "Next"), nullptr);
  EXPECT_TRUE(rk);
  EXPECT_TRUE(rkc);
  EXPECT_TRUE(Logged("Local:OnDestroy"));
  EXPECT_FALSE(Logged("Keeper:OnDestroy"));
  // Kept objects are not even switched off and on during the load, so their components see no
  // break.
  EXPECT_FALSE(Logged("Keeper:OnDisable"));
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Next");
  EXPECT_TRUE(keeper->scene()->keptAcrossLoads);
  EXPECT_EQ(keeperChild->scene(), keeper->scene());

  // Keeper is older than Fresh, yet it is listed second, so the order follows the scenes and not
  // the time of creation.
  keeper->tag = "T";
  std::vector<GameObject*> tagged = GameObject::FindGameObjectsWithTag("T");
  ASSERT_EQ(tagged.size(), 2u);
  EXPECT_EQ(tagged[0]->name, "Fresh") << "the loaded scene comes before the kept objects";

  Journal().clear();
  Frame();
  EXPECT_TRUE(Logged("Keeper:Update"));
  ASSERT_NE(t.LoadSceneText(R"({"objects": []})", "Again"), nullptr);
  EXPECT_TRUE(rk) << "kept for every later switch too";
}

TEST_F(ObjectsTest, RegisteredStaticsStartAfreshWithEachEngine) {
  static int counter = 0;
  // The static initializer runs once per process, so repeating the test adds no second reset. The
  // comma expression exists to give the flag a value after Register has run.
  static bool registered = (RunStatics::Register([] { counter = 0; }), true);
  (void)registered;
  counter = 5;
  {
    // Building an Engine runs the registered resets, taking counter from 5 to 0. It also becomes
    // the current engine, and its end at the closing brace hands that role back to the fixture's
    // engine.
    Engine next;
    EXPECT_EQ(counter, 0);
  }
  EXPECT_TRUE(&Engine::Current() == &E()) << "the previous engine is current again";
}

}  // namespace
