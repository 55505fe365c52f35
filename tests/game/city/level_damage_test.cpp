// Damage in a city career level: the speed gate, the 3 s no-damage window, the in-level interstitial
// after a hard braking hit, the crash dialog and the revive.
#include <gtest/gtest.h>

#include <string>

#include "OutcomeFixture.h"
#include "engine/core/Time.h"

namespace city_test {
namespace {

class LevelDamage : public OutcomeScene {
 protected:
  void SetUp() override {
    OutcomeScene::SetUp();
    Prefs::SetInt("CityMode", 1);
    Prefs::SetInt("ArrivalLevelID", 0);
    Prefs::SetInt("ArrivalLevelNum", 1);
    Prefs::SetInt("ArrivalHelp", 1);
    Create(2);
  }
};

TEST_F(LevelDamage, SpeedGateAndLevelFlags) {
  struct Case {
    const char* what;
    float speed;
    bool complete, failed;
    float health;
  } cases[] = {
      {"39.9 km/h", 39.9f, false, false, 1.f},
      {"40 km/h", 40.f, false, false, 0.6f},
      {"level complete", 80.f, true, false, 1.f},
      {"level failed", 80.f, false, true, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lm->HeathBar->SetFillAmount(1);
    lm->canTakeDamaged = true;
    lm->isLevelComplete = c.complete;
    lm->isLevelFailed = c.failed;
    SetSpeed(c.speed);
    t.Frames(1);
    lm->DecreaseHealth(0.4f);
    EXPECT_NEAR(Health(), c.health, 1e-5f);
    t.Seconds(3.5f);
  }
}

TEST_F(LevelDamage, NoDamageWindowOfThreeSeconds) {
  struct Case {
    float apart;
    float health;
  } cases[] = {{2.9f, 0.7f}, {3.1f, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apart);
    lm->HeathBar->SetFillAmount(1);
    t.Seconds(3.5f);
    SetSpeed(60);
    lm->DecreaseHealth(0.3f);
    t.Seconds(c.apart);
    SetSpeed(60);
    t.Frames(1);
    lm->DecreaseHealth(0.3f);
    EXPECT_NEAR(Health(), c.health, 1e-5f);
  }
}

TEST_F(LevelDamage, HardBrakingHitBringsTheInterstitialOnceEnoughPlayTimePassed) {
  struct Case {
    const char* what;
    float before, after;
    bool playTimePassed;
    bool ad;
  } cases[] = {
      {"drop of 31", 80, 49, true, true},
      {"drop of 30", 80, 50, true, true},
      {"drop of 29", 80, 51, true, false},
      {"drop of 31, too soon", 80, 49, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.Seconds(3.5f);
    lm->HeathBar->SetFillAmount(1);
    lm->timeShowInterCountDown = c.playTimePassed ? 41.f : 30.f;
    SetSpeed(c.before);
    t.Frames(1);
    lm->DecreaseHealth(0.1f);
    SetSpeed(c.after);
    t.Seconds(0.6f);
    // The ad's close (at once here) restarts the count and the time scale.
    if (c.ad) EXPECT_LT(lm->timeShowInterCountDown, 1.f);
    else EXPECT_GT(lm->timeShowInterCountDown, 29.f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
  }
}

TEST_F(LevelDamage, AdWaitsForTheRemoteValueOfPlayTime) {
  Prefs::SetFloat("TimeShowAdsIngame", 5);
  lm->timeShowInterCountDown = 6;
  SetSpeed(80);
  t.Frames(1);
  lm->DecreaseHealth(0.1f);
  SetSpeed(40);
  t.Seconds(0.6f);
  EXPECT_LT(lm->timeShowInterCountDown, 1.f);
}

TEST_F(LevelDamage, NearlyEmptyBarOpensTheCrashDialogNextFrame) {
  lm->HeathBar->SetFillAmount(0.45f);
  SetSpeed(60);
  t.Frames(1);
  lm->DecreaseHealth(0.4f);
  EXPECT_NEAR(Health(), 0.05f, 1e-5f);
  EXPECT_FALSE(Active(lm->CrashDialog));
  t.Frames(1);
  EXPECT_TRUE(Active(lm->CrashDialog));
  EXPECT_TRUE(lm->updateManage);
  EXPECT_TRUE(Frozen());
  EXPECT_FALSE(Active(lm->MinimapObj));
  EXPECT_FALSE(lm->canCountTime);
  EXPECT_FALSE(lm->canTakeDamaged);
  // The clocks stand still behind the dialog.
  const float left = finish->seconds;
  t.Seconds(2);
  EXPECT_EQ(finish->seconds, left);
}

TEST_F(LevelDamage, PedestrianHitAtSpeedEmptiesTheBar) {
  SetSpeed(50);
  t.Frames(1);
  lm->DecreaseHealth(1);
  EXPECT_EQ(Health(), 0.f);
  t.Frames(1);
  EXPECT_TRUE(Active(lm->CrashDialog));
}

TEST_F(LevelDamage, ReviveRestoresTheCarAndKeepsItSafeForThreeSeconds) {
  finish->minutes = 2;
  lm->HeathBar->SetFillAmount(0.05f);
  t.Frames(2);
  ASSERT_TRUE(Active(lm->CrashDialog));
  const engine::Vec3 at = lm->playerCar->position();

  lm->OnClickButtonRevive();  // the test facade grants the reward at once
  EXPECT_FALSE(Active(lm->CrashDialog));
  EXPECT_EQ(Health(), 1.f);
  EXPECT_FALSE(lm->updateManage);
  EXPECT_TRUE(lm->canCountTime);
  EXPECT_FALSE(Frozen());
  EXPECT_TRUE(Active(lm->MinimapObj));
  EXPECT_EQ(finish->seconds, 30.f);
  EXPECT_EQ(finish->minutes, 2.f);
  EXPECT_NEAR(lm->playerCar->position().z, at.z - 1, 1e-4f);

  SetSpeed(60);
  t.Seconds(2.9f);
  SetSpeed(60);
  t.Frames(1);
  lm->DecreaseHealth(0.3f);
  EXPECT_EQ(Health(), 1.f);
  t.Seconds(0.3f);
  SetSpeed(60);
  t.Frames(1);
  lm->DecreaseHealth(0.3f);
  EXPECT_NEAR(Health(), 0.7f, 1e-5f);
}

TEST_F(LevelDamage, ReviveWithoutAFinishedVideoChangesNothing) {
  facade->testGame = false;  // no ad network holds a video
  lm->HeathBar->SetFillAmount(0.05f);
  t.Frames(2);
  lm->OnClickButtonRevive();
  t.Frames(3);
  EXPECT_TRUE(Active(lm->CrashDialog));
  EXPECT_NEAR(Health(), 0.05f, 1e-5f);
  EXPECT_TRUE(Frozen());
}

}  // namespace
}  // namespace city_test
