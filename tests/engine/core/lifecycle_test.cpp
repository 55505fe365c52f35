// Lifecycle: creation, enable, start, frame and destroy callbacks, execution priority, the order of
// one frame, and app events.
#include "CoreTestKit.h"

using namespace engine;
using core_test::Entries;
using core_test::IndexOf;
using core_test::Journal;
using core_test::Logged;
using core_test::Probe;
using V = std::vector<std::string>;

namespace {

// Checks the engine's callback contract by letting probe components write to the shared journal
// and comparing it with the exact lines expected. A test builds objects from scene text or with
// Make, then advances frames or acts on the engine directly, and Entries narrows the journal to
// the callbacks in question. The journal keeps growing until it is cleared, so tests clear it
// after set-up when creation lines would get in the way. Cases that need something to happen
// inside a callback define their own component, and a Ref shows whether an object still exists.
class LifecycleTest : public core_test::CoreTest {};

TEST_F(LifecycleTest, EveryCreationCallbackOfALoadRunsBeforeAnyStart) {
  ASSERT_NE(t.LoadSceneText(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}], "children": [{"name": "A1", "components": [{"type": "Probe"}]}]},
    {"name": "B", "components": [{"type": "Probe"}]}
  ]})"),
            nullptr);
  // The whole journal is compared, so a stray Start during the load would fail here.
  EXPECT_EQ(Journal(), (V{"A:Awake", "A:OnEnable", "A1:Awake", "A1:OnEnable", "B:Awake", "B:OnEnable"}))
      << "creation in hierarchy order, and no start inside the load";
  Frame();
  // Starts come first in the frame, before the first physics step and the first update.
  EXPECT_EQ(Entries({"Start", "FixedUpdate", ":Update"}),
            (V{"A:Start", "A1:Start", "B:Start", "A:Update", "A1:Update", "B:Update"}))
      << "a frame of 1/60 s holds no physics step yet";
  Journal().clear();
  // A physics step is 0.02 s. Two frames of 1/60 s add up to 0.033 s, which gives one step and
  // leaves 0.013 s; the third frame brings that to 0.03 s and gives one more. So each of these two
  // frames has exactly one FixedUpdate.
  t.Frames(2);
  EXPECT_FALSE(Logged("A:Start")) << "start runs once";
  EXPECT_EQ(Entries({"A:"}),
            (V{"A:FixedUpdate", "A:Update", "A:LateUpdate", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));
}

TEST_F(LifecycleTest, StartComesBeforeTheFirstPhysicsStep) {
  Make("A");
  // 0.05 s holds two whole steps of 0.02 s, both run before the single Update, and the remaining
  // 0.01 s runs none.
  t.Frames(1, 0.05f);  // two and a half physics steps' worth
  EXPECT_EQ(Entries({"A:"}), (V{"A:Awake", "A:OnEnable", "A:Start", "A:FixedUpdate", "A:FixedUpdate", "A:Update",
                                "A:LateUpdate"}));
}

TEST_F(LifecycleTest, ExecutionPriorityOrdersCreationStartAndUpdates) {
  ASSERT_NE(t.LoadSceneText(R"({"objects": [
    {"name": "L", "components": [{"type": "LateProbe"}]},
    {"name": "P", "components": [{"type": "Probe"}]},
    {"name": "E", "components": [{"type": "EarlyProbe"}]},
    {"name": "P2", "components": [{"type": "Probe"}]}
  ]})"),
            nullptr);
  // A frame of 0.02 s holds exactly one physics step, so every phase in the list below occurs
  // once.
  t.Frames(1, 0.02f);
  // The scene lists the late probe first and the early one third, so file order alone can't give
  // this result. P and P2 have equal priority and keep their scene order.
  const V order = {"E", "P", "P2", "L"};
  for (const char* phase : {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}) {
    V want;
    for (const auto& who : order) want.push_back(who + ":" + phase);
    // The colon matters: plain "Update" would also match FixedUpdate and LateUpdate.
    EXPECT_EQ(Entries({std::string(":") + phase}), want) << phase;
  }
}

