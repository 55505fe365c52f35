// Animator contract: clock of the normalised time, Play and CrossFade by name or hash, triggers
// and bools through transitions, pose objects, the record of calls, and scene-file errors.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Steps a real engine frame by frame and reads back what an Animator did. Rig builds one creature
// with three states; a test then calls the animator or edits its transitions, runs frames of 1/60
// s, and compares state names, normalised times and the record of calls. Tests that need pose
// objects or file errors load a scene from JSON text instead. Has searches the captured log, so it
// can only tell that a message came at least once.
bool Has(std::string_view text) { return Log::Count(text) > 0; }

// The engine is declared before the pointer and owns the object behind it, so anim is usable only
// while the Rig lives. States can be filled in after AddComponent on an active object because no
// state is entered before the first frame or call.
struct Rig {
  TestEngine t;
  Animator* anim = nullptr;
  explicit Rig(std::vector<AnimatorState> states = {{"Idle", 1}, {"Walk", 2}, {"Attack", 0.5f}}) {
    RegisterAnimComponents();
    GameObject* g = t.engine.CreateGameObject("Creature");
    anim = g->AddComponent<Animator>();
    anim->states = std::move(states);
  }
};

// The expected value is frames / 60 × timeScale × speed / 2, the last number being the length of
// Walk. For 300 frames at scale 1 and speed 1 that is 5 s / 2 s = 2.5: the time counts whole
// passes and does not wrap at 1.
struct ClockCase {
  const char* name;
  float timeScale;
  float speed;
  int frames;
  float expected;  // normalised time of the 2 s "Walk" state
};

class AnimatorClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(AnimatorClock, NormalizedTimeGrowsOnePerPassInScaledTime) {
  const ClockCase& c = GetParam();
  Rig r;
  r.anim->speed = c.speed;
  r.anim->Play("Walk");
  Time::SetTimeScale(c.timeScale);
  r.t.Frames(c.frames);
  EXPECT_NEAR(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, c.expected, 1e-3f);
}

