// The career level page: clamps at start, the look of the level buttons from the unlocked counts
// and stars, the star totals and best times, the mode from "CityMode", the level launch through
// the interstitial, the page's mode buttons and the gift prompt.
#include "HomeFixture.h"

namespace home_test {
namespace {

// Create builds the menu with the level page still hidden, and OpenPage then starts the page.
// Values that the page reads at its start are therefore stored between the two calls.
class LevelPage : public HomeScene {
 protected:
  // The menu is already running; the page starts when shown, as in the game.
  void OpenPage() {
    menu->LevelPageObj->SetActive(true);
    // The frame runs the page's start, which clamps the counts, dresses the buttons and fills the
    // labels.
    t.Frames(1);
  }
  // Counts a log line, and the log keeps growing, so callers take the value before an action and
  // compare the difference.
  static int InterstitialsAsked() { return static_cast<int>(engine::Log::Count("=====Interstitial Show success!=====")); }
};

// ---- Clamps ----

struct ClampCase {
  // A key's value before the page starts and after it. When stored is false the key is removed and
  // value has no effect.
  const char* name;
  bool stored;
  int value;
  int expected;
};

class ClampTest : public LevelPage, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampTest, CountsAndTheParkingIdAreClampedIntoOneToTen) {
  const ClampCase& c = GetParam();
  Create();
  // Set after Create, because the first-run start of the menu writes 1 into the two level counts
  // and would cover the case.
  for (const char* key : {"ArrivalLevelNum", "CkPointLevelNum", "ParkingLevelID"}) {
    if (c.stored) Prefs::SetInt(key, c.value);
    else Prefs::DeleteKey(key);
  }
  OpenPage();
  for (const char* key : {"ArrivalLevelNum", "CkPointLevelNum", "ParkingLevelID"})
    EXPECT_EQ(Prefs::GetInt(key, -1), c.expected) << key;
}

// The range is closed at both ends: 10 stays 10 and 12 becomes 10, while 0, -3 and a missing key
// become 1.
INSTANTIATE_TEST_SUITE_P(Values, ClampTest,
                         ::testing::Values(ClampCase{"None", false, 0, 1}, ClampCase{"Zero", true, 0, 1},
                                           ClampCase{"Negative", true, -3, 1}, ClampCase{"Inside", true, 5, 5},
                                           ClampCase{"Ten", true, 10, 10}, ClampCase{"Twelve", true, 12, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Button looks, totals and times ----

TEST_F(LevelPage, DressesExactlyTheUnlockedButtonsAndCountsTheirStars) {
  Create();
  // A count of 4 unlocks the indices 0 to 3. Their stars add up to 1 + 3 + 0 + 0 = 4, and the 3
  // stored for index 4 is left out.
  Prefs::SetInt("ArrivalLevelNum", 4);
  const int arrivalStars[] = {1, 3, 0, 0, 3};  // level 4 is locked: neither shown nor counted
  for (int i = 0; i < 5; ++i) Prefs::SetInt("LevelStarAR" + std::to_string(i), arrivalStars[i]);
  Prefs::SetInt("CkPointLevelNum", 2);
  Prefs::SetInt("LevelStarCK0", 2);
  Prefs::SetInt("LevelStarCK1", 3);
  // Index 5 is beyond the two unlocked CheckPoint levels, so these three stars must not reach the
  // total of 2 + 3 = 5.
  Prefs::SetInt("LevelStarCK5", 3);
  OpenPage();

  // Stars shown per level: children 6, 7, 8.
  const std::vector<std::vector<bool>> stars = {{true, false, false}, {true, true, true}, {false, false, false},
                                                {false, false, false}};
  for (int i = 0; i < kLevels; ++i) {
    SCOPED_TRACE("Arrival level " + std::to_string(i));
    const Ref<GameObject>& b = page->ArrivalLevels[static_cast<size_t>(i)];
    if (i >= 4) {
      // As built: locked marks and the plain frame.
      for (int c = 0; c < kButtonChildren; ++c) EXPECT_EQ(ChildShown(b, c), c == 2 || c == 9 || c == 10) << c;
      continue;
    }
    // The newest level is the last unlocked one, index 4 - 1 = 3, and its button is marked
    // differently from the finished ones.
    bool newest = i == 3;
    EXPECT_FALSE(ChildShown(b, 2));
    EXPECT_FALSE(ChildShown(b, 9));
    EXPECT_EQ(ChildShown(b, 0), !newest) << "the newest keeps child 0 as in the scene";
    for (int c : {3, 4, 5}) EXPECT_TRUE(ChildShown(b, c)) << c;
    // Children 10 and 11 are alternatives: the newest button swaps 10 for 11 and the other
    // unlocked ones keep 10.
    EXPECT_EQ(ChildShown(b, 11), newest);
    EXPECT_EQ(ChildShown(b, 10), !newest);
    // The three stars are separate children from 6 on, so a level with one star shows child 6 and
    // hides 7 and 8.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(ChildShown(b, 6 + s), stars[static_cast<size_t>(i)][static_cast<size_t>(s)]) << s;
  }
  // Two stars light children 6 and 7 and leave 8 dark.
  EXPECT_TRUE(ChildShown(page->CkPointLevels[0], 7));
  EXPECT_FALSE(ChildShown(page->CkPointLevels[0], 8));
  EXPECT_FALSE(ChildShown(page->CkPointLevels[5], 8));

  EXPECT_EQ(menu->collectedStarsValueAR, 4);
  EXPECT_EQ(menu->collectedStarsValueCK, 5);
  // The 30 is ten levels with three stars each, locked levels included.
  EXPECT_EQ(menu->collectStarTxtAR->text, "4/30");
  EXPECT_EQ(menu->collectStarTxtCK->text, "5/30");
  EXPECT_EQ(engine::Log::Count("show Callaa"), 1u) << "only unlocked CheckPoint levels with three stars";
}

TEST_F(LevelPage, TotalsStartAgainEachTimeThePageStarts) {
  Create();
  Prefs::SetInt("ArrivalLevelNum", 1);
  Prefs::SetInt("LevelStarAR0", 3);
  // A left-over total. If the start added to it, the label would read 20/30 instead of 3/30.
  menu->collectedStarsValueAR = 17;
  OpenPage();
  EXPECT_EQ(menu->collectStarTxtAR->text, "3/30");
  EXPECT_EQ(menu->collectStarTxtCK->text, "0/30");
}

TEST_F(LevelPage, BestTimesShowForEveryLabel) {
  Create();
  // Minutes and seconds are stored as two floats per level. The seconds lose their fraction, so
  // 5.7 shows as 05 and 59.99 as 59 and does not round up to 60.
  Prefs::SetFloat("ArrivalMinutes1", 1);
  Prefs::SetFloat("ArrivalSeconds1", 5.7f);
  Prefs::SetFloat("ArrivalMinutes2", 12);
  Prefs::SetFloat("ArrivalSeconds2", 30.2f);
  Prefs::SetFloat("CkPointSeconds9", 59.99f);
  OpenPage();
  EXPECT_EQ(page->ArrivalbestTime[0]->text, "00:00:00");
  EXPECT_EQ(page->ArrivalbestTime[1]->text, "00:01:05");
  EXPECT_EQ(page->ArrivalbestTime[2]->text, "00:12:30");
  EXPECT_EQ(page->CkPointTime[9]->text, "00:00:59") << "locked levels show their time too";
}

// TimeText is static and depends on its arguments alone, so it is tested without a scene.
TEST(LevelSelectTimeText, FormatsMinutesAndWholeSeconds) {
  const struct {
    float minutes, seconds;
    const char* text;
  } cases[] = {{0, 0, "00:00:00"}, {1, 5.7f, "00:01:05"}, {9, 9.99f, "00:09:09"}, {10, 10, "00:10:10"},
               {59, 59.5f, "00:59:59"}, {2.5f, 0, "00:02.5:00"}};
  // Values below 10 get a leading zero, after the seconds have been cut to whole ones: 9.99 gives
  // 09. Minutes are printed as they are, so a fraction such as 2.5 stays visible.
  for (const auto& c : cases) EXPECT_EQ(LevelSelect::TimeText(c.minutes, c.seconds), c.text) << c.text;
}

TEST_F(LevelPage, AButtonListShorterThanTheUnlockedCountIsReportedAndTheRestStillShows) {
  Create();
  Prefs::SetInt("ArrivalLevelNum", 5);
  Prefs::SetInt("CkPointLevelNum", 2);
  // Five levels are unlocked but three buttons remain, so index 3 is the first one missing, and
  // the report names it.
  page->ArrivalLevels.resize(3);
  page->ArrivalbestTime[4] = nullptr;
  Prefs::SetFloat("CkPointMinutes0", 3);
  OpenPage();
  EXPECT_TRUE(engine::Log::Contains("ArrivalLevels[3]"));
  EXPECT_TRUE(engine::Log::Contains("ArrivalbestTime[4]"));
  // The CheckPoint list is handled after the Arrival list; its newest button still being dressed
  // shows that the gaps did not end the start early.
  EXPECT_TRUE(ChildShown(page->CkPointLevels[1], 11));
  EXPECT_EQ(page->CkPointTime[0]->text, "00:03:00");
}

// ---- Mode at start ----

struct StartModeCase {
  // The stored mode before the page starts, and the menu mode and stored mode afterwards.
  const char* name;
  bool stored;
  int cityMode;
  MenuMode homeMode;
  int cityModeAfter;  // -1: still not stored
};

class StartModeTest : public LevelPage, public ::testing::WithParamInterface<StartModeCase> {};

TEST_P(StartModeTest, HomeModeFollowsCityModeAndStrayModesBecomeArrival) {
  const StartModeCase& c = GetParam();
  Create();
  if (c.stored) Prefs::SetInt("CityMode", c.cityMode);
  OpenPage();
  EXPECT_EQ(menu->HomeMode, c.homeMode);
  // A missing "CityMode" gives the Arrival page without being written, while a mode the page does
  // not know is replaced in the store by 1.
  EXPECT_EQ(Prefs::HasKey("CityMode") ? Prefs::GetInt("CityMode") : -1, c.cityModeAfter);
}

// Modes 1 to 4 pass through unchanged; 5, 6 and 7 belong to other pages and become Arrival.
INSTANTIATE_TEST_SUITE_P(Modes, StartModeTest,
                         ::testing::Values(StartModeCase{"None", false, 0, MenuMode::Arrivial, -1},
                                           StartModeCase{"Arrival", true, 1, MenuMode::Arrivial, 1},
                                           StartModeCase{"CheckPoint", true, 2, MenuMode::Checkpoint, 2},
                                           StartModeCase{"Parking", true, 3, MenuMode::Parking, 3},
                                           StartModeCase{"FreeDrive", true, 4, MenuMode::FreeMode, 4},
                                           StartModeCase{"OffRoad", true, 5, MenuMode::Arrivial, 1},
                                           StartModeCase{"DinoFriendly", true, 6, MenuMode::Arrivial, 1},
                                           StartModeCase{"DinoHunting", true, 7, MenuMode::Arrivial, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Level launch ----

struct LaunchCase {
  const char* name;
  int cityMode;
  int unlocked;  // both lists
  // The limit for parking levels, which have no unlocked count of their own in this table: with 5
  // the id 2 plays, and with 0 even the id 0 does not.
  int temp3;
  int id;
  const char* idKey;  // written with the id when the level plays; "" when none
  bool plays;
};

class LaunchTest : public LevelPage, public ::testing::WithParamInterface<LaunchCase> {};

// LoadLevel first asks for the interstitial and decides when it closes. An id is zero-based and
// plays if it is below the count: with 3 unlocked, 2 plays and 3 does not.
TEST_P(LaunchTest, PlaysOnlyUnlockedLevelsAfterTheInterstitial) {
  const LaunchCase& c = GetParam();
  Create();
  Prefs::SetInt("CityMode", c.cityMode);
  Prefs::SetInt("ArrivalLevelNum", c.unlocked);
  Prefs::SetInt("CkPointLevelNum", c.unlocked);
  page->temp3 = c.temp3;
  OpenPage();
  // The page's start stored a clamped value here, which would make a level that was refused look
  // as if it had been written.
  Prefs::DeleteKey("ParkingLevelID");
  int asked = InterstitialsAsked();
  page->LoadLevel(c.id);
  EXPECT_EQ(InterstitialsAsked(), asked + 1) << "a locked level costs the interstitial too";
  // The page refreshes both counts on a launch, whichever of the two modes is played.
  EXPECT_EQ(page->temp1, c.unlocked);
  EXPECT_EQ(page->temp2, c.unlocked);
  if (*c.idKey) {
    EXPECT_EQ(Prefs::HasKey(c.idKey), c.plays);
    if (c.plays) {
      EXPECT_EQ(Prefs::GetInt(c.idKey), c.id);
    }
  }
  if (c.plays) {
    // Parking and free drive run in the same scene as the career modes and clear the off-road
    // setting on the way.
    if (c.cityMode >= 3) {
      EXPECT_EQ(Prefs::GetInt("OffrdMode", -1), 0);
    }
    EXPECT_EQ(SceneAfterLoad(), "Play2");
  } else {
    // A refused level must not have begun a scene load.
    EXPECT_FALSE(loader->isLoading());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LaunchTest,
    ::testing::Values(LaunchCase{"ArrivalUnlocked", 1, 3, 0, 2, "ArrivalLevelID", true},
                      LaunchCase{"ArrivalLocked", 1, 3, 0, 3, "ArrivalLevelID", false},
                      LaunchCase{"CheckPointUnlocked", 2, 5, 0, 4, "CkPointLevelID", true},
                      LaunchCase{"CheckPointLocked", 2, 1, 0, 1, "CkPointLevelID", false},
                      LaunchCase{"ParkingPickable", 3, 1, 5, 2, "ParkingLevelID", true},
                      LaunchCase{"ParkingNotPickable", 3, 1, 0, 0, "ParkingLevelID", false},
                      LaunchCase{"FreeDriveAnyId", 4, 1, 0, 9, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPage, LaunchReadsTheModeAgainWhenTheInterstitialCloses) {
  Create();
  Prefs::SetInt("CityMode", 1);
  Prefs::SetInt("CkPointLevelNum", 3);
  OpenPage();
  // Changed behind the page's back: its start saw Arrival, and the launch has to follow
  // CheckPoint, where the id 1 is below the 3 unlocked.
  Prefs::SetInt("CityMode", 2);
  page->LoadLevel(1);
  EXPECT_EQ(menu->HomeMode, MenuMode::Checkpoint);
  EXPECT_EQ(Prefs::GetInt("CkPointLevelID", -1), 1);
  EXPECT_FALSE(Prefs::HasKey("ArrivalLevelID"));
}

// ---- Mode buttons ----

TEST_F(LevelPage, ModeButtonsSwitchTheListsAndTheQuickModesLoadARandomParkingLevel) {
  Create();
  OpenPage();
  page->ModeSelection("CheckPoint");
  EXPECT_EQ(menu->HomeMode, MenuMode::Checkpoint);
  EXPECT_EQ(Prefs::GetInt("CityMode"), 2);
  EXPECT_FALSE(Active(page->ArrivalLevel));
  EXPECT_TRUE(Active(page->CheckPointLevel));
  page->ModeSelection("Arrival");
  EXPECT_EQ(Prefs::GetInt("CityMode"), 1);
  EXPECT_TRUE(Active(page->ArrivalLevel));
  EXPECT_FALSE(Active(page->CheckPointLevel));
  // An unknown name leaves the stored mode and the visible list as the last valid button set them.
  page->ModeSelection("Bogus");
  EXPECT_EQ(Prefs::GetInt("CityMode"), 1);
  EXPECT_TRUE(Active(page->ArrivalLevel));
}

// The name doubles as the argument of ModeSelection, so it must be the exact button string.
struct QuickCase {
  const char* name;
  int interstitials;
  int cityMode;
  MenuMode homeMode;
};

class QuickModeTest : public LevelPage, public ::testing::WithParamInterface<QuickCase> {};

// These two buttons skip the level list: they hide both lists, draw a parking id and start the
// city scene directly. Parking passes through an interstitial first and free mode does not.
TEST_P(QuickModeTest, StartsTheCityWithARandomParkingLevel) {
  const QuickCase& c = GetParam();
  Create();
  OpenPage();
  int asked = InterstitialsAsked();
  page->ModeSelection(c.name);
  EXPECT_EQ(InterstitialsAsked() - asked, c.interstitials);
  EXPECT_EQ(Prefs::GetInt("CityMode"), c.cityMode);
  EXPECT_EQ(menu->HomeMode, c.homeMode);
  EXPECT_FALSE(Active(page->ArrivalLevel));
  EXPECT_FALSE(Active(page->CheckPointLevel));
  int parking = Prefs::GetInt("ParkingLevelID", -1);
  // The draw is random, so the test checks its range, the ten zero-based ids 0 to 9, and not a
  // value.
  EXPECT_GE(parking, 0);
  EXPECT_LE(parking, 9);
  EXPECT_EQ(Prefs::GetInt("OffrdMode", -1), 0);
  EXPECT_EQ(SceneAfterLoad(), "Play2");
}

INSTANTIATE_TEST_SUITE_P(Modes, QuickModeTest,
                         ::testing::Values(QuickCase{"Parking", 1, 3, MenuMode::Parking},
                                           QuickCase{"FreeMode", 0, 4, MenuMode::FreeMode}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPage, AutoModeSelectionShowsTheListOfTheStoredMode) {
  Create();
  OpenPage();
  const struct {
    int cityMode;
    bool arrival, checkPoint;
    MenuMode mode;
  } cases[] = {{2, false, true, MenuMode::Checkpoint}, {1, true, false, MenuMode::Arrivial},
               {3, false, false, MenuMode::Parking}, {4, false, false, MenuMode::FreeMode}};
  for (const auto& c : cases) {
    Prefs::SetInt("CityMode", c.cityMode);
    page->AutoModeSelection();
    EXPECT_EQ(Active(page->ArrivalLevel), c.arrival) << c.cityMode;
    EXPECT_EQ(Active(page->CheckPointLevel), c.checkPoint) << c.cityMode;
    EXPECT_EQ(menu->HomeMode, c.mode) << c.cityMode;
  }
  // Here a mode without a list is left in the store, unlike at the page's start, where a 6 is
  // rewritten to 1.
  Prefs::SetInt("CityMode", 6);
  page->AutoModeSelection();
  EXPECT_EQ(menu->HomeMode, MenuMode::FreeMode) << "any other value changes nothing";
  EXPECT_EQ(Prefs::GetInt("CityMode"), 6);
}

// ---- Gift prompt ----

TEST_F(LevelPage, GiftYesPaysAndPlaysTheStoredLevel) {
  Create();
  Prefs::SetInt("CityMode", 2);
  OpenPage();
  // Stored after the page has started. The first-run defaults unlock one CheckPoint level, yet id
  // 4 plays: the prompt starts the stored level and does not compare it with the unlocked count.
  Prefs::SetInt("CkPointLevelID", 4);
  int coins = Prefs::GetInt("Tcoins");
  page->Gift();
  // The prompt follows the current mode, and CheckPoint and Arrival have one each.
  EXPECT_TRUE(Active(page->GiftPromptCheckpointMode));
  EXPECT_FALSE(Active(page->GiftPromptArriveMode));
  // The reward dispatcher's way in.
  ASSERT_EQ(RewardTargets::levelPage, page);
  RewardTargets::levelPage->Yes();
  EXPECT_FALSE(Active(page->GiftPromptCheckpointMode));
  // The payment is checked as a difference: the first start left 500, so the balance goes to 1000.
  EXPECT_EQ(Prefs::GetInt("Tcoins"), coins + 500);
  EXPECT_EQ(Prefs::GetInt("CkPointLevelID"), 4);
  EXPECT_EQ(SceneAfterLoad(), "Play2");
}

TEST_F(LevelPage, GiftNoPlaysAfterTheInterstitialWithoutCoins) {
  Create();
  Prefs::SetInt("CityMode", 1);
  OpenPage();
  int coins = Prefs::GetInt("Tcoins");
  page->Gift();
  EXPECT_TRUE(Active(page->GiftPromptArriveMode));
  // Taken after the prompt opened, so that the one interstitial counted belongs to the refusal.
  int asked = InterstitialsAsked();
  page->NO();
  EXPECT_EQ(InterstitialsAsked(), asked + 1);
  EXPECT_FALSE(Active(page->GiftPromptArriveMode));
  EXPECT_EQ(Prefs::GetInt("Tcoins"), coins);
  EXPECT_EQ(SceneAfterLoad(), "Play2");
}

TEST_F(LevelPage, TheRewardTargetIsThePageWhileItLives) {
  Create();
  // The page registers itself when it is first activated, so a reward cannot reach it before that.
  EXPECT_EQ(RewardTargets::levelPage, nullptr) << "a page that was never shown is not created yet";
  OpenPage();
  EXPECT_EQ(RewardTargets::levelPage, page);
  EXPECT_EQ(LevelSelect::levelScript.get(), page);

  GameObject* other = t.engine.CreateGameObject("OtherPage");
  // The newer page takes over the target as soon as it is added, without a frame in between.
  auto* second = other->AddComponent<LevelSelect>();
  EXPECT_EQ(RewardTargets::levelPage, second);
  // The older page goes first on purpose: when it dies it must compare the target with itself, or
  // it would cut off the newer page that is still alive.
  engine::DestroyImmediate(&page->gameObject());
  EXPECT_EQ(RewardTargets::levelPage, second) << "only the registered page clears it";
  engine::DestroyImmediate(other);
  EXPECT_EQ(RewardTargets::levelPage, nullptr);
}

}  // namespace
}  // namespace home_test