TEST_F(LifecycleTest, ACreationCallbackRunsForADisabledComponent) {
  ASSERT_NE(t.LoadSceneText(R"({"objects": [{"name": "Off", "components": [{"type": "Probe", "enabled": false}]}]})"),
            nullptr);
  t.Frames(3, 0.02f);
  EXPECT_EQ(Journal(), (V{"Off:Awake"})) << "no enable, start or frame callbacks while disabled";

  Probe* p = GameObject::Find("Off")->GetComponent<Probe>();
  p->SetEnabled(true);
  EXPECT_EQ(Journal().back(), "Off:OnEnable");
  t.Frames(1, 0.02f);
  // The journal wasn't cleared, so this is the component's full history: Awake is not repeated,
  // and Start waited for the first frame after enabling.
  EXPECT_EQ(Entries({"Off:"}), (V{"Off:Awake", "Off:OnEnable", "Off:Start", "Off:FixedUpdate", "Off:Update",
                                  "Off:LateUpdate"}));
  p->SetEnabled(false);
  Journal().clear();
  t.Frames(2, 0.02f);
  EXPECT_TRUE(Journal().empty());
  p->SetEnabled(true);
  EXPECT_EQ(Journal(), (V{"Off:OnEnable"})) << "no second Awake or Start";
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacks) {
  ASSERT_NE(t.LoadSceneText(R"({"objects": [
    {"name": "Sleeper", "active": false, "components": [{"type": "Probe"}],
     "children": [{"name": "Kid", "components": [{"type": "Probe"}]}]}
  ]})"),
            nullptr);
  t.Frames(3, 0.02f);
  // Pause and focus changes are sent too, because app events must also skip inactive objects. Kid
  // is active itself and is silenced only by its parent.
  E().SetPaused(true);
  E().SetFocus(false);
  EXPECT_TRUE(Journal().empty()) << testing::PrintToString(Journal());

  GameObject* sleeper = FindByPath("Sleeper");
  sleeper->SetActive(true);
  EXPECT_EQ(Journal(), (V{"Sleeper:Awake", "Sleeper:OnEnable", "Kid:Awake", "Kid:OnEnable"}))
      << "creation runs inside SetActive(true)";
  // Activation ran the creation callbacks at once, but Start still waits for the next frame.
  t.Frames(1);
  EXPECT_EQ(Entries({"Start"}), (V{"Sleeper:Start", "Kid:Start"}));
}

TEST_F(LifecycleTest, AComponentAddedToAnInactiveObjectWaitsForActivation) {
  GameObject* o = E().CreateGameObject("O");
  o->SetActive(false);
  o->AddComponent<Probe>();
  t.Frames(2);
  // On an inactive object even Awake is held back, unlike a disabled component on an active
  // object, which gets its Awake.
  EXPECT_TRUE(Journal().empty());
  o->SetActive(true);
  EXPECT_EQ(Journal(), (V{"O:Awake", "O:OnEnable"}));

  GameObject* live = E().CreateGameObject("Live");
  live->AddComponent<Probe>();
  EXPECT_EQ(Journal().back(), "Live:OnEnable") << "on an active object AddComponent runs the creation at once";
}

TEST_F(LifecycleTest, EnableAndDisableFollowTheEffectiveState) {
  GameObject* parent = Make("Parent");
  GameObject* child = Make("Child", &parent->transform());
  GameObject* off = Make("Off", &parent->transform());
  Probe* offProbe = off->GetComponent<Probe>();
  Journal().clear();

  // The steps build on each other, so their order matters. A callback is due only when a
  // component's effective state changes, and that needs the component enabled and its object and
  // all parents active.
  struct Step {
    std::function<void()> act;
    V want;
  };
  const Step steps[] = {
      {[&] { parent->SetActive(false); }, {"Parent:OnDisable", "Child:OnDisable", "Off:OnDisable"}},
      {[&] { child->SetActive(false); }, {}},   // already inactive in the hierarchy
      {[&] { offProbe->SetEnabled(false); }, {}},
      {[&] { parent->SetActive(true); }, {"Parent:OnEnable"}},  // Child is off itself, Off's probe is disabled
      {[&] { offProbe->SetEnabled(true); }, {"Off:OnEnable"}},
      {[&] { child->SetActive(true); }, {"Child:OnEnable"}},
      {[&] { child->SetActive(true); }, {}},
      {[&] { child->transform().SetParent(&off->transform()); }, {}},  // still active under an active parent
      {[&] { off->SetActive(false); }, {"Off:OnDisable", "Child:OnDisable"}},
      {[&] { child->transform().SetParent(nullptr); }, {"Child:OnEnable"}},  // out from under the inactive one
  };
  int i = 0;
  for (const Step& s : steps) {
    // The step's index appears in a failure message, since every step runs through the same
    // comparison.
    SCOPED_TRACE(i++);
    Journal().clear();
    s.act();
    EXPECT_EQ(Journal(), s.want);
  }
}

