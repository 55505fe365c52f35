// The mission page: button states by "MISSION", stars, the gift and the loading label, the back key.
#include <fmt/format.h>

#include "OffroadFixture.h"
#include "engine/core/Log.h"
#include "engine/services/Achievements.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTweener.h"
#include "game/shared/RewardTargets.h"

namespace offroad_test {
namespace {

// Builds the page with twenty buttons whose parts the tests reach by child index, so the order in
// which CreatePage adds them matters.
class MissionPageTest : public OffroadScene {
 protected:
  void CreatePage() {
    root = t.engine.CreateGameObject("Canvas");
    root->SetActive(false);
    GameObject* pageObj = Obj("Page");
    page = pageObj->AddComponent<level>();
    for (int n = 1; n <= 20; ++n) {
      GameObject* b = Obj("Mission" + std::to_string(n), true, pageObj);
      b->AddComponent<engine::Button>();
      b->AddComponent<engine::BoxCollider>();
      // Starts switched off, so a lock seen on a locked mission was switched on by the page.
      Obj("Lock", true, b)->AddComponent<engine::Image>()->SetEnabled(false);
      for (int s = 1; s <= 3; ++s) Obj("Star", false, b)->AddComponent<engine::Image>()->sprite = "star_dark";
      // Compared as std::string, because == on two const char* compares addresses. Locked and
      // Number start shown, Done and Next hidden, so the page has to switch them itself.
      for (const char* c : {"Locked", "Done", "Number", "Next"}) Obj(c, c == std::string("Locked") || c == std::string("Number"), b);
      page->_allLevelList.push_back(b);
    }
    page->giftBox = Obj("Gift");
    auto* tween = page->giftBox->AddComponent<engine::TweenPosition>();
    tween->from = {0, -1000, 0};
    tween->SetEnabled(false);
    page->transparent = Obj("Dim");
    page->transparent->AddComponent<engine::Image>()->SetEnabled(false);
    page->_loadingScreen = Obj("Loading", false);
    page->levelnoShow = Label("Number");
    page->coinValue = Label("Coins");
    page->StarCount = Label("Stars");
    root->SetActive(true);
    t.Frames(1);
  }
  GameObject* Button(int n) { return page->_allLevelList[n - 1].get(); }
  // Child order on a button: 0 is the lock, 1 to 3 the stars, 4 Locked, 5 Done, 6 Number and 7
  // Next. A part added in between shifts the indices used in the tests.
  GameObject* Child(int n, int c) { return &Button(n)->transform().GetChild(c)->gameObject(); }
  bool Unlocked(int n) { return Button(n)->GetComponent<engine::Button>()->enabled(); }

