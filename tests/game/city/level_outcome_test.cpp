// A city career level's outcome: stars from the time left, unlocks, coins and best times stored when
// the result panel opens, the double reward, the exits' level ids, and time-up with its one continue.
#include <gtest/gtest.h>

#include <string>

#include "OutcomeFixture.h"
#include "engine/core/Time.h"
#include "game/city/TimerShow.h"

namespace city_test {
namespace {

class LevelOutcome : public OutcomeScene {
 protected:
  // An Arrival level `id` with `unlocked` levels of the list open, its help panel already dismissed.
  void StartArrival(int id, int unlocked) {
    Prefs::SetInt("CityMode", 1);
    Prefs::SetInt("ArrivalLevelID", id);
    Prefs::SetInt("ArrivalLevelNum", unlocked);
    Prefs::SetInt("ArrivalHelp", 1);
    Create(2);
  }
};

struct StarCase {
  float minutesLeft, secondsLeft;
  int stars;
  int bonus;  // the level's bonus after the finish (100 in the scene)
};

TEST_F(LevelOutcome, StarsCoinsAndUnlockFromTheTimeLeft) {
  const StarCase cases[] = {
      {0, 10, 3, 400}, {1, 0, 3, 400}, {0, 9.9f, 2, 100}, {0, 5, 2, 100},
      {0, 4.9f, 1, 100}, {0, 0.01f, 1, 100}, {0, 0, 0, 100},
  };
  for (const StarCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutesLeft) + ":" + std::to_string(c.secondsLeft));
    Fresh();
    StartArrival(0, 1);
    FinishWith(c.minutesLeft, c.secondsLeft);
    ASSERT_TRUE(Active(lm->levcomptObj));
    EXPECT_EQ(Prefs::GetInt("LevelStarAR0"), c.stars);
    // Zero stars unlock the next level as well.
    EXPECT_EQ(Prefs::GetInt("ArrivalLevelNum"), 2);
    const int reward = c.stars * 500 + 2 * 100;
    EXPECT_EQ(Prefs::GetInt("Tcoins"), reward + c.bonus);
    EXPECT_EQ(lm->finishTXT[2]->text, std::to_string(reward));
    EXPECT_EQ(lm->finishTXT[3]->text, std::to_string(c.bonus));
    EXPECT_EQ(lm->finishTXT[4]->text, std::to_string(reward + c.bonus));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Active(lm->AllStars[k]), k < c.stars) << "star " << k;
    EXPECT_EQ(Active(lm->Jobsdone[1]), c.stars == 1 || c.stars == 2);
    EXPECT_EQ(Active(lm->Jobsdone[2]), c.stars == 3);
    EXPECT_FALSE(Active(lm->Jobsdone[0]));
    EXPECT_EQ(engine::AudioListener::volume(), 0.f);
  }
}

TEST_F(LevelOutcome, TheTimeLimitEntryOfTheResultIsWrittenEveryPhysicsStep) {
  StartArrival(0, 1);
  finish->bestMin = 2;
  finish->bestSec = 5.4f;
  lm->FixedUpdate();
  EXPECT_EQ(lm->finishTXT[1]->text, "02:05");
}

TEST_F(LevelOutcome, OnlyTheLastUnlockedLevelRaisesTheCount) {
  struct Case {
    int id, unlocked, after;
  } cases[] = {{3, 4, 5}, {1, 4, 4}, {9, 10, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.id));
    Fresh();
    StartArrival(c.id, c.unlocked);
    FinishWith(0, 20);
    EXPECT_EQ(Prefs::GetInt("ArrivalLevelNum"), c.after);
  }
}

TEST_F(LevelOutcome, BestTimeIsStoredFirstThenOnlyWhenBeaten) {
  struct Case {
    const char* what;
    bool stored;
    float storedMin, storedSec, min, sec, wantMin, wantSec;
  } cases[] = {
      {"nothing stored yet", false, 0, 0, 1, 20, 1, 20},
      {"zero stored", true, 0, 0, 0, 45, 0, 45},
      {"slower", true, 1, 10, 1, 20, 1, 10},
      {"slower by minutes", true, 1, 10, 2, 5, 1, 10},
      {"equal minutes, fewer seconds", true, 1, 30, 1, 20, 1, 20},
      {"fewer minutes", true, 2, 5, 1, 50, 1, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.stored) {
      Prefs::SetFloat("ArrivalMinutes0", c.storedMin);
      Prefs::SetFloat("ArrivalSeconds0", c.storedSec);
    }
    StartArrival(0, 1);
    finish->YourTimeMin = c.min;
    finish->YourTimeSec = c.sec;
    FinishWith(0, 20);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("ArrivalMinutes0"), c.wantMin);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("ArrivalSeconds0"), c.wantSec);
  }
}

