// Routines (coroutines started from a component) and delayed calls.
#include <memory>

#include "CoreTestKit.h"

using namespace engine;
using core_test::Journal;
using core_test::Logged;
using core_test::Probe;
using V = std::vector<std::string>;

namespace {

// Checks when routines and delayed calls run, when they stop and what cancels them. Routine bodies
// write notes into the shared Journal, often stamped with the frame number, and the tests advance
// frames or seconds and compare the notes or counters. The fixture supplies an active object with
// a Probe to start them from. Tests that go through a table of cases make new objects for each
// case, or a whole new engine where frame numbers must start from zero.
class RoutineTest : public core_test::CoreTest {
 protected:
  void SetUp() override {
    owner = E().CreateGameObject("Owner");
    probe = owner->AddComponent<Probe>();
    Journal().clear();
  }
  GameObject* owner = nullptr;
  Probe* probe = nullptr;
};

// A note must not contain a colon, or Notes takes it for a Probe callback and leaves it out.
void Note(const std::string& s) { Journal().push_back(s); }

// What the routines wrote: the owner's Probe journals its callbacks as "Who:What", these have no colon.
V Notes() {
  V out;
  for (const auto& l : Journal())
    if (l.find(':') == std::string::npos) out.push_back(l);
  return out;
}
// The frame number is read at the moment of the call, so routines have to call this when they
// resume. Before the first frame it is 0.
std::string AtFrame(const std::string& s) { return s + " @" + std::to_string(Time::frameCount()); }

Routine ThreeSteps() {
  Note("a");
  co_await Wait::Frame();
  Note("b");
  co_await Wait::Frame();
  Note("c");
}

Routine NoWaits() {
  Note("done");
  // Without a wait in the body, this keyword is what makes the function a coroutine.
  co_return;
}

// Counts once inside StartCoroutine and once per frame after that, so n frames give n + 1. The
// counter is held by pointer and has to outlive the routine.
Routine Forever(int* counter) {
  for (;;) {
    ++*counter;
    co_await Wait::Frame();
  }
}

TEST_F(RoutineTest, StartingRunsToTheFirstWaitInsideTheCall) {
  RoutineHandle h = probe->StartCoroutine(ThreeSteps());
  EXPECT_EQ(Notes(), (V{"a"}));
  EXPECT_TRUE(h);
  EXPECT_TRUE(E().IsRoutineRunning(h));
  Frame();
  EXPECT_EQ(Notes(), (V{"a", "b"}));
  Frame();
  EXPECT_EQ(Notes(), (V{"a", "b", "c"}));
  // The routine is over in the same frame as its last step; it takes no further frame to be
  // noticed.
  EXPECT_FALSE(E().IsRoutineRunning(h));
  Frame();
  EXPECT_EQ(Notes().size(), 3u);

  Journal().clear();
  RoutineHandle quick = probe->StartCoroutine(NoWaits());
  EXPECT_EQ(Notes(), (V{"done"}));
  // A routine that never waits has finished before StartCoroutine returns, so its handle already
  // reads as not running.
  EXPECT_FALSE(E().IsRoutineRunning(quick));
}

// The wait is taken by value so that it lives in the coroutine's own frame while the routine is
// suspended.
Routine WaitFor(WaitState w) {
  co_await std::move(w);
  Note(AtFrame("resumed"));
}

Routine WaitForOperation(AsyncOperationPtr op) {
  co_await op;
  Note(AtFrame("resumed"));
}

TEST_F(RoutineTest, EachWaitKindResumesOnTheFrameItIsOver) {
  struct Case {
    const char* name;
    // A maker and not a ready routine, so that the routine is built after the case's engine
    // exists.
    std::function<Routine()> make;
    int resumeFrame;  // frames of 1/60 s from the start
  };
  // Shared pointers let the waits and the loop below look at the same flag and operation.
  auto flag = std::make_shared<bool>(false);
  auto op = std::make_shared<AsyncOperation>();
  const Case cases[] = {
      {"one frame", [] { return WaitFor(Wait::Frame()); }, 1},
      {"zero seconds", [] { return WaitFor(Wait::Seconds(0)); }, 1},
      {"game seconds", [] { return WaitFor(Wait::Seconds(0.5f)); }, 30},
      {"real seconds", [] { return WaitFor(Wait::Realtime(0.25f)); }, 15},
      {"condition", [flag] { return WaitFor(Wait::Until([flag] { return *flag; })); }, 6},
      {"while", [flag] { return WaitFor(Wait::While([flag] { return !*flag; })); }, 6},
      {"operation", [op] { return WaitForOperation(op); }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine puts the frame count back to 0, so the stamp in the note equals the frames
    // waited. At 1/60 s a frame, 0.5 s is 30 frames and 0.25 s is 15.
    testing_support::TestEngine fresh;
    GameObject* o = fresh.engine.CreateGameObject("O");
    Probe* p = o->AddComponent<Probe>();
    *flag = false;
    op->isDone = false;
    Journal().clear();
    p->StartCoroutine(c.make());
    // Runs past the longest wait of 30 frames, so that a second resume would show up as an extra
    // entry.
    for (int frame = 1; frame <= 40; ++frame) {
      fresh.Frames(1);
      // Set between frames 5 and 6, so frame 6 is the first that can see the change, hence the 6
      // in the table.
      if (frame == 5) {  // what the condition and the operation wait for happens after frame 5
        *flag = true;
        op->isDone = true;
      }
    }
    EXPECT_EQ(core_test::Entries({"resumed"}), (V{"resumed @" + std::to_string(c.resumeFrame)}));
  }
}

// With frames at 0 the loop is skipped and the child ends without suspending. The name is a
// reference: in Parent the temporary string lives until the whole co_await expression is done, but
// it would be gone if the routine were stored first and awaited later.
Routine Child(const std::string& name, int frames) {
  Note(AtFrame(name + " start"));
  for (int i = 0; i < frames; ++i) co_await Wait::Frame();
  Note(AtFrame(name + " end"));
}

Routine Parent() {
  Note(AtFrame("parent start"));
  co_await Child("slow", 2);
  Note(AtFrame("parent after slow"));
  co_await Child("instant", 0);
  Note(AtFrame("parent after instant"));
  co_await Wait::Frame();
  Note(AtFrame("parent end"));
}

TEST_F(RoutineTest, ANestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  RoutineHandle h = probe->StartCoroutine(Parent());
  EXPECT_EQ(Notes(), (V{"parent start @0", "slow start @0"}));
  // Slow waits two frames and ends in frame 2. The parent goes on at once, runs instant to its end
  // in that same frame, then waits one more and finishes in frame 3.
  t.Frames(4);
  EXPECT_EQ(Notes(), (V{"parent start @0", "slow start @0", "slow end @2", "parent after slow @2",
                          "instant start @2", "instant end @2", "parent after instant @2", "parent end @3"}))
      << "the parent goes on in the frame its child ends";
  EXPECT_FALSE(E().IsRoutineRunning(h));
}

TEST_F(RoutineTest, StoppingAParentStopsTheRoutineItWaitsFor) {
  RoutineHandle h = probe->StartCoroutine(Parent());
  Frame();
  // After one frame slow still has a wait to go. Were just the parent stopped, "slow end @2" would
  // appear in the frames that follow.
  probe->StopCoroutine(h);
  t.Frames(4);
  EXPECT_EQ(Notes(), (V{"parent start @0", "slow start @0"}));
}

TEST_F(RoutineTest, StopByHandleOrAll) {
  int first = 0, second = 0;
  RoutineHandle h1 = probe->StartCoroutine(Forever(&first));
  RoutineHandle h2 = probe->StartCoroutine(Forever(&second));
  t.Frames(2);
  // One count from the start call plus two frames makes 3.
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 3);

  probe->StopCoroutine(h1);
  EXPECT_FALSE(E().IsRoutineRunning(h1));
  t.Frames(2);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 5);

