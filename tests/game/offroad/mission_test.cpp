// The mission controller: the table row of the mission, the countdown and its star bands, the
// result and its payout, the continue ladder per fail reason and the fail box's texts.
#include "OffroadFixture.h"
#include "engine/core/Log.h"
#include "game/offroad/MissionTable.h"
#include "game/offroad/OffroadCommon.h"
#include "game/offroad/tuktukManage.h"

namespace offroad_test {
namespace {

// The fields drop fractions and do not round: 59.7 s stays at 59, and 119.99 s reads 01 and 59.
// 345 s is 5 * 60 + 45.
TEST(OffroadTexts, ClockFieldsFloorTheirSecondsAndTheLoadingLabelHasTwoDigits) {
  struct Case {
    float seconds;
    const char* minutes;
    const char* secs;
  } cases[] = {{0, "00", "00"}, {59.7f, "00", "59"}, {60, "01", "00"}, {119.99f, "01", "59"}, {345, "05", "45"}};
  for (const Case& c : cases) {
    EXPECT_EQ(offroad::MinutesText(c.seconds), c.minutes) << c.seconds;
    EXPECT_EQ(offroad::SecondsText(c.seconds), c.secs) << c.seconds;
  }
  EXPECT_EQ(offroad::LevelNumberText(7), "07");
  EXPECT_EQ(offroad::LevelNumberText(12), "12");
  EXPECT_EQ(offroad::DistanceText(12.5f), "12.5km");
  EXPECT_EQ(offroad::DistanceText(0.125f), "0.12km");  // ties to even
  EXPECT_EQ(offroad::DistanceText(0), "0km");
}

TEST(OffroadTables, TimeBonusAndComfortBaseByVehicle) {
  struct Case {
    int vehicle, three, two, one, comfort;
  } cases[] = {{1, 25, 10, 0, 100}, {2, 35, 15, 5, 200}, {3, 50, 25, 15, 300}, {4, 0, 0, 0, 0},
               {6, 0, 0, 0, 0},     {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(offroad::TimeBonus(c.vehicle, 3), c.three) << c.vehicle;
    EXPECT_EQ(offroad::TimeBonus(c.vehicle, 2), c.two) << c.vehicle;
    EXPECT_EQ(offroad::TimeBonus(c.vehicle, 1), c.one) << c.vehicle;
    EXPECT_EQ(offroad::ComfortBase(c.vehicle), c.comfort) << c.vehicle;
  }
  // Rows are numbered from 1 to 20; the numbers just outside give null, not the nearest row.
  EXPECT_EQ(offroad::Mission(0), nullptr);
  EXPECT_EQ(offroad::Mission(21), nullptr);
  EXPECT_EQ(offroad::Mission(20)->T1, 345);
  EXPECT_EQ(offroad::Mission(9)->reward, 1800);
}

TEST(OffroadTables, TheSpawnerPicksItsTemplateBySelectedBus) {
  // Buses 1 to 6 map to the index one below their number; 0 and 7 lie outside and fall back to the
  // first template.
  const int expected[] = {0, 0, 1, 2, 3, 4, 5, 0};  // for 0..7
  for (int bus = 0; bus <= 7; ++bus) EXPECT_EQ(tuktukManage::TemplateIndex(bus), expected[bus]) << bus;
}

// Adds nothing to OffroadScene and only names the suite. CreateMission takes the mission number,
// then the vehicle.
class Mission : public OffroadScene {};

TEST_F(Mission, StartSwitchesOnTheMissionsObjectsAndLoadsItsRow) {
  CreateMission(7, 1);
  // Mission numbers start at 1 and the object lists at 0, so mission 7 owns index 6.
  EXPECT_TRUE(Shown(m->Level[6]));
  EXPECT_TRUE(Shown(m->Endpos[6]));
  EXPECT_FALSE(Shown(m->Level[0]));
  EXPECT_EQ(m->OriginalValue, 65);
  EXPECT_EQ(m->TimeValue3, 55);
  EXPECT_EQ(m->levelRewardValue, 1400);
  EXPECT_EQ(m->LastPosition->transform().position(), engine::Vec3(5, 1, 7));
}

TEST_F(Mission, ArrivalPaysByStarBandVehicleAndComfortAndStoresTheResult) {
  struct Case {
    float elapsed;
    int stars, timeBonus, total;
  } cases[] = {{85, 3, 50, 850}, {95, 2, 25, 825}, {105, 1, 15, 815}};
  // Mission 1 pays 500 and vehicle 3 adds its comfort base of 300, so the star band decides the
  // rest: 500 + 300 + 50 = 850 for three stars, 825 for two and 815 for one.
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    CreateMission(1, 3);
    Elapse(c.elapsed);
    m->_Finish = true;
    t.Frames(5);
    EXPECT_TRUE(Shown(m->CompleteBox));
    EXPECT_EQ(m->StarValue, c.stars) << c.elapsed;
    EXPECT_EQ(m->TimeBonusValue, c.timeBonus) << c.elapsed;
    EXPECT_EQ(m->TotalBonus, c.total) << c.elapsed;
    EXPECT_EQ(m->TotalValueShow->text, std::to_string(c.total));
    EXPECT_EQ(Prefs::GetInt("MISSION"), 1);
    EXPECT_EQ(Prefs::GetInt("Mission"), 1);
    EXPECT_EQ(Prefs::GetInt("LEVEL1STAR"), c.stars);
    EXPECT_EQ(Prefs::GetInt("TotalStar"), c.stars);
    EXPECT_EQ(complete->Star1->sprite, "star_yellow");
    EXPECT_EQ(complete->Star3->sprite, c.stars == 3 ? "star_yellow" : "star_dark");
    EXPECT_FALSE(Shown(m->Controls));
    t.engine.DestroyImmediate(root);
  }
}

TEST_F(Mission, TheCompleteBoxPaysOnceAndTheDoubleRewardPaysTwice) {
  CreateMission(1, 3);
  Elapse(10);
  m->_Finish = true;
  t.Frames(2);
  ASSERT_EQ(m->TotalBonus, 850);
  m->GrantDoubleRewards();
  EXPECT_EQ(m->levelRewardShow->text, "500 x 2");
  EXPECT_EQ(m->TotalValueShow->text, "1700");
  EXPECT_FALSE(Shown(m->ClaimButton));
  // All three ways out of the box are taken in turn. The coins must be paid by the first alone;
  // three payouts would leave 5100.
  complete->Level();
  complete->Home();
  complete->next();
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 1700);
}

TEST_F(Mission, NextRaisesTheMissionNumberOnlyUpToTwenty) {
  // 19 already unlocks the last mission, so finishing mission 20 must leave it unchanged.
  Prefs::SetInt("MISSION", 19);
  CreateMission(20, 1);
  Elapse(1);
  m->_Finish = true;
  t.Frames(2);
  EXPECT_FALSE(Shown(m->nextButton));
  EXPECT_EQ(Prefs::GetInt("MISSION"), 19);
  // The button is hidden, but the call itself must also hold the number at 20; 21 has no table
  // row.
  complete->next();
  EXPECT_EQ(Prefs::GetInt("Levelno"), 20);
  EXPECT_EQ(m->levelnoShow->text, "20");
  EXPECT_TRUE(Shown(m->_loadingScreen));
}

// A stopped vehicle has a kinematic body, which physics no longer moves; Continue has to clear the
// flag again.
bool Frozen(GameObject* vehicle) { return vehicle->GetComponent<engine::Rigidbody>()->isKinematic; }

TEST_F(Mission, EachReasonOffersOneContinueAndTheSecondTimeShowsTheFailBox) {
  using Setup = void (*)(MountainLevelManager&);
  struct Case {
    const char* name;
    // Runs twice in the cases with a continue, before and after it, so it must be able to raise
    // the same reason again.
    Setup fail;
    int box;  // -1: the fail box at once
    const char* title;
  } cases[] = {
      {"time up", [](MountainLevelManager& c) { c.TimeValue1 = 0.001f; }, 0, "Time Up"},
      {"worker", [](MountainLevelManager& c) { c.workerKilled = true; }, 1, "Worker Killed"},
      {"crash", [](MountainLevelManager& c) { c.helthbar->fillAmount = 0; }, 2, "Crashed"},
      {"down hill", [](MountainLevelManager& c) { c._DownFall = true; }, 3, "Down Hill"},
      {"passenger", [](MountainLevelManager& c) { c.passengerKilled = true; }, -1, "Passenger Killed"},
      {"bystander", [](MountainLevelManager& c) { c.civiliankilled = true; }, -1, "Passenger Killed"},
  };
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    CreateMission(3, 2);
    c.fail(*m);
    t.Frames(1);
    EXPECT_TRUE(m->_LevelChk) << c.name;
    EXPECT_TRUE(Frozen(vehicle)) << c.name;
    if (c.box < 0) {
      EXPECT_TRUE(Shown(m->FailBox2)) << c.name;
      EXPECT_EQ(m->LevelFailText->text, c.title) << c.name;
      t.engine.DestroyImmediate(root);
      continue;
    }
    for (int b = 0; b < 4; ++b) EXPECT_EQ(Shown(m->failContinue[b]), b == c.box) << c.name << " box " << b;
    EXPECT_FALSE(Shown(m->FailBox2)) << c.name;
    // Moved away first, since a vehicle still at its last position would pass the check below
    // without being put back.
    vehicle->transform().SetPosition({50, 1, 50});
    m->Continue();
    EXPECT_FALSE(Shown(m->failContinue[c.box])) << c.name;
    EXPECT_FALSE(Frozen(vehicle)) << c.name;
    EXPECT_EQ(vehicle->transform().position(), engine::Vec3(5, 1, 7)) << c.name;
    if (c.box == 0) {
      EXPECT_EQ(m->TimeValue1, 30) << c.name;
    }
    if (c.box == 2) {
      EXPECT_FLOAT_EQ(m->helthbar->fillAmount, 0.8f) << c.name;
    }
    // Two frames run the controller's checks again: a reason that Continue left standing would
    // fail the mission a second time here.
    t.Frames(2);
    EXPECT_FALSE(m->_LevelChk) << c.name;
    c.fail(*m);
    t.Frames(1);
    EXPECT_TRUE(Shown(m->FailBox2)) << c.name;
    EXPECT_EQ(m->LevelFailText->text, c.title) << c.name;
    t.engine.DestroyImmediate(root);
  }
}