TEST_F(LevelOutcome, ReplayWithFewerStarsLowersThem) {
  Prefs::SetInt("LevelStarAR0", 3);
  StartArrival(0, 5);
  FinishWith(0, 3);
  EXPECT_EQ(Prefs::GetInt("LevelStarAR0"), 1);
}

TEST_F(LevelOutcome, ArrivalDoubleRewardPaysTwiceMoreOnTop) {
  StartArrival(3, 4);
  FinishWith(0, 30);
  // 3 x 500 + 5 x 100 = 2000, bonus 100 + 300.
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 2400);
  lm->DoubleRewardShow();
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 2400 + 4800);
  EXPECT_EQ(lm->finishTXT[2]->text, "2000 X 2");
  EXPECT_EQ(lm->finishTXT[3]->text, "400 X 2");
  EXPECT_EQ(lm->finishTXT[4]->text, "4800");
  EXPECT_FALSE(Active(lm->dbrewardBtn));
}

TEST_F(LevelOutcome, ParkingPaysItsFixedRewardAndTheDoubleOnceMore) {
  Prefs::SetInt("CityMode", 3);
  Prefs::SetInt("ParkingLevelID", 2);
  Prefs::SetInt("ParkingLevelNum", 3);
  Prefs::SetInt("ArrivalHelp", 1);
  Create(2);
  FinishWith(0, 30);
  // No three-star bonus in Parking.
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 1600);
  EXPECT_EQ(Prefs::GetInt("LevelStarPK2"), 3);
  EXPECT_EQ(Prefs::GetInt("ParkingLevelNum"), 4);
  lm->DoubleRewardShow();
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 3200);
  EXPECT_EQ(lm->finishTXT[4]->text, "1600 X 2");
}

TEST_F(LevelOutcome, CheckPointFinishCountsOnlyWithAllCheckpoints) {
  Prefs::SetInt("CityMode", 2);
  Prefs::SetInt("CkPointLevelID", 0);
  Prefs::SetInt("CkPointLevelNum", 1);
  Prefs::SetInt("CheckPTHelp", 1);
  Create(2);
  // The scene has no checkpoint manager, so the checkpoints are never all taken.
  FinishWith(0, 30);
  EXPECT_FALSE(Active(lm->levcomptObj));
  EXPECT_FALSE(Active(finish->finishtext));
  EXPECT_FALSE(Car()->isEngineStop);
}

TEST_F(LevelOutcome, FinishHappensOnceAndStopsTheCar) {
  StartArrival(0, 1);
  FinishWith(0, 30);
  const int coins = Prefs::GetInt("Tcoins");
  EXPECT_TRUE(Car()->isEngineStop);
  CrossFinish();
  t.Seconds(3);
  EXPECT_EQ(Prefs::GetInt("Tcoins"), coins);
}

TEST_F(LevelOutcome, ResultPanelWithAMissingLabelLogsAndKeepsWhatWasDone) {
  StartArrival(0, 1);
  lm->finishTXT.resize(3);
  engine::Log::ClearCaptured();
  FinishWith(0, 30);
  EXPECT_TRUE(engine::Log::Contains("Exception occured"));
  EXPECT_EQ(lm->finishTXT[2]->text, "1700");
  // The coins come after the missing entries and are not paid.
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 0);
  EXPECT_EQ(Prefs::GetInt("LevelStarAR0"), 3);
}

TEST_F(LevelOutcome, ElapsedClockTurnsOverAtFiftyNineSeconds) {
  StartArrival(0, 1);
  finish->YourTimeSec = 58.99f;
  t.Frames(1);
  EXPECT_GE(finish->YourTimeSec, 59.f);
  EXPECT_EQ(finish->YourTimeMin, 0.f);
  t.Frames(1);
  EXPECT_EQ(finish->YourTimeSec, 0.f);
  EXPECT_EQ(finish->YourTimeMin, 1.f);
}

