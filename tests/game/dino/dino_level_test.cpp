// The dinosaur level controller and its HUD: level advance per mode, the clock and its time-up,
// the no-damage window, crash and revive, stars and rewards, leaving the level, bad stored values.
#include "DinoFixture.h"
#include "engine/core/Log.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/dino/DinoProgress.h"

namespace dino_test {
namespace {

// Plays the level from DinoFixture.h through direct calls on the manager and the HUD, and checks
// the outcome in panels, texts, stored values, time scale and physics state. Each test stores its
// settings first, because Create reads them, and then moves time with t.Frames or t.Seconds.
// Parameterized suites cover level advance, star limits and the clamping of stored values. Most
// dialogs stop time, so the order of dialog, button and waiting matters throughout.
struct AdvanceCase {
  const char* name;
  int cityMode;
  int stored;      // the level to play
  int reached;     // the furthest level reached before
  int wantLevel;   // -1: a random draw in 0..9
  int wantReached;
};

class DinoAdvance : public DinoLevel, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(DinoAdvance, TheGoalAdvancesTheModesLevel) {
  const AdvanceCase& c = GetParam();
  // Each mode keeps its own pair of keys, the current level and the furthest one, and its own
  // creature group; this flag selects them all.
  bool hunting = c.cityMode == kCityModeDinoHunting;
  Prefs::SetInt("IsInTutorial", 0);
  Prefs::SetInt("CityMode", c.cityMode);
  Prefs::SetInt(hunting ? "LevelDinoHunting" : "LevelDinoFriendly", c.stored);
  Prefs::SetInt(hunting ? "LevelDinoHuntingMax" : "LevelDinoFriendlyMax", c.reached);
  // A fixed seed makes the random level the same in each run.
  engine::Random::InitState(7);
  Create();
  EXPECT_EQ(gm->levelIndex(), c.stored);
  EXPECT_TRUE(gm->finishPoints[c.stored]->gameObject().activeInHierarchy());
  EXPECT_TRUE((hunting ? gm->huntingDinoParent : gm->friendlyDinoParent)->activeSelf());
  gm->FinishLevel();
  gm->FinishLevel();  // a second contact in the same step changes nothing more
  int level = Prefs::GetInt(hunting ? "LevelDinoHunting" : "LevelDinoFriendly");
  if (c.wantLevel >= 0) EXPECT_EQ(level, c.wantLevel);
  else EXPECT_TRUE(level >= 0 && level < kLevels) << level;
  EXPECT_EQ(Prefs::GetInt(hunting ? "LevelDinoHuntingMax" : "LevelDinoFriendlyMax"), c.wantReached);
  EXPECT_FALSE((hunting ? gm->huntingDinoParent : gm->friendlyDinoParent)->activeSelf());
  EXPECT_TRUE(car->isEngineStop);
}

// The furthest level becomes the larger of its old value and the finished level plus one: 3 gives
// 4, while replaying 1 after reaching 6 leaves 6. Friendly mode starts drawing at random after
// level 9, but hunting mode already does so after level 8, where the furthest level still rises to
// 9.
INSTANTIATE_TEST_SUITE_P(
    DinoGameManager, DinoAdvance,
    ::testing::Values(AdvanceCase{"Friendly3To4", 6, 3, 3, 4, 4}, AdvanceCase{"Friendly8To9", 6, 8, 8, 9, 9},
                      AdvanceCase{"Friendly9Draws", 6, 9, 9, -1, 10}, AdvanceCase{"Hunting3To4", 7, 3, 3, 4, 4},
                      AdvanceCase{"Hunting8Draws", 7, 8, 8, -1, 9},
                      // Replaying an earlier level keeps the furthest level reached.
                      AdvanceCase{"FriendlyReplayKeepsReached", 6, 1, 6, 2, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DinoLevel, ClockCountsDownFromTheGoalsLimitToTimeUpAndTheTimeReward) {
  Prefs::SetInt("IsInTutorial", 0);
  Prefs::SetInt("CityMode", 6);
  Create(0);
  t.Frames(1);
  EXPECT_EQ(hud->time1Text->text, "00:59");  // the first frame takes the minute
  EXPECT_EQ(hud->time2Text->text, ":51");    // the small display wraps below :60
  for (int i = 0; i < 120; ++i) {
    t.Frames(1);
    const std::string& small = hud->time2Text->text;
    ASSERT_TRUE(small.size() == 3 && small[0] == ':' && small.substr(1) < "60") << small;
  }
  t.Seconds(56.5f);
  EXPECT_FALSE(gm->isLevelFailed);
  t.Seconds(1);
  EXPECT_TRUE(gm->isLevelFailed);
  EXPECT_EQ(hud->time1Text->text, "00:00");
  EXPECT_EQ(hud->time2Text->text, ":00");
  EXPECT_TRUE(Shown(hud->timeOutPanel));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  // The time reward (the test facade pays every rewarded video).
  hud->OnClickButtonGetTimeReward();
  EXPECT_FALSE(Shown(hud->timeOutPanel));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_FALSE(body->isKinematic);
  t.Frames(1);
  EXPECT_EQ(hud->time1Text->text, "00:29");
  t.Seconds(31);
  EXPECT_TRUE(gm->isLevelFailed);
  EXPECT_TRUE(Shown(hud->timeOutPanel));  // a second time-up opens the dialog again
}

// The back key pauses and continues the level, the city's rule; a dialog, the result, the tutorial
// panel, a hidden HUD or leaving the level keeps it from doing anything.
struct BackKeyCase {
  const char* name;
  Ref<GameObject> DinoUIController::*up;  // shown before the key; none for the plain level
  bool hideHud;
  bool pauses;
};

class DinoBackKey : public DinoLevel, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(DinoBackKey, PausesUnlessSomethingElseIsUp) {
  const BackKeyCase& c = GetParam();
  Prefs::SetInt("IsInTutorial", 0);
  Create();
  if (c.up) (hud->*c.up)->SetActive(true);
  if (c.hideHud) hud->topElement->SetActive(false);
  engine::InputFeed::PressKey(engine::KeyCode::Escape);
  t.Frames(3);
  EXPECT_EQ(Shown(hud->pausePanel), c.pauses);
  if (!c.pauses) {
    EXPECT_EQ(engine::Time::timeScale(), 1);  // the key changed nothing
    return;
  }
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine::InputFeed::PressKey(engine::KeyCode::Escape);  // again: the level goes on
  t.Frames(3);
  EXPECT_FALSE(Shown(hud->pausePanel));
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    DinoUIController, DinoBackKey,
    ::testing::Values(BackKeyCase{"Level", nullptr, false, true},
                      BackKeyCase{"TimeUp", &DinoUIController::timeOutPanel, false, false},
                      BackKeyCase{"Crash", &DinoUIController::crashPanel, false, false},
                      BackKeyCase{"Fail", &DinoUIController::levelFailPanel, false, false},
                      BackKeyCase{"Result", &DinoUIController::levelFinishPanel, false, false},
                      BackKeyCase{"GoalNotice", &DinoUIController::textFinishNotice, false, false},
                      BackKeyCase{"TutorialPanel", &DinoUIController::tutPanel, false, false},
                      BackKeyCase{"Loading", &DinoUIController::loadingPanel, false, false},
                      BackKeyCase{"HudHidden", nullptr, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DinoLevel, BackKeyDoesNothingOnceTheLevelIsLeft) {
  Prefs::SetInt("IsInTutorial", 0);
  Create();
  gm->FreezeLevel();
  engine::InputFeed::PressKey(engine::KeyCode::Escape);
  t.Frames(3);
  EXPECT_FALSE(Shown(hud->pausePanel));
}

// The car at the goal: the whole mark goes, the beacon above the ring as well as the ring.
TEST_F(DinoLevel, TheGoalHidesItsRingAndItsBeacon) {
  Prefs::SetInt("IsInTutorial", 0);
  Create();
  FinishPoint* goal = gm->finishPoints[5].get();  // its parent is still off: the meshes go in before it wakes
  std::vector<engine::MeshRenderer*> marks;
  for (const char* name : {"Ring", "Beacon"})
    marks.push_back(Child(&goal->gameObject(), name)->AddComponent<engine::MeshRenderer>());
  goal->transform().parent()->gameObject().SetActive(true);
  int finished = 0;
  goal->SetOnFinishAction([&] { ++finished; });
  GameObject* other = t.engine.CreateGameObject("Stone");
  goal->OnTriggerEnter(*other->AddComponent<engine::BoxCollider>());
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(marks[0]->enabled() && marks[1]->enabled());
  GameObject* player = t.engine.CreateGameObject("Car");
  player->tag = "Player";
  goal->OnTriggerEnter(*player->AddComponent<engine::BoxCollider>());
  EXPECT_EQ(finished, 1);
  for (auto* m : marks) EXPECT_FALSE(m->enabled()) << m->gameObject().name;
}

// A level picked for one play (the home menu's random level) is played and paid, and leaves both
// modes' stored levels and their furthest levels as they were.
TEST_F(DinoLevel, APlayOnceLevelLeavesTheProgressAlone) {
  Prefs::SetInt("IsInTutorial", 0);
  Prefs::SetInt("CityMode", 6);
  Prefs::SetInt("LevelDinoFriendly", 7);
  Prefs::SetInt("LevelDinoFriendlyMax", 7);
  Prefs::SetInt("DinoPlayOnceLevel", 2);
  Create();
  EXPECT_EQ(gm->levelIndex(), 2);
  EXPECT_TRUE(gm->playsOnce());
  EXPECT_TRUE(gm->finishPoints[2]->gameObject().activeInHierarchy());
  gm->FinishLevel();
  EXPECT_FALSE(gm->friendlyDinoParent->activeSelf());
  EXPECT_EQ(Prefs::GetInt("LevelDinoFriendly"), 7);
  EXPECT_EQ(Prefs::GetInt("LevelDinoFriendlyMax"), 7);
  EXPECT_FALSE(Prefs::HasKey("LevelDinoHunting"));
  EXPECT_EQ(Prefs::GetInt("DinoPlayOnceLevel"), 2);  // a retry plays it again
}

TEST_F(DinoLevel, TheTKeyGivesNinetyNineMinutes) {
  Prefs::SetInt("IsInTutorial", 0);
  Create();
  // Clears the minute from the goal's limit first, so the 99 must come from the key.
  gm->minutes = 0;
  engine::InputFeed::Key(engine::KeyCode::T, true);
  t.Frames(2);
  EXPECT_EQ(gm->minutes, 99);
}

// A hit that lands opens a window in which further hits are dropped. The window is measured in
// game time, so it does not run down while the time scale is 0.
TEST_F(DinoLevel, DamageWindowStandsStillWhilePausedAndCrashAtOnePercent) {
  Prefs::SetInt("IsInTutorial", 0);
  Create();
  gm->DecreaseHealth(0.3f);
  EXPECT_NEAR(Fill(), 0.7f, 1e-5f);
  gm->DecreaseHealth(0.3f);  // inside the window: dropped
  EXPECT_NEAR(Fill(), 0.7f, 1e-5f);
  engine::Time::SetTimeScale(0);
  t.Seconds(5);
  gm->DecreaseHealth(0.3f);
  EXPECT_NEAR(Fill(), 0.7f, 1e-5f);  // 5 s paused count nothing
  engine::Time::SetTimeScale(1);
  t.Seconds(3.1f);
  // The window has passed, so this hit lands: 0.7 - 0.69 leaves 0.01, exactly the crash limit.
  gm->DecreaseHealth(0.69f);
  EXPECT_NEAR(Fill(), 0.01f, 1e-5f);
  EXPECT_TRUE(gm->isLevelFailed);  // 0.01 or less crashes
  EXPECT_TRUE(Shown(hud->crashPanel));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(body->isKinematic);
  // The revive refills, moves the car 1 toward -z and gives a new window.
  engine::Vec3 before = car->transform().position();
  hud->OnClickButtonReviveCarCrash();
  EXPECT_EQ(Fill(), 1);
  EXPECT_FALSE(gm->isLevelFailed);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_NEAR(car->transform().position().z, before.z - 1, 1e-4f);
  // Dropped by the window that the revive opened; the same hit lands once 3.1 seconds have passed.
  gm->DecreaseHealth(0.5f);
  EXPECT_EQ(Fill(), 1);
  t.Seconds(3.1f);
  gm->DecreaseHealth(0.5f);
  EXPECT_NEAR(Fill(), 0.5f, 1e-5f);
}

TEST_F(DinoLevel, NoDamageAfterTheLevelEnded) {
  Prefs::SetInt("IsInTutorial", 0);
  Create();
  gm->FinishLevel();
  // Waits longer than a damage window lasts, so the hit below can be refused only because the
  // level has ended.
  t.Seconds(3.5f);
  gm->DecreaseHealth(0.5f);
  EXPECT_EQ(Fill(), 1);
}

struct StarCase {
  float minutes, seconds;
  int stars;
};

class DinoStars : public DinoLevel, public ::testing::WithParamInterface<StarCase> {};

// No frame runs between setting the clock and asking for the stars, so the values are judged
// exactly as given.
TEST_P(DinoStars, FromTheTimeLeft) {
  Create();
  gm->minutes = GetParam().minutes;
  gm->seconds = GetParam().seconds;
  EXPECT_EQ(gm->GetStars(), GetParam().stars);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
}

// Ten seconds or more earn three stars, five up to ten earn two, anything above zero earns one,
// and an empty clock earns none. The pairs 10 and 9.9, and 5 and 4.9, pin down both limits, and a
// full minute with 0 seconds still counts as three.
INSTANTIATE_TEST_SUITE_P(DinoGameManager, DinoStars,
                         ::testing::Values(StarCase{1, 0, 3}, StarCase{0, 10, 3}, StarCase{0, 9.9f, 2},
                                           StarCase{0, 7.5f, 2}, StarCase{0, 5, 2}, StarCase{0, 4.9f, 1},
                                           StarCase{0, 0.1f, 1}, StarCase{0, 0, 0}));

TEST_F(DinoLevel, ThreeStarsAtLevelFourPayTheRewardAndTheDoubleRewardTwiceMore) {
  Prefs::SetInt("IsInTutorial", 0);
  Prefs::SetInt("CityMode", 6);
  Prefs::SetInt("LevelDinoFriendly", 3);
  Prefs::SetInt("Tcoins", 100);
  Create();
  gm->minutes = 0;
  gm->seconds = 12;
  gm->timePassed = 59.7f;
  // Stops the clock so that the 12 seconds left and the 59.7 played reach the result unchanged.
  // The played time is cut to whole seconds, hence 00:59.
  gm->canCountTime = false;
  gm->FinishLevel();
  EXPECT_TRUE(Shown(hud->textFinishNotice));
  // The finish notice appears at once, the result panel only after a delay.
  t.Seconds(2.1f);
  EXPECT_TRUE(Shown(hud->levelFinishPanel));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(hud->AllStars[i]));
  EXPECT_EQ(hud->finishText[0]->text, "00:59");
  EXPECT_EQ(hud->finishText[1]->text, "01:00");
  EXPECT_EQ(hud->finishText[2]->text, "1900");
  EXPECT_EQ(hud->finishText[3]->text, "300");
  EXPECT_EQ(hud->finishText[4]->text, "2200");
  // 1900 and 300 make the 2200 that is paid on top of the 100 already stored.
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 100 + 2200);
  hud->OnClickButtonDoubleRewardFinish();
  EXPECT_FALSE(Shown(hud->doubleRewardBtn));
  EXPECT_EQ(hud->finishText[2]->text, "1900 X 2");
  EXPECT_EQ(hud->finishText[3]->text, "300 X 2");
  EXPECT_EQ(hud->finishText[4]->text, "4400");
  // The doubled total of 4400 is paid in addition to the first 2200, which makes 6600 above the
  // starting 100.
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 100 + 6600);
}

TEST_F(DinoLevel, LeavingFreezesTheLevelSoNoDialogCanStopTheLoad) {
  Prefs::SetInt("IsInTutorial", 0);
  Create();
  gm->minutes = 0;
  // One second is left, so a clock still running after the retry would reach time-up within the
  // three seconds waited below.
  gm->seconds = 1;
  hud->OnClickButtonPause();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  hud->OnClickButtonRetryPause();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(gm->isLeaving());
  EXPECT_TRUE(Shown(hud->loadingPanel));
  t.Seconds(3);
  EXPECT_FALSE(Shown(hud->timeOutPanel));  // the clock stopped with the retry
  // Damage and a direct crash call must both be ignored once the level is being left. A crash
  // dialog would set the time scale back to 0 while the loading panel is up.
  gm->DecreaseHealth(0.9f);
  gm->CrashWithContinue();
  EXPECT_FALSE(Shown(hud->crashPanel));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(Fill(), 1);
}

struct ClampCase {
  const char* name;
  int carId, level;
  int wantLevel;
};

class DinoClamp : public DinoLevel, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(DinoClamp, StoredValuesOutsideTheirRangeAreClampedWithOneError) {
  Prefs::SetInt("IsInTutorial", 0);
  Prefs::SetInt("CityMode", 6);
  Prefs::SetInt("CarID", GetParam().carId);
  Prefs::SetInt("LevelDinoFriendly", GetParam().level);
  // Removes messages from before the level is created, so the count below covers this creation
  // alone.
  engine::Log::ClearCaptured();
  Create();
  EXPECT_EQ(gm->currentCar(), car);
  EXPECT_EQ(gm->levelIndex(), GetParam().wantLevel);
  EXPECT_NEAR(car->transform().position().x, GetParam().wantLevel * 100.f, 1e-3f);
  size_t errors = engine::Log::Count("is outside");
  // One error is expected for each bad value. The car is bad when it is not 0, the level when
  // clamping changed it: car -3 with level 99 gives two errors, level 9 and a start at x 900.
  EXPECT_EQ(errors, static_cast<size_t>((GetParam().carId != 0) + (GetParam().level != GetParam().wantLevel)));
}

INSTANTIATE_TEST_SUITE_P(DinoGameManager, DinoClamp,
                         ::testing::Values(ClampCase{"CarTooHigh", 6, 2, 2}, ClampCase{"LevelTooHigh", 0, 14, 9},
                                           ClampCase{"BothBad", -3, 99, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dino_test