// Time scale and animator speed multiply. 120 frames at scale 0.5 advance 1 s, half of Walk, while
// 60 frames at speed 2 advance 2 s, one full pass.
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorClock,
                         ::testing::Values(ClockCase{"OnePass", 1, 1, 120, 1}, ClockCase{"TwoAndAHalfPasses", 1, 1, 300, 2.5f},
                                           ClockCase{"StandsAtScale0", 0, 1, 120, 0},
                                           ClockCase{"HalfAtScaleHalf", 0.5f, 1, 120, 0.5f},
                                           ClockCase{"AnimatorSpeedDoubles", 1, 2, 60, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Animator, StartsInDefaultStateOrFirst) {
  Rig r;
  EXPECT_EQ(r.anim->currentStateName(), "");  // nothing entered before the first frame or call
  r.t.Frames(1);
  EXPECT_EQ(r.anim->currentStateName(), "Idle");

  TestEngine t;
  RegisterAnimComponents();
  GameObject* g = t.engine.CreateGameObject("B");
  // The object is switched off before the animator is added, so states and defaultState are in
  // place when it wakes. Switching it on then enters Walk at once, with no frame in between; on an
  // active object the fields would come after the wake-up.
  g->SetActive(false);
  auto* a = g->AddComponent<Animator>();
  a->states = {{"Idle", 1}, {"Walk", 1}};
  a->defaultState = "Walk";
  g->SetActive(true);
  EXPECT_EQ(a->currentStateName(), "Walk");
}

// The target counts as the current state from the moment of the call, and the state being left
// moves to the "previous" queries until the blend is over. The duration is a fraction of the
// target's length, not seconds.
TEST(Animator, CrossFadeByHashBlendsOverNormalisedDuration) {
  Rig r;
  r.t.Frames(30);  // Idle at 0.5
  r.anim->CrossFade(Animator::StringToHash("Walk"), 0.25f);  // 0.25 × 2 s = 0.5 s blend
  AnimatorStateInfo now = r.anim->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(now.IsName("Walk"));
  EXPECT_EQ(now.shortNameHash, Animator::StringToHash("Walk"));
  EXPECT_FLOAT_EQ(now.normalizedTime, 0);
  EXPECT_FLOAT_EQ(now.length, 2);
  EXPECT_TRUE(r.anim->IsInTransition(0));
  EXPECT_EQ(r.anim->previousStateName(), "Idle");
  EXPECT_NEAR(r.anim->GetPreviousAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
  // 15 frames are 0.25 s, half of the 0.5 s blend, hence weight 0.5.
  r.t.Frames(15);
  EXPECT_NEAR(r.anim->transitionWeight(), 0.5f, 0.02f);
  // 31 frames in all, one more than the 30 of the blend, so rounding cannot leave it unfinished.
  // Walk's own clock ran during the blend too, which gives 31 / 120 of its 2 s.
  r.t.Frames(16);
  EXPECT_FALSE(r.anim->IsInTransition(0));
  EXPECT_EQ(r.anim->previousStateName(), "");
  EXPECT_NEAR(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 31.0f / 120.0f, 1e-3f);
}

// Play without a time on the state already current is no restart: after 60 frames Walk stays at
// 0.5. Only an explicit time, here 0 on layer 0, moves it.
TEST(Animator, PlayKeepsPlaceOfCurrentStateUnlessTimeGiven) {
  Rig r;
  r.anim->Play("Walk");
  r.t.Frames(60);
  r.anim->Play("Walk");
  EXPECT_NEAR(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
  r.anim->Play("Walk", 0, 0);
  EXPECT_FLOAT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  r.anim->CrossFade("Walk", 0.2f);  // a cross-fade to the current state restarts it, without a blend
  EXPECT_FALSE(r.anim->IsInTransition(0));
}

TEST(Animator, UnknownStateOrLayerChangesNothingAndIsRecorded) {
  Rig r;
  r.anim->Play("Walk");
  r.t.Frames(12);
  float before = r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
  r.anim->Play("Fly");
  r.anim->CrossFade(12345, 0.2f);
  // Idle exists, but layer 1 does not, so this call must be refused as well.
  r.anim->Play("Idle", 1);
  EXPECT_EQ(r.anim->currentStateName(), "Walk");
  EXPECT_FLOAT_EQ(r.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
  EXPECT_FALSE(r.anim->HasState(Animator::StringToHash("Fly")));
  EXPECT_TRUE(r.anim->HasState(Animator::StringToHash("Attack")));
  // Refused calls are recorded like accepted ones: the first Play, then the three that changed
  // nothing. A hash that matches no state has no name to show, so it is written as # and the
  // number.
  ASSERT_EQ(r.anim->calls().size(), 4u);
  EXPECT_EQ(r.anim->calls()[1].name, "Fly");
  EXPECT_EQ(r.anim->calls()[2].name, "#12345");
  EXPECT_TRUE(Has("no state Fly"));
}

TEST(Animator, TriggersAndBoolsDriveTransitionsAndAreRecorded) {
  Rig r;
  // Each row gives the state left, the state entered, a trigger, a bool with the value it must
  // have, and an exit time, with -1 where no exit time is asked for. "Any" matches whichever state
  // is current, which lets bite interrupt Walk.
  r.anim->transitions = {{"Idle", "Walk", "", "walking", true, -1, 0},
                         {"Walk", "Idle", "", "walking", false, -1, 0},
                         {"Any", "Attack", "bite", "", true, -1, 0},
                         {"Attack", "Idle", "", "", true, 1, 0}};
  // This frame enters Idle first, so that the row leaving Idle has a state to start from.
  r.t.Frames(1);
  r.anim->SetBool("walking", true);
  EXPECT_TRUE(r.anim->GetBool("walking"));
  // Setting a parameter does not switch states by itself; the transition is taken in the next
  // frame.
  r.t.Frames(1);
  EXPECT_EQ(r.anim->currentStateName(), "Walk");
  r.anim->SetTrigger("bite");
  EXPECT_TRUE(r.anim->GetTrigger("bite"));
  r.t.Frames(1);
  EXPECT_EQ(r.anim->currentStateName(), "Attack");
  EXPECT_FALSE(r.anim->GetTrigger("bite"));  // used up
  // Cleared while Attack still runs. Otherwise the return to Idle would meet the Idle to Walk row
  // and go on to Walk.
  r.anim->SetBool("walking", false);
  r.t.Frames(31);  // the 0.5 s attack runs out and goes back to Idle (exit time 1)
  EXPECT_EQ(r.anim->currentStateName(), "Idle");
  // A trigger nothing reads stays set until reset.
  r.anim->SetTrigger("wave");
  r.t.Frames(3);
  EXPECT_TRUE(r.anim->GetTrigger("wave"));
  r.anim->ResetTrigger("wave");
  EXPECT_FALSE(r.anim->GetTrigger("wave"));

  // The record keeps parameter writes and transitions in the order they happened. Entering the
  // start state and reading a parameter leave no entry, so the list begins with the first SetBool.
  std::vector<std::pair<AnimatorCall::Kind, std::string>> seen;
  for (const auto& c : r.anim->calls()) seen.emplace_back(c.kind, c.name);
  using K = AnimatorCall::Kind;
  std::vector<std::pair<AnimatorCall::Kind, std::string>> want = {
      {K::SetBool, "walking"}, {K::Transition, "Walk"},   {K::SetTrigger, "bite"}, {K::Transition, "Attack"},
      {K::SetBool, "walking"}, {K::Transition, "Idle"},   {K::SetTrigger, "wave"}, {K::ResetTrigger, "wave"}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(r.anim->EnterCount("Attack"), 1);
}

// Reading a parameter that was never set gives false or 0 and needs no declaration first.
TEST(Animator, ParametersDefaultAndRoundTrip) {
  Rig r;
  EXPECT_FALSE(r.anim->GetBool("x"));
  EXPECT_EQ(r.anim->GetInteger("n"), 0);
  EXPECT_EQ(r.anim->GetFloat("f"), 0);
  r.anim->SetInteger("n", 3);
  r.anim->SetFloat("f", 0.25f);
  EXPECT_EQ(r.anim->GetInteger("n"), 3);
  EXPECT_EQ(r.anim->GetFloat("f"), 0.25f);
}

TEST(Animator, PoseObjectShownOnlyInItsState) {
  TestEngine t;
  RegisterAnimComponents();
  // The pose refs name ids of children that come later in the text, so references have to be
  // resolved after the objects are read.
  const char* scene = R"({"objects": [
    {"id": 1, "name": "Dino", "components": [{"type": "Animator", "states": [
        {"name": "Walk", "length": 1, "pose": {"ref": 2}},
        {"name": "Attack", "length": 0.5, "loop": false, "pose": {"ref": 3}}]}],
     "children": [{"id": 2, "name": "WalkPose"}, {"id": 3, "name": "AttackPose"}]}]})";
  ASSERT_NE(t.LoadSceneText(scene), nullptr) << "see log";
  GameObject* dino = GameObject::Find("Dino");
  ASSERT_NE(dino, nullptr);
  auto* a = dino->GetComponent<Animator>();
  // Find passes over inactive objects, so a null result here means the pose is hidden, not that it
  // is absent. Loading alone has already entered Walk and hidden the other pose; no frame is run.
  EXPECT_TRUE(GameObject::Find("WalkPose") != nullptr);
  EXPECT_TRUE(GameObject::Find("AttackPose") == nullptr);
  // The poses change with the call itself, not at the end of the 0.2 blend.
  a->CrossFade("Attack", 0.2f);
  EXPECT_TRUE(GameObject::Find("WalkPose") == nullptr);
  EXPECT_TRUE(GameObject::Find("AttackPose") != nullptr);
}

// Idle variants drawn with one standing pose: the pose stays shown whichever of them is current, and
// goes only when a state with another pose comes.
TEST(Animator, PoseSharedByStatesStaysShownWhileAnyOfThemIsCurrent) {
  TestEngine t;
  RegisterAnimComponents();
  const char* scene = R"({"objects": [
    {"id": 1, "name": "Person", "components": [{"type": "Animator", "states": [
        {"name": "Idle", "length": 1, "pose": {"ref": 2}},
        {"name": "Idle1", "length": 1, "pose": {"ref": 2}},
        {"name": "Sit", "length": 1, "pose": {"ref": 3}},
        {"name": "Stand", "length": 1, "pose": {"ref": 2}}]}],
     "children": [{"id": 2, "name": "StandPose"}, {"id": 3, "name": "SitPose"}]}]})";
  ASSERT_NE(t.LoadSceneText(scene), nullptr) << "see log";
  auto* a = GameObject::Find("Person")->GetComponent<Animator>();
  EXPECT_NE(GameObject::Find("StandPose"), nullptr);
  // Idle1 is current, yet Idle before it and Stand after it use the same pose. Switching each
  // state's pose by whether that state is current would turn StandPose off again at Stand, so the
  // choice has to be made per pose object.
  a->Play("Idle1");
  EXPECT_NE(GameObject::Find("StandPose"), nullptr);
  EXPECT_EQ(GameObject::Find("SitPose"), nullptr);
  a->Play("Sit");
  EXPECT_EQ(GameObject::Find("StandPose"), nullptr);
  EXPECT_NE(GameObject::Find("SitPose"), nullptr);
  a->Play("Stand");
  EXPECT_NE(GameObject::Find("StandPose"), nullptr);
  EXPECT_EQ(GameObject::Find("SitPose"), nullptr);
}

