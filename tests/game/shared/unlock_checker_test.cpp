// UnLockModeChecker: the unlock thresholds at start, built from the shipped template, and the
// one-at-a-time notice banner.
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/shared/PrefContainer.h"
#include "game/shared/SharedTypes.h"
#include "game/shared/UnLockModeChecker.h"

using engine::Prefs;

namespace {

// Checks how UnLockModeChecker turns stored level counters into unlock flags and how it shows its
// notice banner. Counters and flags both live in prefs, so these are cleared around each test.
// Most tests get the checker from Instance, which builds it from the shipped template because the
// scene has none, and then run a frame so that its start code evaluates the counters. The banner
// tests step real seconds, and one of them does so with game time stopped.
class UnlockCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    RegisterSharedComponents();
    Prefs::DeleteAll();
    engine::SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    Prefs::DeleteAll();
  }
  // The checker as the first Instance call makes it, started.
  UnLockModeChecker* StartChecker() {
    // Needs the assets root from SetUp, since the template is read from there. The unlock checks
    // happen in the frame that follows, so prefs meant to affect them must be set before this is
    // called.
    UnLockModeChecker* c = UnLockModeChecker::Instance();
    t.Frames(1);
    return c;
  }

  testing_support::TestEngine t;
};

// A counter with a stored value, and the four flags expected once the checker has started.
struct Threshold {
  const char* counter;
  int value;
  bool checkPoint, offRoad, dinoHunting, anotherMode;
};

// Each counter is tried at its limit and one above. ArrivalLevelNum at 3 unlocks nothing and at 4
// unlocks the checkpoint mode. LevelDinoFriendly has the lower limit of 2, and at 3 it sets two
// flags at once.
TEST_F(UnlockCheckerTest, CountersAboveTheirThresholdsUnlockAtStart) {
  const Threshold cases[] = {
      {"ArrivalLevelNum", 3, false, false, false, false},
      {"ArrivalLevelNum", 4, true, false, false, false},
      {"CkPointLevelNum", 3, false, false, false, false},
      {"CkPointLevelNum", 4, false, true, false, false},
      {"LevelDinoFriendly", 2, false, false, false, false},
      {"LevelDinoFriendly", 3, false, false, true, true},
  };
  for (const Threshold& c : cases) {
    SCOPED_TRACE(std::string(c.counter) + " " + std::to_string(c.value));
    Prefs::DeleteAll();
    Prefs::SetInt(c.counter, c.value);
    // Each case needs a new engine, because a checker evaluates the counters when it starts and
    // one left from the previous case would have done so already.
    testing_support::TestEngine fresh;
    engine::SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
    ASSERT_NE(UnLockModeChecker::Instance(), nullptr);
    EXPECT_FALSE(PrefContainer::IsUnlockCheckPointLevel()) << "nothing unlocks before the start";
    fresh.Frames(1);
    EXPECT_EQ(PrefContainer::IsUnlockCheckPointLevel(), c.checkPoint);
    EXPECT_EQ(PrefContainer::IsUnlockOffRoad(), c.offRoad);
    EXPECT_EQ(PrefContainer::IsUnlockDinoHunting(), c.dinoHunting);
    EXPECT_EQ(PrefContainer::IsUnlockAnotherMode(), c.anotherMode);
  }
}

// The counter is 1, below the 4 that unlocks off-road, but the flag was set earlier. Start may
// only raise flags and must not clear them.
TEST_F(UnlockCheckerTest, AFlagOnceSetStaysSetWhenTheCounterDrops) {
  PrefContainer::SetIsUnlockOffRoad(true);
  Prefs::SetInt("CkPointLevelNum", 1);
  StartChecker();
  EXPECT_TRUE(PrefContainer::IsUnlockOffRoad());
}

TEST_F(UnlockCheckerTest, UnlockAllSetsTheFourFlags) {
  StartChecker()->UnlockAll();
  EXPECT_TRUE(PrefContainer::IsUnlockCheckPointLevel());
  EXPECT_TRUE(PrefContainer::IsUnlockOffRoad());
  EXPECT_TRUE(PrefContainer::IsUnlockDinoHunting());
  EXPECT_TRUE(PrefContainer::IsUnlockAnotherMode());
}

// The label has to be a direct child of the banner, so that showing or hiding Notice takes the
// text with it.
TEST_F(UnlockCheckerTest, TemplateBuildsTheHiddenBannerWithItsLabel) {
  UnLockModeChecker* c = StartChecker();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject().name, "UnLockModeChecker");
  ASSERT_TRUE(c->Notice);
  ASSERT_TRUE(c->textNotice);
  EXPECT_FALSE(c->Notice->activeSelf());
  EXPECT_EQ(&c->textNotice->transform().parent()->gameObject(), c->Notice.get());
}

// The second call comes at 1 s and is dropped, text included. The banner is still up at 1.4 s and
// gone at 1.6 s, whereas a restarted clock would have kept it until 2.5 s. Once it is hidden, a
// new call is accepted.
TEST_F(UnlockCheckerTest, NoticeShowsForOneAndAHalfSecondsAndDropsCallsWhileUp) {
  UnLockModeChecker* c = StartChecker();
  c->DisplayTextNotice("Play 3 level checkpoint to unlock");
  EXPECT_TRUE(c->Notice->activeSelf());
  t.Seconds(1);
  c->DisplayTextNotice("Mode Dino Friendly is unlocked");
  EXPECT_EQ(c->textNotice->text, "Play 3 level checkpoint to unlock");
  t.Seconds(0.4f);
  EXPECT_TRUE(c->Notice->activeSelf()) << "the second call does not restart the clock";
  t.Seconds(0.2f);
  EXPECT_FALSE(c->Notice->activeSelf());

  c->DisplayTextNotice("Play 3 level friendly to unlock");
  EXPECT_TRUE(c->Notice->activeSelf());
  EXPECT_EQ(c->textNotice->text, "Play 3 level friendly to unlock");
}

// The 1.5 s are counted in real time, so the banner still goes away within 1.6 s at time scale 0.
TEST_F(UnlockCheckerTest, NoticeGoesAwayOnAPausedScreen) {
  UnLockModeChecker* c = StartChecker();
  engine::Time::SetTimeScale(0);
  c->DisplayTextNotice("Play 3 level friendly to unlock");
  t.Seconds(1.6f);
  EXPECT_FALSE(c->Notice->activeSelf());
}

// Built by hand instead of from the template, so Notice and textNotice are both unset. The call
// must log one error and return.
TEST_F(UnlockCheckerTest, CheckerWithoutItsBannerIsOneErrorNotACrash) {
  auto* c = t.engine.CreateGameObject("Bare")->AddComponent<UnLockModeChecker>();
  c->DisplayTextNotice("Play 3 level friendly to unlock");
  EXPECT_EQ(engine::Log::Count("textNotice and Notice must be set"), 1u);
}

}  // namespace
