// Timeline player: its clock (game or real time), spans that switch objects, animator marks and
// the count of plays.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Plays a two-second timeline and checks its effects on other objects at chosen moments. The rig
// shows a banner from 0.5 s to 1.5 s and makes an animator enter Roar at 1 s; its flag picks real
// time or game time. Tests call Play, run frames of 1/60 s, and look at the banner, the animator's
// enter count and the timeline's own clock.
struct TimelineRig {
  TestEngine t;
  Timeline* tl = nullptr;
  GameObject* banner = nullptr;
  Animator* anim = nullptr;
  TimelineRig(bool realTime) {
    RegisterAnimComponents();
    banner = t.engine.CreateGameObject("Banner");
    anim = t.engine.CreateGameObject("Dino")->AddComponent<Animator>();
    anim->states = {{"Idle", 1}, {"Roar", 1}};
    tl = t.engine.CreateGameObject("Intro")->AddComponent<Timeline>();
    tl->duration = 2;
    tl->realTime = realTime;
    tl->activations = {{Ref<GameObject>(banner), 0.5f, 1.5f}};
    tl->animations = {{Ref<Animator>(anim), "Roar", 1}};
  }
};

TEST(Timeline, RunsItsSpansAndMarksOnRealTimeWhilePaused) {
  TimelineRig r(true);
  Time::SetTimeScale(0);
  r.tl->Play();
  EXPECT_EQ(r.tl->playCount(), 1);
  // Play applies the spans at time 0 straight away, so the banner, created active, is off before a
  // frame has run.
  EXPECT_FALSE(r.banner->activeSelf());  // before its span
  r.t.Frames(36);                        // 0.6 s
  EXPECT_TRUE(r.banner->activeSelf());
  EXPECT_EQ(r.anim->EnterCount("Roar"), 0);
  r.t.Frames(30);  // 1.1 s
  EXPECT_EQ(r.anim->EnterCount("Roar"), 1);
  r.t.Frames(30);  // 1.6 s
  EXPECT_FALSE(r.banner->activeSelf());
  // 126 frames are 2.1 s, past the end, and the time stays at the duration, 2.
  r.t.Frames(30);
  EXPECT_FALSE(r.tl->isPlaying());
  EXPECT_FLOAT_EQ(r.tl->time(), 2);
  EXPECT_EQ(r.anim->EnterCount("Roar"), 1);
}

TEST(Timeline, GameTimeTimelineStandsAtScale0AndCountsPlays) {
  TimelineRig r(false);
  Time::SetTimeScale(0);
  r.tl->Play();
  r.t.Frames(60);
  EXPECT_FLOAT_EQ(r.tl->time(), 0);
  EXPECT_TRUE(r.tl->isPlaying());
  Time::SetTimeScale(1);
  r.t.Frames(36);
  EXPECT_TRUE(r.banner->activeSelf());
  // Going back from 0.6 s to 0 puts the banner outside its span again, within the call.
  r.tl->Play();  // starts over
  EXPECT_EQ(r.tl->playCount(), 2);
  EXPECT_FALSE(r.banner->activeSelf());
  r.tl->Stop();
  EXPECT_FALSE(r.tl->isPlaying());
}

}  // namespace
}  // namespace engine
