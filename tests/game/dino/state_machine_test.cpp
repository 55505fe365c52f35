// The generic state machine: when states are entered, updated and left, and how it holds up
// against keys with no state, nested switches, disabling and copying.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/dino/StateMachine.h"

namespace {

// The machine's log messages print the key as a number, so the order matters to the tests: Idle is
// 0, Run is 2 and Unregistered is 3.
enum class Mode { Idle, Walk, Run, Unregistered };

const char* NameOf(Mode m) {
  switch (m) {
    case Mode::Idle: return "Idle";
    case Mode::Walk: return "Walk";
    case Mode::Run: return "Run";
    default: return "Unregistered";
  }
}

// Writes every call into its machine's journal, as "enter Idle", "next Idle" and so on.
class RecordingState : public BaseState<Mode> {
 public:
  // The state first answers with its own key, so a machine stays where it is until a test changes
  // next.
  RecordingState(std::vector<std::string>& journal, Mode key, std::string label)
      : BaseState(key), next(key), journal_(journal), label_(std::move(label)) {}

  Mode next;
  // Runs inside EnterState, while the machine is still switching, which lets a test ask for
  // another switch at that moment.
  std::function<void()> onEnter;

  void EnterState() override {
    // The note comes before the hook, so anything the hook causes appears after this entry in the
    // journal.
    Note("enter");
    if (onEnter) onEnter();
  }
  void ExitState() override { Note("exit"); }
  void UpdateState() override { Note("update"); }
  Mode GetNextState() override {
    Note("next");
    return next;
  }

 private:
  void Note(const char* what) { journal_.push_back(std::string(what) + " " + label_); }
  // Refers to the journal of the machine that registered the state, so a copied machine needs
  // states of its own to write into its own journal.
  std::vector<std::string>& journal_;
  std::string label_;
};

// Registers Idle, Walk and Run at creation and starts in Idle.
class TestMachine : public StateMachine<Mode> {
 public:
  std::vector<std::string> journal;

  // The states must be registered before the current one is picked, because at() throws for an
  // absent key. The map keeps ownership, and currentState only points into it.
  void Awake() override {
    for (Mode m : {Mode::Idle, Mode::Walk, Mode::Run}) Register(m, NameOf(m));
    currentState = States.at(Mode::Idle).get();
  }
  void Register(Mode m, const std::string& label) { AddState(std::make_unique<RecordingState>(journal, m, label)); }
  // The cast holds because Register adds nothing but RecordingState objects to this machine.
  RecordingState& state(Mode m) { return static_cast<RecordingState&>(*States.at(m)); }
  Mode current() const { return currentState->stateKey; }
  bool transitioning() const { return isTransitioningState; }
};

// A subclass that forgot to set anything up.
class EmptyMachine : public StateMachine<Mode> {};

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : ", ") + l;
  return out;
}

class StateMachineTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  // Built from the engine declared just above, so the order of these two members must stay. The
  // machine is created at once, but its start waits for the first frame.
  TestMachine* machine = t.engine.CreateGameObject("Creature")->AddComponent<TestMachine>();

  // Runs n frames and returns what the states saw, frames separated by " | ".
  std::string Run(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      // Clearing before every frame drops what was noted between frames. A frame in which no state
      // was called adds an empty string, so two such frames give just the separator.
      machine->journal.clear();
      t.Frames(1);
      out += (i ? " | " : "") + Join(machine->journal);
    }
    return out;
  }
};

struct FlowCase {
  const char* name;
  Mode idleNext, walkNext;
  int frames;
  const char* expected;
};

class StateMachineFlow : public StateMachineTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(StateMachineFlow, EntersUpdatesAndLeavesInOrder) {
  const FlowCase& c = GetParam();
  // Set before the first frame, so the answer already counts when the initial state is asked for
  // the first time.
  machine->state(Mode::Idle).next = c.idleNext;
  machine->state(Mode::Walk).next = c.walkNext;
  EXPECT_EQ(Run(c.frames), c.expected);
  EXPECT_FALSE(machine->transitioning());
}