  probe->StopCoroutine(h1);              // twice is harmless
  probe->StopCoroutine(RoutineHandle{});  // so is nothing
  probe->StartCoroutine(Forever(&first));
  probe->StopAllCoroutines();
  EXPECT_FALSE(E().IsRoutineRunning(h2));
  t.Frames(2);
  // The restarted routine counts once inside StartCoroutine, from 3 to 4, and is stopped before a
  // frame can add more.
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 5);
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
  struct Case {
    const char* name;
    std::function<void(GameObject& parent, GameObject& o, Probe& p)> act;
    // Of the cases below, disabling the component is the one that lets the routine go on.
    // Reactivating an object doesn't bring its routines back.
    bool stops;
  };
  const Case cases[] = {
      {"deactivated", [](GameObject&, GameObject& o, Probe&) { o.SetActive(false); }, true},
      {"deactivated and back", [](GameObject&, GameObject& o, Probe&) { o.SetActive(false); o.SetActive(true); }, true},
      {"parent deactivated", [](GameObject& parent, GameObject&, Probe&) { parent.SetActive(false); }, true},
      {"destroyed", [](GameObject&, GameObject& o, Probe&) { Destroy(&o); }, true},
      {"destroyed at once", [](GameObject&, GameObject& o, Probe&) { DestroyImmediate(&o); }, true},
      {"component destroyed", [](GameObject&, GameObject&, Probe& p) { Destroy(&p); }, true},
      {"component disabled", [](GameObject&, GameObject&, Probe& p) { p.SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = E().CreateGameObject("Parent");
    GameObject* o = Make("O", &parent->transform());
    int count = 0;
    o->GetComponent<Probe>()->StartCoroutine(Forever(&count));
    Frame();
    c.act(*parent, *o, *o->GetComponent<Probe>());
    Frame();  // a deferred destroy lands at the end of this frame
    // Sampled once a deferred destroy has landed, so the three frames after it add either nothing
    // or exactly 3.
    int after = count;
    t.Frames(3);
    if (c.stops) EXPECT_EQ(count, after);
    else EXPECT_EQ(count, after + 3);
    // This also ends the routine that is still running in the disabled case, which would otherwise
    // keep a pointer to this pass's count.
    DestroyImmediate(parent);
  }
}

// Routines that pull the rug from under themselves: whatever they do to their own object, the
// engine neither crashes nor resumes them again.
class SelfHarm : public Component {
 public:
  std::function<void(SelfHarm&)> harm;
  bool harmAtOnce = false;
  Routine Run() {
    Note("before");
    if (!harmAtOnce) co_await Wait::Frame();
    // The harm may destroy this component while its routine is running, so the lines after it use
    // no members.
    harm(*this);
    Note("after harm");
    co_await Wait::Frame();
    Note("resumed again");
  }
};

TEST_F(RoutineTest, ARoutineThatStopsOrDestroysItsOwnObjectDoesNotCrash) {
  struct Case {
    const char* name;
    std::function<void(SelfHarm&)> harm;
    bool deferred = false;  // the object lives to the end of the frame, so a routine due in it still runs
  };
  const Case cases[] = {
      {"stops all", [](SelfHarm& s) { s.StopAllCoroutines(); }},
      {"deactivates", [](SelfHarm& s) { s.gameObject().SetActive(false); }},
      {"destroys its object", [](SelfHarm& s) { Destroy(&s.gameObject()); }, true},
      {"destroys its object at once", [](SelfHarm& s) { DestroyImmediate(&s.gameObject()); }},
      {"destroys itself at once", [](SelfHarm& s) { DestroyImmediate(&s); }},
      {"destroys its parent at once",
       [](SelfHarm& s) { DestroyImmediate(&s.transform().parent()->gameObject()); }},
  };
  for (bool atOnce : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (atOnce ? " inside StartCoroutine" : " after a wait"));
      Journal().clear();
      // Held by a handle because one case destroys the parent itself; the check before the
      // clean-up depends on it reading null then.
      Ref<GameObject> parent(E().CreateGameObject("Parent"));
      auto* s = E().CreateGameObject("Self", &parent->transform())->AddComponent<SelfHarm>();
      s->harm = c.harm;
      s->harmAtOnce = atOnce;
      s->StartCoroutine(s->Run());
      t.Frames(3);
      V want = {"before", "after harm"};
      // Harmed inside StartCoroutine, the object lives through frame 1 and its routine resumes
      // there. Harmed after a wait, it is already frame 1, the object is gone at its end and frame
      // 2 has nothing to resume.
      if (c.deferred && atOnce) want.push_back("resumed again");
      EXPECT_EQ(Notes(), want);
      if (parent) DestroyImmediate(parent.get());
      Frame();
    }
  }
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
  owner->SetActive(false);
  Log::ClearCaptured();
  // Calling ThreeSteps only creates the routine; its body starts in StartCoroutine, which refuses
  // here and returns an empty handle.
  RoutineHandle h = probe->StartCoroutine(ThreeSteps());
  EXPECT_FALSE(h);
  EXPECT_TRUE(Notes().empty()) << "the body never ran";
  EXPECT_TRUE(Log::Contains("Owner")) << "the warning names the object";
  t.Frames(2);
  EXPECT_TRUE(Notes().empty());
}

