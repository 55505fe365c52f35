// The game stands still while a full-screen ad or the native overlay is on screen, and runs on at the
// scale it had when the last of them closes; a pause another screen made stays.
#include <gtest/gtest.h>

#include <functional>

#include "TestEngine.h"
#include "engine/core/Time.h"
#include "game/services/AdPlayHold.h"

namespace {

using Orbelt::Bridge::AdPlayHold;
using Reason = AdPlayHold::Reason;
using engine::Time;

TEST(AdPlayHold, StopsTheGameAndRestoresOnlyAPauseItMade) {
  struct Case {
    const char* name;
    float before;                           // the time scale when the ad comes up
    std::function<void()> whileHeld;        // what else happens under it
    float under, after;
  };
  const Case cases[] = {
      {"running game", 1, [] {}, 0, 1},
      {"slowed game comes back at its own scale", 0.5f, [] {}, 0, 0.5f},
      {"a pause menu's pause stays", 0, [] {}, 0, 0},
      {"a scene that starts running under it is stopped again, and runs after",
       0, [] { Time::SetTimeScale(1); }, 0, 1},
      {"a dialog that takes the pause over keeps the game paused",
       1, [] { EXPECT_TRUE(AdPlayHold::TakeOverPause()); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine t;
    Time::SetTimeScale(c.before);
    AdPlayHold::Begin(Reason::MediationFullScreen);
    t.Frames(1);
    c.whileHeld();
    t.Frames(1);
    EXPECT_EQ(Time::timeScale(), c.under);
    float gameTime = Time::time();
    t.Frames(10);
    EXPECT_EQ(Time::time(), gameTime) << "game time stands still";
    AdPlayHold::End(Reason::MediationFullScreen);
    EXPECT_EQ(Time::timeScale(), c.after);
    EXPECT_FALSE(AdPlayHold::Held());
  }
}

TEST(AdPlayHold, TheOverlayAfterAnAdKeepsTheGameStillUntilItCloses) {
  testing_support::TestEngine t;
  AdPlayHold::Begin(Reason::MobileAdsFullScreen);
  AdPlayHold::Begin(Reason::NativeOverlay);
  AdPlayHold::End(Reason::MobileAdsFullScreen);
  t.Frames(3);
  EXPECT_EQ(Time::timeScale(), 0);
  // An end for a reason that is not held changes nothing.
  AdPlayHold::End(Reason::MediationFullScreen);
  EXPECT_EQ(Time::timeScale(), 0);
  AdPlayHold::End(Reason::NativeOverlay);
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
