// PrefContainer: each accessor over its own key, with the defaults of a fresh install.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/shared/PrefContainer.h"

namespace {

// Checks PrefContainer from both sides: values set through its accessors are read raw from
// engine::Prefs, and raw values written there are read back through the accessors. This pins down
// the key names and stored forms as well as the results. The preferences are shared by the whole
// process, so they are wiped before and after each test; the first wipe is also what makes a test
// see fresh-install defaults.
class PrefContainerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Prefs::DeleteAll(); }
  void TearDown() override { engine::Prefs::DeleteAll(); }
};

TEST_F(PrefContainerTest, FreshInstallReadsLockedModesAndTheTutorialAtStepOne) {
  EXPECT_FALSE(PrefContainer::IsUnlockCheckPointLevel());
  EXPECT_FALSE(PrefContainer::IsUnlockOffRoad());
  EXPECT_FALSE(PrefContainer::IsUnlockDinoHunting());
  EXPECT_FALSE(PrefContainer::IsUnlockAnotherMode());
  // The tutorial flag is the one that defaults to true, and its step counts from 1, while the
  // unlock flags start false and the dinosaur levels start at 0.
  EXPECT_TRUE(PrefContainer::IsInTutorial());
  EXPECT_EQ(PrefContainer::StepTutorial(), 1);
  EXPECT_EQ(PrefContainer::LevelDinoFriendly(), 0);
  EXPECT_EQ(PrefContainer::LevelDinoHunting(), 0);
}

// Ties an accessor pair to the key it must use. A renamed key would lose what players have saved,
// and the raw reads below would fail.
struct Flag {
  const char* key;
  std::function<bool()> get;
  std::function<void(bool)> set;
};

TEST_F(PrefContainerTest, FlagsStoreOneOrZeroAndReadTrueOnlyForOne) {
  const Flag flags[] = {
      {"IsUnlockCheckPointLevel", PrefContainer::IsUnlockCheckPointLevel, PrefContainer::SetIsUnlockCheckPointLevel},
      {"IsUnlockOffRoad", PrefContainer::IsUnlockOffRoad, PrefContainer::SetIsUnlockOffRoad},
      {"IsUnlockDinoHunting", PrefContainer::IsUnlockDinoHunting, PrefContainer::SetIsUnlockDinoHunting},
      {"IsUnlockAnotherMode", PrefContainer::IsUnlockAnotherMode, PrefContainer::SetIsUnlockAnotherMode},
      {"IsInTutorial", PrefContainer::IsInTutorial, PrefContainer::SetIsInTutorial},
  };
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.key);
    f.set(true);
    // The fallback of -1 is a value the setter does not store, so a missing key cannot pass for a
    // stored 0 or 1.
    EXPECT_EQ(engine::Prefs::GetInt(f.key, -1), 1);
    EXPECT_TRUE(f.get());
    f.set(false);
    EXPECT_EQ(engine::Prefs::GetInt(f.key, -1), 0);
    EXPECT_FALSE(f.get());
    // 2 is written past the setter. The getter compares with 1 and does not accept every non-zero
    // number, so this reads false.
    engine::Prefs::SetInt(f.key, 2);
    EXPECT_FALSE(f.get());
  }
}

TEST_F(PrefContainerTest, DinoLevelsStoreNegativesAsZeroWithNoUpperBound) {
  struct Level {
    const char* key;
    std::function<int()> get;
    std::function<void(int)> set;
  };
  const Level levels[] = {
      {"LevelDinoFriendly", PrefContainer::LevelDinoFriendly, PrefContainer::SetLevelDinoFriendly},
      {"LevelDinoHunting", PrefContainer::LevelDinoHunting, PrefContainer::SetLevelDinoHunting},
  };
  for (const Level& l : levels) {
    SCOPED_TRACE(l.key);
    // -2 is stored as 0. The raw read shows that the setter corrects it, so the bad number never
    // reaches the preferences.
    l.set(-2);
    EXPECT_EQ(engine::Prefs::GetInt(l.key, -1), 0);
    // 250 comes back whole, so no cap at or below it applies.
    l.set(250);
    EXPECT_EQ(l.get(), 250);
  }
}

TEST_F(PrefContainerTest, TutorialStepIsStoredUnchanged) {
  PrefContainer::SetStepTutorial(4);
  EXPECT_EQ(engine::Prefs::GetInt("StepTutorial", 0), 4);
  // Written directly to the preferences, 7 shows that the getter also passes the number on without
  // a limit of its own.
  engine::Prefs::SetInt("StepTutorial", 7);
  EXPECT_EQ(PrefContainer::StepTutorial(), 7);
}

}  // namespace