// ---------------------------------------------------------------- delayed calls

TEST_F(RoutineTest, ADelayedCallByNameCountsGameTime) {
  probe->Invoke("Ping", 0.5f);
  EXPECT_TRUE(probe->IsInvoking("Ping"));
  EXPECT_TRUE(probe->IsInvoking());
  EXPECT_FALSE(probe->IsInvoking("PingWith"));
  // Checked at 0.45 s and 0.55 s, on either side of the due time, so the result doesn't hang on
  // the exact frame.
  t.Seconds(0.45f);
  EXPECT_EQ(probe->pings, 0);
  t.Seconds(0.1f);
  EXPECT_EQ(probe->pings, 1);
  EXPECT_FALSE(probe->IsInvoking("Ping"));
  EXPECT_FALSE(probe->IsInvoking());
  t.Seconds(1);
  EXPECT_EQ(probe->pings, 1);
}

TEST_F(RoutineTest, ADelayedCallFiresOnAnInactiveObject) {
  probe->Invoke("Ping", 0.1f);
  // Deactivation stops routines but leaves delayed calls in place.
  owner->SetActive(false);
  t.Seconds(0.2f);
  EXPECT_EQ(probe->pings, 1);
}

TEST_F(RoutineTest, DelayedCallsCancelByNameOrAll) {
  int calls = 0;
  probe->Invoke("Ping", 0.1f);
  // The third argument names the callback so that CancelInvoke and IsInvoking can find it. The
  // unnamed one below can be cancelled only by the call without a name.
  probe->Invoke([&] { ++calls; }, 0.1f, "Count");
  probe->Invoke([&] { ++calls; }, 0.1f);
  probe->CancelInvoke("Ping");
  EXPECT_FALSE(probe->IsInvoking("Ping"));
  EXPECT_TRUE(probe->IsInvoking("Count"));
  probe->CancelInvoke("Count");
  probe->CancelInvoke("NotThere");
  t.Seconds(0.2f);
  EXPECT_EQ(probe->pings, 0);
  EXPECT_EQ(calls, 1) << "only the unnamed call is left";

  probe->Invoke("Ping", 0.1f);
  probe->Invoke([&] { ++calls; }, 0.1f);
  probe->CancelInvoke();
  EXPECT_FALSE(probe->IsInvoking());
  t.Seconds(0.2f);
  EXPECT_EQ(probe->pings, 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, ADelayedCallDiesWithItsComponent) {
  struct Case {
    const char* name;
    std::function<void(GameObject&, Probe&)> kill;
  };
  const Case cases[] = {
      {"component destroyed", [](GameObject&, Probe& p) { Destroy(&p); }},
      {"object destroyed at once", [](GameObject& o, Probe&) { DestroyImmediate(&o); }},
      {"object destroyed later", [](GameObject& o, Probe&) { Destroy(&o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Make("O");
    Probe* p = o->GetComponent<Probe>();
    int calls = 0;
    p->Invoke([&] { ++calls; }, 0.1f);
    p->Invoke("Ping", 0.1f);
    c.kill(*o, *p);
    t.Seconds(0.3f);
    EXPECT_EQ(calls, 0);
    // Asked of the Journal, because the Probe may be gone by now and its ping count must not be
    // read.
    EXPECT_FALSE(Logged("O:Ping"));
  }
}

TEST_F(RoutineTest, RepeatingAndUnknownDelayedCalls) {
  probe->InvokeRepeating("Ping", 0.1f, 0.2f);
  t.Seconds(1.05f);
  // The next call would be due at 1.1 s, just after the 1.05 s that have passed.
  EXPECT_EQ(probe->pings, 5) << "at 0.1, 0.3, 0.5, 0.7 and 0.9 s";
  EXPECT_TRUE(probe->IsInvoking("Ping"));
  probe->CancelInvoke("Ping");
  t.Seconds(1);
  EXPECT_EQ(probe->pings, 5);

  Log::ClearCaptured();
  probe->Invoke("NoSuchHandler", 0);
  t.Frames(2);
  // An unknown name is reported in the log here, whereas SendMessage stays silent about it.
  EXPECT_TRUE(Log::Contains("NoSuchHandler"));
}

TEST_F(RoutineTest, ADelayedCallMayScheduleAnother) {
  int calls = 0;
  // The function captures itself by reference to schedule its own next call, so it must stay in
  // scope until the last one has run. The third run brings calls to 3 and schedules nothing more.
  std::function<void()> again = [&] {
    if (++calls < 3) probe->Invoke(again, 0.1f, "again");
  };
  probe->Invoke(again, 0.1f, "again");
  t.Seconds(1);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(probe->IsInvoking("again"));
}

}  // namespace