TEST_F(Mission, AWorkerKillAndTimeUpTogetherOfferTheTimeUpContinueAndArrivalWinsOverAFail) {
  CreateMission(3, 2);
  // Both reasons arise in the same frame. Time up takes precedence, and Continue must clear the
  // worker kill too or the next frame would fail on it.
  m->TimeValue1 = 0.001f;
  m->workerKilled = true;
  t.Frames(1);
  EXPECT_TRUE(Shown(m->failContinue[0]));
  EXPECT_FALSE(Shown(m->failContinue[1]));
  m->Continue();
  EXPECT_FALSE(m->workerKilled);
  // Fall and arrival are both raised before the same frame, so the result shows which one the
  // controller honours.
  m->_DownFall = true;
  m->_Finish = true;
  t.Frames(1);
  EXPECT_TRUE(Shown(m->CompleteBox));
  EXPECT_FALSE(Shown(m->failContinue[3]));
}

TEST_F(Mission, TheContinueRestoresTimeWhenTheClockStandsAtExactlyZero) {
  CreateMission(3, 2);
  // No frame runs in between, so Continue has to judge by the clock alone, and zero counts as run
  // out.
  m->TimeValue1 = 0;
  m->Continue();
  EXPECT_EQ(m->TimeValue1, 30);
}

