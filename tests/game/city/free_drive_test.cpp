// City free drive: the elapsed clock, the crash panel and its continues, the result coins and
// their payment, which happens once whatever way the player leaves.
#include <gtest/gtest.h>

#include <string>

#include "OutcomeFixture.h"
#include "engine/core/Time.h"

namespace city_test {
namespace {

class FreeDrive : public OutcomeScene {
 protected:
  void SetUp() override {
    OutcomeScene::SetUp();
    Prefs::SetInt("CityMode", 4);
    Prefs::SetInt("CityFreePrompt", 1);
    Create(2);
  }
};

TEST_F(FreeDrive, ClockStartsAtZeroAndCountsUp) {
  EXPECT_EQ(finish->minutes, 0.f);
  t.Seconds(2);
  EXPECT_NEAR(finish->seconds, 2.f, 0.05f);
  EXPECT_EQ(finish->_text->text, "00:02");
  finish->seconds = 58.99f;
  t.Frames(2);
  EXPECT_EQ(finish->minutes, 1.f);
  EXPECT_EQ(finish->_text->text, "01:00");
}

TEST_F(FreeDrive, ResultTextAndCoins) {
  struct Case {
    float km;
    const char* text;
    int coins, doubled;
  } cases[] = {{1.5f, "1.5km", 120, 240}, {0.125f, "0.12km", 10, 20}, {2.37f, "2.37km", 189, 378},
               {0, "0km", 0, 0}, {2, "2km", 160, 320}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Car()->distanceTravelled = c.km;
    lm->DoNotContinueFreeMode();
    EXPECT_TRUE(Active(lm->FreeFail2));
    EXPECT_EQ(lm->DistanceValue->text, c.text);
    EXPECT_EQ(lm->CashValue->text, std::to_string(c.coins));
    EXPECT_EQ(lm->rewardPoint, c.coins);
    lm->DoubleRewardFree();
    EXPECT_EQ(lm->DistanceValue->text, c.text);
    EXPECT_EQ(lm->CashValue->text, std::to_string(c.doubled));
    EXPECT_FALSE(Active(lm->doublerdfreemodeBtn));
    // Nothing is paid while the result shows.
    EXPECT_EQ(Prefs::GetInt("Tcoins"), 0);
  }
}

TEST_F(FreeDrive, ResultIsPaidOnceWhateverWayThePlayerLeaves) {
  struct Case {
    const char* what;
    bool retryFirst, homeFirst;
  } cases[] = {{"retry then home", true, false}, {"home twice", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::SetInt("Tcoins", 100);
    Car()->distanceTravelled = 1.5f;
    lm->DoNotContinueFreeMode();
    lm->DoubleRewardFree();
    if (c.retryFirst) lm->RetryLev();
    if (c.homeFirst) lm->BacktoHome();
    lm->BacktoHome();
    EXPECT_EQ(Prefs::GetInt("Tcoins"), 100 + 240);
  }
}

TEST_F(FreeDrive, LeavingWithoutAResultPaysNothing) {
  Car()->distanceTravelled = 3;
  lm->BacktoHome();
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 0);
}

TEST_F(FreeDrive, NearlyEmptyBarOpensTheCrashPanelAndContinueResetsIt) {
  lm->HeathBar->SetFillAmount(0.1f);
  t.Frames(1);
  EXPECT_TRUE(Active(lm->FreeFailwithContinue));
  EXPECT_TRUE(Frozen());
  EXPECT_FALSE(Active(lm->MinimapObj));
  // The clock runs on behind the panel.
  const float at = finish->seconds;
  t.Seconds(1);
  EXPECT_GT(finish->seconds, at);

  finish->minutes = 3;
  finish->seconds = 12;
  lm->ContinueFreeMode();
  EXPECT_FALSE(Active(lm->FreeFailwithContinue));
  EXPECT_FALSE(Active(lm->FreeFail2));
  EXPECT_EQ(Health(), 1.f);
  EXPECT_FALSE(Frozen());
  EXPECT_FALSE(Active(lm->ResetButton));
  EXPECT_EQ(finish->seconds, 30.f);
  t.Frames(1);
  EXPECT_EQ(finish->_text->text, "03:30");

  // Continues are unlimited.
  for (int k = 0; k < 3; ++k) {
    lm->HeathBar->SetFillAmount(0.05f);
    t.Frames(1);
    EXPECT_TRUE(Active(lm->FreeFailwithContinue));
    lm->ContinueFreeMode();
    EXPECT_FALSE(Active(lm->FreeFailwithContinue));
  }
}

TEST_F(FreeDrive, NoTimeUpAndNoFinish) {
  t.Seconds(3);
  EXPECT_FALSE(Active(lm->levFailedObjwithContinue));
  CrossFinish();
  t.Seconds(2.2f);
  EXPECT_FALSE(Active(lm->levcomptObj));
  EXPECT_FALSE(Car()->isEngineStop);
}

}  // namespace
}  // namespace city_test