// The first frame also carries the start, which enters the initial state.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateMachineFlow,
    ::testing::Values(
        FlowCase{"KeepsItsOwnKeyForever", Mode::Idle, Mode::Idle, 3,
                 "enter Idle, next Idle, update Idle | next Idle, update Idle | next Idle, update Idle"},
        // The switch has no update of either state; the new one is updated once it confirms itself.
        FlowCase{"LeavesOnTheFirstFrame", Mode::Walk, Mode::Walk, 2,
                 "enter Idle, next Idle, exit Idle, enter Walk | next Walk, update Walk"},
        FlowCase{"SwitchesEveryFrame", Mode::Walk, Mode::Idle, 3,
                 "enter Idle, next Idle, exit Idle, enter Walk | next Walk, exit Walk, enter Idle"
                 " | next Idle, exit Idle, enter Walk"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachineTest, KeyWithNoStateIsReportedOnceAndTheStateStays) {
  machine->state(Mode::Idle).next = Mode::Unregistered;
  // The state is asked again in every frame but is not updated while its answer has no state
  // behind it. The message still appears once over the three frames.
  EXPECT_EQ(Run(3), "enter Idle, next Idle | next Idle | next Idle");
  EXPECT_EQ(engine::Log::Count("no state registered under key 3"), 1u);
  EXPECT_EQ(machine->current(), Mode::Idle);

  // A valid answer afterwards must work as usual, which shows that the failed lookups left the
  // machine able to switch.
  machine->state(Mode::Idle).next = Mode::Walk;
  EXPECT_EQ(Run(1), "next Idle, exit Idle, enter Walk");
}

TEST_F(StateMachineTest, SwitchAskedInsideASwitchIsRefused) {
  machine->state(Mode::Idle).next = Mode::Walk;
  // Walk is entered while the switch from Idle is still running, so this request for Run, key 2,
  // arrives in the middle of it and must be dropped.
  machine->state(Mode::Walk).onEnter = [this] { machine->TransitionToState(Mode::Run); };
  EXPECT_EQ(Run(2), "enter Idle, next Idle, exit Idle, enter Walk | next Walk, update Walk");
  EXPECT_EQ(machine->current(), Mode::Walk);
  EXPECT_FALSE(machine->transitioning());
  EXPECT_EQ(engine::Log::Count("switch to key 2 asked while another switch runs"), 1u);

  // Not locked up: the state's own answer still moves the machine on.
  machine->state(Mode::Walk).next = Mode::Run;
  EXPECT_EQ(Run(1), "next Walk, exit Walk, enter Run");
}

TEST_F(StateMachineTest, TransitionToTheCurrentStateLeavesAndReentersIt) {
  // The first frame enters Idle through the start, and clearing the journal leaves just the direct
  // call to be seen. That call takes effect at once, without a frame and without asking for the
  // next state.
  Run(1);
  machine->journal.clear();
  machine->TransitionToState(Mode::Idle);
  EXPECT_EQ(Join(machine->journal), "exit Idle, enter Idle");
}

TEST_F(StateMachineTest, DisabledMachineNeitherAsksNorUpdatesAndResumesInItsState) {
  Run(1);
  machine->SetEnabled(false);
  // The change is taken back before the machine is enabled again. If it had been asked while
  // disabled, it would have moved to Walk. On resuming, Idle is not entered a second time.
  machine->state(Mode::Idle).next = Mode::Walk;
  EXPECT_EQ(Run(2), " | ");
  machine->state(Mode::Idle).next = Mode::Idle;
  machine->SetEnabled(true);
  EXPECT_EQ(Run(1), "next Idle, update Idle");
}

TEST_F(StateMachineTest, SecondStateUnderATakenKeyIsRefused) {
  // Idle was registered at creation, so the map already holds key 0. The journal below still says
  // "Idle", which proves the first state was kept and not replaced by the newcomer.
  machine->Register(Mode::Idle, "Impostor");
  EXPECT_EQ(engine::Log::Count("refused a second state under key 0"), 1u);
  EXPECT_EQ(Run(1), "enter Idle, next Idle, update Idle");
}

TEST_F(StateMachineTest, CopyBuildsItsOwnStates) {
  // Changed on the original alone before copying. The copy creates fresh states that answer with
  // their own keys, so in the same frame the original moves to Walk and the copy stays in Idle.
  // Shared states would move both.
  machine->state(Mode::Idle).next = Mode::Walk;
  auto* copy = engine::Instantiate(*machine);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, machine);
  t.Frames(1);
  EXPECT_EQ(Join(copy->journal), "enter Idle, next Idle, update Idle");
  EXPECT_EQ(machine->current(), Mode::Walk);
  EXPECT_EQ(copy->current(), Mode::Idle);
}

TEST(StateMachineSetup, MachineWithoutCurrentStateDoesNothingAndSaysSoOnce) {
  testing_support::TestEngine t;
  t.engine.CreateGameObject("Creature")->AddComponent<EmptyMachine>();
  // Three frames with one message show that the warning is not repeated per frame and that a null
  // current state is never followed.
  t.Frames(3);
  EXPECT_EQ(engine::Log::Count("no current state was set at creation"), 1u);
}

}  // namespace