TEST_F(LifecycleTest, DestroyIsDeferredAndDestroyImmediateIsNot) {
  // Destroys its target from Update, either way.
  class Destroyer : public Component {
   public:
    // The reference turns empty once the object is gone, so later updates return early instead of
    // destroying it again.
    Ref<GameObject> target;
    bool immediate = false;
    void Update() override {
      if (!target) return;
      if (immediate) engine::DestroyImmediate(target.get());
      else engine::Destroy(target.get());
      // Written after the destroy call returns, so its place in the journal shows whether the
      // victim's callbacks ran inside the call or later.
      Journal().push_back("destroy called");
    }
  };
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate);
    GameObject* victim = Make("Victim");
    GameObject* killer = E().CreateGameObject("Killer");
    auto* d = killer->AddComponent<Destroyer>();
    d->immediate = immediate;
    // The target is still unset, so this frame only gets the starts over with.
    Frame();  // starts
    d->target = victim;
    Journal().clear();
    Frame();
    // Victim was created first and so updates before Killer. Destroyed at once, it gets its last
    // callbacks inside Killer's Update; otherwise it still gets LateUpdate and goes at the end of
    // the frame.
    V want = immediate ? V{"Victim:Update", "Victim:OnDisable", "Victim:OnDestroy", "destroy called"}
                       : V{"Victim:Update", "destroy called", "Victim:LateUpdate", "Victim:OnDisable",
                           "Victim:OnDestroy"};
    EXPECT_EQ(Entries({"Victim:Update", "Victim:LateUpdate", "OnDisable", "OnDestroy", "destroy called"}), want);
    // Removes the killer so the second round doesn't run with two of them.
    DestroyImmediate(killer);
  }
}

TEST_F(LifecycleTest, DestroyWithADelayCountsGameTime) {
  GameObject* o = Make("O");
  Ref<GameObject> r(o);
  Destroy(o, 0.5f);
  // At 0.45 s the delay of 0.5 s hasn't run out, and at 0.55 s it has. The margin of 0.05 s on
  // each side is wider than a frame of 1/60 s.
  t.Seconds(0.45f);
  EXPECT_TRUE(r);
  t.Seconds(0.1f);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, DestroyRunsOnceForAnObjectAndItsChildren) {
  GameObject* a = Make("A");
  Make("A1", &a->transform());
  // Queued twice and then destroyed at once: the immediate call runs the callbacks, and the end of
  // the frame must not run them again for the queued requests.
  Destroy(a);
  Destroy(a);
  DestroyImmediate(a);
  DestroyImmediate(a);  // the handle was raw: the object lingers until the frame ends, flagged as gone
  Frame();
  EXPECT_EQ(Entries({"OnDestroy"}), (V{"A:OnDestroy", "A1:OnDestroy"}));
  EXPECT_EQ(Entries({"OnDisable"}), (V{"A:OnDisable", "A1:OnDisable"}));
}

// Adds a component of an earlier priority while the frame callbacks run: every other component
// still gets exactly one Update that frame.
TEST_F(LifecycleTest, AddingComponentsDuringUpdateRunsEveryOtherOnce) {
  class Spawner : public Probe {
   public:
    void Update() override {
      Probe::Update();
      // Without the flag every Update would add another early component.
      if (!spawned) {
        spawned = true;
        auto* early = gameObject().AddComponent<core_test::EarlyProbe>();
        // Both components sit on the same object, so without a label the new one would also be
        // logged as "Spawner".
        early->label = "spawned";
      }
    }
    bool spawned = false;
  };
  Make("First");
  E().CreateGameObject("Spawner")->AddComponent<Spawner>();
  Make("Last");
  Frame();  // the first Update of Spawner adds the early component
  // The added component's priority puts it ahead of the ones already running. It gets no Update
  // this frame, and its arrival neither skips Last nor repeats First.
  EXPECT_EQ(Entries({":Update"}), (V{"First:Update", "Spawner:Update", "Last:Update"}));
  Journal().clear();
  Frame();
  // From the next frame on it takes its place by priority, ahead of the others.
  EXPECT_EQ(Entries({":Update"}), (V{"spawned:Update", "First:Update", "Spawner:Update", "Last:Update"}));
}