TEST_F(LevelOutcome, CountdownShowsMinutesAndSeconds) {
  StartArrival(0, 1);
  finish->minutes = 1;
  finish->seconds = 0;
  t.Frames(1);
  EXPECT_EQ(finish->_text->text, "00:59");
  EXPECT_EQ(finish->seconds, 59.f);
  EXPECT_EQ(FinishLine::TimeText(3, 9.6f), "03:10");
  EXPECT_EQ(FinishLine::TimeText(0, -0.01f), "00:00");
}

TEST_F(LevelOutcome, TimeUpOffersOneContinueThenFails) {
  StartArrival(0, 1);
  finish->minutes = 0;
  finish->seconds = 0.05f;
  t.Frames(5);
  EXPECT_TRUE(Active(lm->levFailedObjwithContinue));
  EXPECT_TRUE(Frozen());
  EXPECT_FALSE(Active(lm->MinimapObj));
  EXPECT_EQ(lm->ContinueCount, 1);
  EXPECT_FALSE(Active(lm->levFailedObj2));

  // The rewarded continue.
  lm->ResumeCrashedMenu();
  EXPECT_FALSE(Active(lm->levFailedObjwithContinue));
  EXPECT_FALSE(Frozen());
  EXPECT_EQ(finish->seconds, 30.f);
  EXPECT_EQ(finish->minutes, 0.f);
  EXPECT_TRUE(Active(lm->MinimapObj));
  EXPECT_EQ(engine::AudioListener::volume(), 1.f);

  t.Seconds(30.2f);
  EXPECT_EQ(lm->ContinueCount, 2);
  EXPECT_TRUE(Active(lm->levFailedObj2));
  EXPECT_FALSE(Active(lm->levFailedObjwithContinue));
  EXPECT_TRUE(Frozen());
}

TEST_F(LevelOutcome, FinalFailShowsItsButtonsAfterOneRealSecond) {
  StartArrival(0, 1);
  lm->DonotContinue();
  EXPECT_TRUE(Active(lm->levFailedObj2));
  engine::Time::SetTimeScale(0);
  t.Seconds(0.9f);
  EXPECT_FALSE(Active(lm->buttonsLevFailed));
  t.Seconds(0.2f);
  EXPECT_TRUE(Active(lm->buttonsLevFailed));
}

TEST_F(LevelOutcome, NextLevelIdsPerMode) {
  struct Case {
    int mode;
    const char* key;
    int id, after;
  } cases[] = {{1, "ArrivalLevelID", 3, 4}, {1, "ArrivalLevelID", 8, 9}, {1, "ArrivalLevelID", 9, 9},
               {2, "CkPointLevelID", 0, 1}, {2, "CkPointLevelID", 9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.id));
    Fresh();
    Prefs::SetInt("CityMode", c.mode);
    Prefs::SetInt(c.key, c.id);
    Create(2);
    engine::Time::SetTimeScale(0);
    lm->NextLev();
    EXPECT_EQ(Prefs::GetInt(c.key), c.after);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
  }
}

TEST_F(LevelOutcome, ParkingNextAndEveryRetryDrawAParkingLevel) {
  Prefs::SetInt("CityMode", 3);
  Prefs::SetInt("ParkingLevelID", 2);
  Create(2);
  for (int k = 0; k < 20; ++k) {
    lm->NextLev();
    const int id = Prefs::GetInt("ParkingLevelID");
    EXPECT_GE(id, 0);
    EXPECT_LE(id, 9);
  }
}

TEST_F(LevelOutcome, StandAloneTimerMakesTheLevelReadyAndStopsAtZero) {
  Prefs::SetInt("CityMode", 1);
  Prefs::SetInt("ArrivalHelp", 0);  // the help panel holds the level
  Create(2);
  ASSERT_FALSE(lm->isReadytoGo);
  GameObject* obj = Child("Timer", false);
  auto* timer = obj->AddComponent<TimerShow>();
  timer->seconds = 1;
  timer->_text = Label("TimerText");
  obj->SetActive(true);
  t.Frames(1);
  EXPECT_TRUE(lm->isReadytoGo);
  t.Seconds(2);
  EXPECT_EQ(timer->seconds, 0.f);
  EXPECT_EQ(timer->_text->text, "00:00");
  EXPECT_FALSE(Active(lm->levFailedObjwithContinue));
}

}  // namespace
}  // namespace city_test
