// The creatures (states by distance, the bite at attack frame 35, growls), the spawner's grid, the
// level page's marks, the tutorial's step dispatch and the free-look camera's touch input.
#include "DinoFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/CameraRig.h"
#include "game/dino/DinoSpawner.h"
#include "game/dino/EnemyStateMachine.h"
#include "game/dino/FreeLookCamController.h"
#include "game/dino/LevelDinoSelect.h"
#include "game/dino/CreatureControllers.h"
#include "game/dino/TutorialController.h"

namespace dino_test {
namespace {

// A Carnotaurus without an agent in front of the car, its attack clip one second long.
class Creature : public DinoLevel {
 protected:
  // Call after Create, since the creature is judged against the car. The object stays inactive
  // until its fields and the animator's states are filled in, so its creation callbacks find them
  // complete.
  void MakeCreature(float distance, bool hunting = true) {
    GameObject* d = t.engine.CreateGameObject("Carnotaurus");
    d->SetActive(false);
    d->transform().SetPosition({0, 0, distance});
    carn = d->AddComponent<CarnotaurusEnemyController>();
    carn->canHunting = hunting;
    carn->damage = 0.2f;
    carn->detectionRange = 40;
    machine = d->AddComponent<EnemyStateMachine>();
    auto* anim = Child(d, "Model")->AddComponent<engine::Animator>();
    // Each number is a clip length in seconds. One second lets the tests express a pass of the
    // attack in frames.
    anim->states = {{"Idle", 1}, {"Walk", 1}, {"Chase", 1}, {"Attack", 1}};
    d->SetActive(true);
  }
  // With the car at the origin, the z passed to MakeCreature is exactly the distance between the
  // two.
  void BeforeActivate() override { car->gameObject().transform().SetPosition({0, 0, 0}); }
  CarnotaurusEnemyController* carn = nullptr;
  EnemyStateMachine* machine = nullptr;
};

struct StateCase {
  const char* name;
  float distance;
  EEnemyState want;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one the level fixture already has.
class CreatureStates : public Creature, public ::testing::WithParamInterface<StateCase> {};

TEST_P(CreatureStates, ByTheDistanceToTheCar) {
  Prefs::SetInt("IsInTutorial", 0);
  Create();
  MakeCreature(GetParam().distance);
  // Several frames leave room for more than one switch before the key is read, so a creature that
  // has to pass through another state first still gets there.
  t.Frames(4);
  EXPECT_EQ(machine->currentKey(), GetParam().want);
}

// The detection range is 40, so 60 is outside it and 20 is inside. At 3.5 the car is also within
// biting distance, and attacking wins over chasing.
INSTANTIATE_TEST_SUITE_P(BaseEnemyController, CreatureStates,
                         ::testing::Values(StateCase{"FarPatrols", 60, EEnemyState::Patroll},
                                           StateCase{"DetectedChases", 20, EEnemyState::Chasing},
                                           StateCase{"CloseAttacks", 3.5f, EEnemyState::Attack}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BiteCase {
  const char* name;
  float distance;
  bool hunting;
  bool bites;
};

class CreatureBite : public Creature, public ::testing::WithParamInterface<BiteCase> {};

TEST_P(CreatureBite, AtAttackFrame35WithinReach) {
  Prefs::SetInt("IsInTutorial", 0);
  Create();
  MakeCreature(GetParam().distance, GetParam().hunting);
  t.Frames(70);  // more than one pass of the attack clip
  // The bar starts full at 1, so anything below that means a bite landed.
  EXPECT_EQ(Fill() < 1, GetParam().bites);
  if (GetParam().bites) {
    // One bite takes the damage of 0.2 from 1 and leaves 0.8. A second bite within the same 70
    // frames would leave 0.6 and fail here.
    EXPECT_NEAR(Fill(), 0.8f, 1e-5f);
    t.Frames(2);  // the impulse lands in the next physics step: away from the creature (toward -z)
    EXPECT_LT(body->velocity().z, -1);
  }
}

// The first two rows stand on either side of a reach of 4. The third repeats the biting distance
// with hunting off, which shows that distance alone is not enough.
INSTANTIATE_TEST_SUITE_P(CarnotaurusEnemyController, CreatureBite,
                         ::testing::Values(BiteCase{"Within4", 3.5f, true, true}, BiteCase{"At4Point5", 4.5f, true, false},
                                           BiteCase{"NotHunting", 3.5f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GrowlTimer, FirstAfterFiveSecondsThenSixToNine) {
  testing_support::TestEngine t;
  GrowlTimer g;
  CarnotaurusEnemyController c;  // no sound: the timer only counts
  // A fixed seed makes the interval drawn after the first growl the same in every run.
  engine::Random::InitState(3);
  t.Frames(1);
  int growls = 0;
  // This makes 298 ticks, two short of five seconds at 60 frames a second, so the first growl must
  // still be pending and the threshold still 5.
  for (int i = 0; i < 60 * 5 - 2; ++i) {
    g.Tick(c);
    t.Frames(1);
  }
  EXPECT_EQ(g.timePlaySound, 5);
  for (int i = 0; i < 4; ++i) {
    g.Tick(c);
    t.Frames(1);
    // This counts ticks after which the threshold is no longer 5, not growls. Once the first growl
    // has drawn a new interval, the remaining ticks of the loop count too.
    if (g.timePlaySound != 5) ++growls;
  }
  EXPECT_EQ(growls > 0, true);
  EXPECT_GE(g.timePlaySound, 6);
  EXPECT_LE(g.timePlaySound, 9);
  // The elapsed time restarts at the growl. At most four frames, about 0.067 seconds, can have
  // passed since, whereas a timer left running would stand near 5.
  EXPECT_LT(g.timeElapsed, 0.1f);
}

struct GridCase {
  int friendly, hunting;
  size_t cells;
  float first;
};

class SpawnerGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(SpawnerGrid, CellsCoverTheMap) {
  DinoSpawner s;
  // Three friendly and two hunting creatures make five, and nine is the smallest square number
  // that holds them. Neighbours in the list differ by 933 in z, so z is the coordinate that
  // advances first.
  auto cells = s.Cells(GetParam().friendly, GetParam().hunting);
  ASSERT_EQ(cells.size(), GetParam().cells);
  // With nothing to place the list is empty, and reading its first two cells would run past the
  // end.
  if (!cells.empty()) {
    EXPECT_EQ(cells[0].x, GetParam().first);
    EXPECT_EQ(cells[0].z, GetParam().first);
    EXPECT_EQ(cells[1].z - cells[0].z, 933);
  }
}

// The last number of the second row is a filler, because an empty list has no first cell to
// compare.
INSTANTIATE_TEST_SUITE_P(DinoSpawner, SpawnerGrid,
                         ::testing::Values(GridCase{3, 2, 9, -934}, GridCase{0, 0, 0, 0}));

TEST(DinoSpawner, NothingToPlaceGivesNoWarning) {
  testing_support::TestEngine t;
  RegisterDinoComponents();
  // Messages captured by earlier tests would otherwise be counted below.
  engine::Log::ClearCaptured();
  GameObject* o = t.engine.CreateGameObject("Spawner");
  auto* info = o->AddComponent<DinoLevelInfoSO>();
  auto* s = o->AddComponent<DinoSpawner>();
  // The info keeps its default counts and is assigned before the first frame, in which the start
  // callbacks run.
  s->dinoLevelInfoSO = info;
  t.Frames(1);
  EXPECT_TRUE(s->enemyList.empty());
  EXPECT_EQ(engine::Log::Count(DinoSpawner::kNotEnoughCells), 0u);
}

struct MarkCase {
  const char* name;
  int reached;
};

class PageMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(PageMarks, PassedCurrentLocked) {
  testing_support::TestEngine t;
  engine::RegisterUiComponents();
  std::vector<Ref<GameObject>> buttons;
  for (int i = 0; i < 10; ++i) {
    GameObject* b = t.engine.CreateGameObject("Level" + std::to_string(i));
    t.engine.CreateGameObject("Label", &b->transform())->AddComponent<engine::Text>();
    // Creation order fixes the child indices used by the checks: the label is 0, then Lock 1,
    // Shade 2, Passed 3 and Current 4. All four marks start hidden, so a visible one was switched
    // on by MarkButtons.
    for (const char* n : {"Lock", "Shade", "Passed", "Current"})
      t.engine.CreateGameObject(n, &b->transform())->SetActive(false);
    buttons.push_back(b);
  }
  LevelDinoSelect::MarkButtons(buttons, GetParam().reached);
  int reached = GetParam().reached;
  for (int i = 0; i < 10; ++i) {
    auto mark = [&](int k) { return buttons[i]->transform().GetChild(k)->gameObject().activeSelf(); };
    EXPECT_EQ(buttons[i]->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text,
              "Level " + std::to_string(i + 1));
    // With 3 reached, buttons 0 to 2 are passed, button 3 is current, and buttons 4 to 9 show both
    // the lock and the shade. The label counts from one, so button 3 reads "Level 4".
    EXPECT_EQ(mark(3), i < reached) << i;
    EXPECT_EQ(mark(4), i == reached) << i;
    EXPECT_EQ(mark(1), i > reached) << i;
    EXPECT_EQ(mark(2), i > reached) << i;
  }
}

// A value of 10 lies one past the last button, so all ten are passed and none is current or
// locked.
INSTANTIATE_TEST_SUITE_P(LevelDinoSelect, PageMarks,
                         ::testing::Values(MarkCase{"Stored3", 3}, MarkCase{"AllPassed", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
  const char* name;
  int inTutorial, step;
  const char* ran;  // the callback that ran, "" for none
  int inTutorialAfter;
};

class TutorialSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(TutorialSteps, RunTheStepsCallback) {
  testing_support::TestEngine t;
  RegisterDinoComponents();
  Prefs::DeleteAll();
  Prefs::SetInt("IsInTutorial", GetParam().inTutorial);
  Prefs::SetInt("StepTutorial", GetParam().step);
  Prefs::SetInt("GMusic", 0);
  auto* c = t.engine.CreateGameObject("Tutorial")->AddComponent<TutorialController>();
  // Each action overwrites this string, so it names the last callback that ran and stays empty if
  // none did.
  std::string ran;
  c->SetIntroAction([&] { ran = "intro"; });
  c->SetGuideAction([&] { ran = "guide"; });
  c->SetFinishAction([&] { ran = "finish"; });
  c->SetDinoModeAction([&] { ran = "dino"; });
  c->SetDinoModeAction(nullptr);  // an empty action keeps the old one
  c->ChangeStepTutorial();
  EXPECT_EQ(ran, GetParam().ran);
  EXPECT_EQ(Prefs::GetInt("IsInTutorial"), GetParam().inTutorialAfter);
  EXPECT_EQ(Prefs::GetInt("GMusic"), 0);  // the tutorial never turns the player's music off for good
  Prefs::DeleteAll();
}

// Steps 1 to 3 have their own callbacks and leave the tutorial flag set. The other steps tried, 0,
// 4 and 5, lead to the dino mode and clear it. With the flag already 0, even a valid step runs
// nothing.
INSTANTIATE_TEST_SUITE_P(TutorialController, TutorialSteps,
                         ::testing::Values(StepCase{"Intro", 1, 1, "intro", 1}, StepCase{"Guide", 1, 2, "guide", 1},
                                           StepCase{"Finish", 1, 3, "finish", 1}, StepCase{"LeadToDino", 1, 4, "dino", 0},
                                           StepCase{"Step0", 1, 0, "dino", 0}, StepCase{"Step5", 1, 5, "dino", 0},
                                           StepCase{"NotInTutorial", 0, 1, "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FreeLookCamController, NoEligibleTouchStopsTheCamera) {
  testing_support::TestEngine t;
  engine::RegisterRenderComponents();
  RegisterDinoComponents();
  Prefs::DeleteAll();
  Prefs::SetInt("IsInTutorial", 0);
  GameObject* o = t.engine.CreateGameObject("FreeLook");
  // Both components are added while the object is off, so the controller's creation callbacks can
  // find the camera beside it.
  o->SetActive(false);
  auto* cam = o->AddComponent<engine::FreeLookCamera>();
  o->AddComponent<FreeLookCamController>();
  o->SetActive(true);
  // No frame has run yet, so both speeds must be in place as soon as the activation returns.
  EXPECT_EQ(cam->xAxis.maxSpeed, 300);
  EXPECT_EQ(cam->yAxis.maxSpeed, 4);
  // These values imitate a turn still in progress. With no touch in the feed, the controller has
  // to write zero over them, or the camera would keep spinning.
  cam->xAxis.inputAxisValue = 1;
  cam->yAxis.inputAxisValue = 1;
  t.Frames(2);
  EXPECT_EQ(cam->xAxis.inputAxisValue, 0);
  EXPECT_EQ(cam->yAxis.inputAxisValue, 0);
  Prefs::DeleteAll();
}

TEST(CameraBrain, HighestPriorityIsLiveWithACutOrABlend) {
  testing_support::TestEngine t;
  engine::RegisterRenderComponents();
  GameObject* main = t.engine.CreateGameObject("Main");
  auto* brain = main->AddComponent<engine::CameraBrain>();
  brain->defaultBlend = {engine::CameraBlendStyle::EaseInOut, 2};
  GameObject* a = t.engine.CreateGameObject("A");
  a->transform().SetPosition({0, 0, 0});
  auto* ca = a->AddComponent<engine::VirtualCamera>();
  ca->priority = 10;
  GameObject* b = t.engine.CreateGameObject("B");
  b->transform().SetPosition({10, 0, 0});
  auto* cb = b->AddComponent<engine::VirtualCamera>();
  cb->priority = 5;
  t.Frames(1);
  EXPECT_EQ(brain->activeVirtualCamera(), ca);
  EXPECT_NEAR(main->transform().position().x, 0, 1e-4f);
  // Rising from 5 to 20 overtakes the other camera's 10, which starts the two-second blend from x
  // 0 towards x 10.
  cb->priority = 20;
  t.Frames(60);  // one of two seconds: half way with an ease in-out
  EXPECT_EQ(brain->activeVirtualCamera(), cb);
  EXPECT_TRUE(brain->isBlending());
  // The wide tolerance allows for being a frame or so off the midpoint, where an ease in-out moves
  // fastest.
  EXPECT_NEAR(main->transform().position().x, 5, 0.3f);
  // Together with the 60 frames before, this makes 121, one more than the 120 frames of the blend.
  t.Frames(61);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_NEAR(main->transform().position().x, 10, 1e-3f);
  brain->defaultBlend = {engine::CameraBlendStyle::Cut, 0};
  // A cut has no duration, so a single frame must bring the main camera all the way back from x 10
  // to 0.
  ca->priority = 30;
  t.Frames(1);
  EXPECT_NEAR(main->transform().position().x, 0, 1e-4f);
}

}  // namespace
}  // namespace dino_test