// A destroy callback that destroys a sibling component at once must not upset the engine.
TEST_F(LifecycleTest, DestroyCallbacksMayDestroyOtherComponents) {
  class Greedy : public Component {
   public:
    void OnDisable() override {
      // Runs while the object is being torn down, so the engine loses a component it has yet to
      // reach.
      if (auto* p = GetComponent<Probe>()) engine::DestroyImmediate(p);
    }
    void OnDestroy() override {
      // The same from OnDestroy, this time with two components removed in one callback.
      for (auto* p : GetComponents<core_test::Holder>()) engine::DestroyImmediate(p);
      gameObject().AddComponent<Probe>();  // nothing is added to an object on its way out
    }
  };
  GameObject* o = E().CreateGameObject("O");
  o->AddComponent<Greedy>();
  o->AddComponent<Probe>();
  o->AddComponent<core_test::Holder>();
  o->AddComponent<core_test::Holder>();
  Ref<GameObject> r(o);
  Frame();
  DestroyImmediate(o);
  EXPECT_FALSE(r);
  // Probe was destroyed early by Greedy and then its object went too, but it hears of it once. A
  // probe added during OnDestroy would show up as a second line.
  EXPECT_EQ(core_test::Entries({"O:OnDestroy"}), (V{"O:OnDestroy"}));
  // One more frame runs the engine after the teardown, when leftovers of the destroyed components
  // could still be visited.
  Frame();
}

TEST_F(LifecycleTest, AppEventsReachEveryLiveComponentOfActiveObjects) {
  GameObject* a = Make("A");
  Make("B")->GetComponent<Probe>()->SetEnabled(false);  // disabled components still hear app events
  Make("Asleep")->SetActive(false);
  int pauseHooks = 0, quitHooks = 0;
  E().AddHook(Hook::Pause, [&] { ++pauseHooks; });
  E().AddHook(Hook::Quit, [&] { ++quitHooks; });
  Frame();
  Journal().clear();

  struct Step {
    std::function<void()> act;
    V want;
  };
  // Asleep appears in no list because its object is inactive. Setting a state that already holds
  // sends nothing, and after A is destroyed only B is left to hear Quit.
  const Step steps[] = {
      {[&] { E().SetPaused(true); }, {"A:Pause", "B:Pause"}},
      {[&] { E().SetPaused(true); }, {}},
      {[&] { E().SetPaused(false); }, {"A:Resume", "B:Resume"}},
      {[&] { E().SetFocus(false); }, {"A:Blur", "B:Blur"}},
      {[&] { E().SetFocus(true); }, {"A:Focus", "B:Focus"}},
      {[&] { DestroyImmediate(a); }, {"A:OnDisable", "A:OnDestroy"}},
      {[&] { E().Quit(); }, {"B:Quit"}},
      {[&] { E().Quit(); }, {}},
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    Journal().clear();
    s.act();
    EXPECT_EQ(Journal(), s.want);
  }
  // The hook ran for the first pause only, not for the repeated one or the resume. Quit was also
  // called twice and ran its hook once.
  EXPECT_EQ(pauseHooks, 1);
  EXPECT_EQ(quitHooks, 1);
  EXPECT_TRUE(E().quitRequested());
}

TEST_F(LifecycleTest, OneFrameRunsItsPhasesInOrder) {
  class Phases : public Probe {
   public:
    void Update() override {
      Probe::Update();
      // The routine and the delayed call are started once, so each can appear only once in the
      // journal.
      if (!started) {
        started = true;
        StartCoroutine(Later());
        Invoke([this] { Note("Invoke"); }, 0.02f);
      }
    }
    Routine Later() {
      co_await Wait::Frame();
      Note("Routine");
    }
    bool started = false;
  };
  E().CreateGameObject("F")->AddComponent<Phases>();
  for (Hook h : {Hook::FrameBegin, Hook::PhysicsStep, Hook::AfterRoutines, Hook::FrameEnd}) {
    // The hook is captured by value because the loop variable is gone by the time the engine calls
    // back.
    E().AddHook(h, [h] { Journal().push_back("hook " + std::to_string(static_cast<int>(h))); });
  }
  // This frame's Update starts the routine and the 0.02 s call. Both come due in the next frame,
  // the only one whose journal is checked.
  t.Frames(1, 0.02f);
  Journal().clear();
  t.Frames(1, 0.02f);
  // The frame of 0.02 s holds one physics step, with its hook right after FixedUpdate. The routine
  // and the delayed call both run between Update and LateUpdate, ahead of the AfterRoutines hook.
  EXPECT_EQ(Journal(), (V{"hook 0", "F:FixedUpdate", "hook 1", "F:Update", "F:Routine", "F:Invoke", "hook 2",
                          "F:LateUpdate", "hook 3"}));
  EXPECT_LT(IndexOf("F:Update"), IndexOf("F:Routine"));
}

}  // namespace