  level* page = nullptr;
};

TEST_F(MissionPageTest, ButtonsShowLockedDoneAndNextByTheHighestUnlockedMission) {
  struct Case {
    int mission;  // "MISSION"
  } cases[] = {{0}, {5}, {19}};
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    Prefs::SetInt("MISSION", c.mission);
    CreatePage();
    for (int n = 1; n <= 20; ++n) {
      int i = n - 1;
      // "MISSION" is the index, counted from 0, of the next mission to play. With 5, buttons 1 to
      // 5 are done, 6 is next and 7 to 20 are locked.
      bool unlocked = i <= c.mission, done = i < c.mission, next = i == c.mission;
      SCOPED_TRACE(fmt::format("MISSION {} button {}", c.mission, n));
      EXPECT_EQ(Unlocked(n), unlocked);
      EXPECT_EQ(Button(n)->GetComponent<engine::BoxCollider>()->enabled(), unlocked);
      EXPECT_EQ(Child(n, 0)->GetComponent<engine::Image>()->enabled(), !unlocked);
      EXPECT_EQ(Child(n, 1)->activeSelf(), unlocked);
      EXPECT_EQ(Child(n, 3)->activeSelf(), unlocked);
      // A locked button has only its lock, stars and controls checked; the state labels are fixed
      // for unlocked ones.
      if (!unlocked) continue;
      EXPECT_FALSE(Child(n, 4)->activeSelf());
      EXPECT_EQ(Child(n, 5)->activeSelf(), done);
      EXPECT_EQ(Child(n, 7)->activeSelf(), next);
    }
    t.engine.DestroyImmediate(root);
  }
}

TEST_F(MissionPageTest, StarsOfTheCompletedMissionsTurnYellow) {
  Prefs::SetInt("MISSION", 4);
  // A separate key from "MISSION", differing only in case: this one limits whose stars are drawn,
  // so mission 3 is the last with stars.
  Prefs::SetInt("Mission", 3);
  Prefs::SetInt("LEVEL3STAR", 2);
  Prefs::SetInt("LEVEL1STAR", 3);
  Prefs::SetInt("LEVEL5STAR", 3);  // beyond "Mission": not shown
  Prefs::SetInt("TotalStar", 5);
  CreatePage();
  // The star number is also the child index, since the lock takes index 0.
  auto sprite = [&](int n, int s) { return Child(n, s)->GetComponent<engine::Image>()->sprite; };
  EXPECT_EQ(sprite(3, 1), "star_yellow");
  EXPECT_EQ(sprite(3, 2), "star_yellow");
  EXPECT_EQ(sprite(3, 3), "star_dark");
  EXPECT_EQ(sprite(1, 3), "star_yellow");
  EXPECT_EQ(sprite(5, 1), "star_dark");
  EXPECT_EQ(page->StarCount->text, "5");
}

TEST_F(MissionPageTest, TheGiftPaysFiveHundredOnceAndTheDeclineNothing) {
  struct Case {
    int mission;
    bool accept;
    const char* label;
    int coins;
  } cases[] = {{7, false, "07", 100}, {12, true, "12", 600}};
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    Prefs::SetInt("MISSION", 19);
    Prefs::SetInt("Tcoins", 100);
    // Starts in the other mode to show that Choose itself switches to missions.
    Prefs::SetString("MODE", "Free");
    CreatePage();
    page->Choose(c.mission);
    EXPECT_EQ(level::levelno, c.mission);
    EXPECT_EQ(Prefs::GetInt("Levelno"), c.mission);
    EXPECT_EQ(Prefs::GetString("MODE"), "Challange");
    EXPECT_TRUE(page->transparent->GetComponent<engine::Image>()->enabled());
    if (c.accept) {
      ASSERT_EQ(RewardTargets::missionPage, page);
      RewardTargets::missionPage->Yes();
      // The second call must pay nothing: 100 + 500 = 600, not 1100.
      RewardTargets::missionPage->Yes();
    } else {
      page->NO();
    }
    EXPECT_EQ(Prefs::GetInt("Tcoins"), c.coins);
    EXPECT_TRUE(Shown(page->_loadingScreen));
    EXPECT_EQ(page->levelnoShow->text, c.label);
    EXPECT_FALSE(page->transparent->GetComponent<engine::Image>()->enabled());
    t.engine.DestroyImmediate(root);
  }
}

TEST_F(MissionPageTest, ASignedInPlayerGetsOneReportPerThresholdReached) {
  struct Case {
    int mission;
    size_t first, later;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {3, 1, 1}, {10, 1, 3}, {19, 1, 5}};
  // Each pass opens the page afresh, and the thresholds reached so far are reported together: at
  // 10 there is one first-mission report and three later ones.
  for (const Case& c : cases) {
    engine::Achievements::ClearReports();
    engine::Achievements::SetSignedIn(true);
    Prefs::SetInt("MISSION", c.mission);
    CreatePage();
    size_t first = 0, later = 0;
    for (const auto& r : engine::Achievements::reports()) {
      // The comparison adds 1 or 0 to the count.
      first += r.id == level::kFirstMissionAchievement;
      later += r.id == level::kMissionsAchievement;
      EXPECT_EQ(r.progress, 100);
    }
    EXPECT_EQ(first, c.first) << c.mission;
    EXPECT_EQ(later, c.later) << c.mission;
    t.engine.DestroyImmediate(root);
  }
  // Signed out, even the highest value reports nothing; the cleared list makes sure that no older
  // report is read.
  engine::Achievements::SetSignedIn(false);
  engine::Achievements::ClearReports();
  Prefs::SetInt("MISSION", 19);
  CreatePage();
  EXPECT_TRUE(engine::Achievements::reports().empty());
}

TEST_F(MissionPageTest, TheBackKeyReturnsToTheGarageUnlessAMissionIsLoading) {
  CreatePage();
  auto pressBack = [&] {
    engine::InputFeed::PressKey(engine::KeyCode::Escape);
    t.Frames(3);
  };
  // The test engine has no build list, so a request for the garage says so in the log.
  page->Gift();
  pressBack();
  EXPECT_EQ(engine::Log::Count("'GarageScene' couldn't be loaded"), 1u);
  // With the loading screen up the key must be ignored; the log is not cleared, so the count stays
  // at 1 from the first press.
  page->_loadingScreen->SetActive(true);
  pressBack();
  EXPECT_EQ(engine::Log::Count("'GarageScene' couldn't be loaded"), 1u);
}

TEST_F(MissionPageTest, TheFreeDrivesWayToTheMissionPageStartsMissionsAgain) {
  // Left at Free, the next start from the mission page would still count as a free drive.
  Prefs::SetString("MODE", "Free");
  CreatePage();
  GameObject* holder = Obj("Fail");
  holder->AddComponent<FailScript>()->Level();
  EXPECT_EQ(Prefs::GetString("MODE"), "Challange");
}

}  // namespace
}  // namespace offroad_test