// The component is the raw JSON of one component, and the message is a part of the error expected
// in the log, so rewording an error in the engine means changing it here too.
struct BadFileCase {
  const char* name;
  const char* component;
  const char* message;
};

class AnimatorBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(AnimatorBadFile, StopsTheLoadWithOneMessage) {
  TestEngine t;
  RegisterAnimComponents();
  std::string scene = std::string(R"({"objects": [{"id": 1, "name": "A", "components": [)") + GetParam().component + "]}]}";
  EXPECT_EQ(t.LoadSceneText(scene), nullptr);
  EXPECT_TRUE(Has(GetParam().message)) << "see log";
}

// Each text is wrong in one respect: the zero length has a name, and the nameless state has a good
// length. In the last case no object has id 9, and the error must mention that id.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorBadFile,
    ::testing::Values(
        BadFileCase{"StateNotObject", R"({"type": "Animator", "states": [3]})", "expected {\"name\""},
        BadFileCase{"ZeroLength", R"({"type": "Animator", "states": [{"name": "Idle", "length": 0}]})", "needs a length above 0"},
        BadFileCase{"NoName", R"({"type": "Animator", "states": [{"length": 1}]})", "needs a name"},
        BadFileCase{"UnknownKey", R"({"type": "Animator", "states": [{"name": "I", "clip": 1}]})", "unknown animator state field"},
        BadFileCase{"TransitionWithoutCondition", R"({"type": "Animator", "transitions": [{"to": "I"}]})", "has no condition"},
        BadFileCase{"PoseToNothing", R"({"type": "Animator", "states": [{"name": "I", "pose": {"ref": 9}}]})", "9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
