// The widget kit's position and rotation tweeners.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweener.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Checks that position and rotation tweeners run over their duration, on real time or on game
// time. The tests switch a tweener off while setting it up, start it with PlayForward(), advance
// the engine by seconds and read the result from the object it moves.
class UiTweeners : public ::testing::Test {
 protected:
  UiTweeners() { RegisterUiComponents(); }
  // The time scale is static and the tests set it to 0, which would otherwise carry over into
  // later tests.
  ~UiTweeners() override { Time::SetTimeScale(1); }
  TestEngine t;
};

TEST_F(UiTweeners, APositionTweenerSlidesAPanelInWhileTheGameIsPausedAndResetsToItsStart) {
  GameObject* panel = t.engine.CreateGameObject("Panel");
  auto* rect = panel->AddComponent<RectTransform>();
  // The panel stays inactive until the tweener is set up and switched off, so nothing plays before
  // PlayForward().
  panel->SetActive(false);
  auto* tween = panel->AddComponent<TweenPosition>();
  tween->from = {0, -1000, 0};
  tween->to = {0, 0, 0};
  tween->duration = 0.5f;
  tween->SetEnabled(false);
  panel->SetActive(true);
  Time::SetTimeScale(0);
  tween->PlayForward();
  t.Seconds(0.25f);
  // The slide averages 2000 units a second, so the tolerance of 40 allows for 0.02 seconds of
  // frame timing.
  EXPECT_NEAR(rect->anchoredPosition.y, -500, 40);
  t.Seconds(0.5f);
  EXPECT_EQ(rect->anchoredPosition.y, 0);
  EXPECT_TRUE(tween->finished());
  // Resetting writes the start position at once and switches the tweener off, so the next half
  // second must not move the panel.
  tween->ResetToBeginning();
  EXPECT_EQ(rect->anchoredPosition.y, -1000);
  EXPECT_FALSE(tween->enabled());
  t.Seconds(0.5f);
  EXPECT_EQ(rect->anchoredPosition.y, -1000);
  tween->PlayForward();
  t.Seconds(1);
  EXPECT_EQ(rect->anchoredPosition.y, 0);
}

TEST_F(UiTweeners, OnGameTimeATweenerStandsStillAtTimeScaleZero) {
  GameObject* barrier = t.engine.CreateGameObject("Barrier");
  auto* swing = barrier->AddComponent<TweenRotation>();
  swing->SetEnabled(false);
  swing->ignoreTimeScale = false;
  swing->to = {0, 0, 90};
  swing->duration = 1;
  Time::SetTimeScale(0);
  swing->PlayForward();
  t.Seconds(1);
  EXPECT_EQ(swing->factor(), 0);
  Time::SetTimeScale(1);
  // Slightly more than the duration, so the swing has surely reached its end.
  t.Seconds(1.1f);
  EXPECT_NEAR(barrier->transform().localEulerAngles().z, 90, 0.01f);
}

}  // namespace
}  // namespace engine