TEST_F(Mission, DecliningTheContinueHidesItsBoxUnderTheFailBox) {
  CreateMission(3, 2);
  m->_DownFall = true;
  t.Frames(1);
  ASSERT_TRUE(Shown(m->failContinue[3]));
  m->DonotContinue();
  EXPECT_FALSE(Shown(m->failContinue[3]));
  EXPECT_TRUE(Shown(m->FailBox2));
  EXPECT_EQ(m->ReasonFail->text, "Oh No! You fell off the hill!");
}

TEST_F(Mission, VehiclesFourToSixEarnOnlyTheTableReward) {
  CreateMission(2, 5);
  Elapse(5);
  m->_Finish = true;
  t.Frames(1);
  EXPECT_EQ(m->StarValue, 3);
  // Three stars still bring no time bonus here, and the comfort base is 0 as well, which leaves
  // mission 2's reward of 650.
  EXPECT_EQ(m->TotalBonus, 650);
}

TEST_F(Mission, StoredValuesOutsideTheirRangesAreClampedWithOneError) {
  Prefs::SetInt("MISSION", 42);
  CreateMission(3, 9);
  // Set after the scene is built, so the arrival itself meets a number with no table row.
  level::levelno = 0;
  Elapse(1);
  m->_Finish = true;
  t.Frames(3);
  EXPECT_EQ(Prefs::GetInt("SELECTED_BUS"), 6);
  EXPECT_EQ(Prefs::GetInt("MISSION"), 19);
  // Three frames have run by now; a count of one shows that the error is not reported again each
  // frame.
  EXPECT_EQ(engine::Log::Count("\"SELECTED_BUS\" 9 is outside"), 1u);
  EXPECT_EQ(engine::Log::Count("\"MISSION\" 42 is outside"), 1u);
}

TEST_F(Mission, TheControllerAndItsRewardTargetReadEmptyOnceItsObjectIsGone) {
  CreateMission(2, 1);
  EXPECT_EQ(MountainLevelManager::_levelManagerInstance.get(), m);
  EXPECT_EQ(RewardTargets::mission, m);
  // The static references outlive the controller, so they have to read empty and not keep a
  // dangling pointer.
  t.engine.DestroyImmediate(root);
  EXPECT_FALSE(MountainLevelManager::_levelManagerInstance);
  EXPECT_EQ(RewardTargets::mission, nullptr);
}

TEST_F(Mission, WithoutAMissionNumberTheSceneStaysUsable) {
  CreateMission(0, 1);
  Prefs::DeleteKey("Levelno");
  // With no table row for the mission, a long run must not be taken for a fail.
  t.Frames(120);
  EXPECT_FALSE(m->_LevelChk);
  for (const auto& box : m->failContinue) EXPECT_FALSE(Shown(box));
  pauseSR->Pause();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  pauseSR->Level();
  // Time scale is global, so leaving by way of the pause menu has to restore it or the next scene
  // would stand still.
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace offroad_test
