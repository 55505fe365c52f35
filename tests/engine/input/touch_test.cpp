// Touches: phases and deltas frame by frame, taps, free fingers, the simulated mouse, bad events.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::InputFeed;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Feeds finger events through InputFeed, runs frames and checks what Input reports for each of
// them. Events wait until the next frame, which turns them into one phase, position and delta for
// each finger. A finger that ends or is cancelled stays listed for that one frame and is gone in
// the following one, so the tests step one frame further to see the list empty. The last tests
// cover the mouse driven by finger 0 and the log messages for events that do not fit.
class TouchTest : public ::testing::Test {
 protected:
  std::vector<Touch> Touches() {
    std::vector<Touch> out;
    for (int i = 0; i < Input::touchCount(); ++i) out.push_back(Input::GetTouch(i));
    return out;
  }
  testing_support::TestEngine t;
};

TEST_F(TouchTest, ATapBeginsInOneFrameAndEndsInTheNext) {
  int finger = InputFeed::Tap({640, 360});
  // The tap is only queued here; nothing shows before a frame has run.
  EXPECT_EQ(Input::touchCount(), 0);
  t.Frames(1);
  auto touches = Touches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].fingerId, finger);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(touches[0].position, Vec2(640, 360));
  t.Frames(1);
  touches = Touches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
  EXPECT_EQ(touches[0].deltaPosition, Vec2(0, 0));
  t.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, TapsUseFingersThatAreFree) {
  InputFeed::TouchBegin(0, {1, 1});
  int a = InputFeed::Tap({10, 10});
  int b = InputFeed::Tap({20, 20});
  // Finger 0 is held, so the taps get the lowest free ids, 1 and then 2, even though no frame has
  // run between them.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  t.Frames(1);
  EXPECT_EQ(Input::touchCount(), 3);
  // The first of these frames shows both taps as Ended, the second drops them, and the held finger
  // 0 remains.
  t.Frames(2);
  EXPECT_EQ(Input::touchCount(), 1);
  // Finger 1 can be used again once its earlier tap has left the list.
  EXPECT_EQ(InputFeed::Tap({5, 5}), 1);
}

TEST_F(TouchTest, MovesAddUpWithinAFrameAndAStillFingerIsStationary) {
  // Each step feeds its events and then runs one frame, so the rows depend on each other and their
  // order matters. In the second row two moves take the finger from (10, 10) by way of (15, 10) to
  // (20, 30), which gives one delta of (10, 20). Lifting at (25, 30) still reports the last (5,
  // 0).
  struct Step {
    std::function<void()> feed;
    TouchPhase phase;
    Vec2 position, delta;
  } steps[] = {
      {[] { InputFeed::TouchBegin(4, {10, 10}); }, TouchPhase::Began, {10, 10}, {0, 0}},
      {[] {
         InputFeed::TouchMove(4, {15, 10});
         InputFeed::TouchMove(4, {20, 30});
       },
       TouchPhase::Moved, {20, 30}, {10, 20}},
      {[] {}, TouchPhase::Stationary, {20, 30}, {0, 0}},
      {[] { InputFeed::TouchEnd(4, {25, 30}); }, TouchPhase::Ended, {25, 30}, {5, 0}},
  };
  int n = 0;
  for (const Step& s : steps) {
    s.feed();
    t.Frames(1);
    ++n;
    ASSERT_EQ(Input::touchCount(), 1) << "step " << n;
    Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, 4);
    EXPECT_EQ(touch.phase, s.phase) << "step " << n;
    EXPECT_EQ(touch.position, s.position) << "step " << n;
    EXPECT_EQ(touch.deltaPosition, s.delta) << "step " << n;
  }
  t.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, ABeginAndEndFedTogetherStillShowTheBeginning) {
  InputFeed::TouchBegin(0, {1, 2});
  InputFeed::TouchMove(0, {3, 4});
  InputFeed::TouchEnd(0, {5, 6});
  t.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The move is merged into the first frame, but the lift is held back: this frame shows (3, 4),
  // and (5, 6) comes with Ended in the next one. Without that the game would never see the touch
  // begin.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(3, 4));
  t.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(5, 6));
}

TEST_F(TouchTest, ACancelledTouchIsSeenOnceAndGone) {
  InputFeed::TouchBegin(2, {1, 1});
  t.Frames(1);
  InputFeed::TouchCancel(2);
  t.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  t.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, TheFirstFingerDrivesTheMouse) {
  InputFeed::TouchBegin(0, {100, 100});
  t.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 100));
  InputFeed::TouchBegin(1, {500, 500});  // a second finger leaves the mouse alone
  InputFeed::TouchMove(0, {120, 90});
  t.Frames(1);
  // Down is true just in the frame of the press, while GetMouseButton stays true as long as finger
  // 0 is held.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(120, 90));
  InputFeed::TouchEnd(1, {500, 500});
  t.Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  InputFeed::TouchEnd(0, {130, 80});
  t.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(130, 80));
}

TEST_F(TouchTest, WithoutMouseSimulationTouchesLeaveTheMouseAlone) {
  Input::SetSimulateMouseWithTouches(false);
  InputFeed::Tap({100, 100});
  t.Frames(1);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The mouse stays at its starting position, although the touch itself is still reported.
  EXPECT_EQ(Input::mousePosition(), Vec2(0, 0));
}

TEST_F(TouchTest, EventsForFingersThatAreNotDownAreReportedAndIgnored) {
  InputFeed::TouchMove(3, {1, 1});
  InputFeed::TouchEnd(4, {1, 1});
  t.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(engine::Log::Contains("finger 3 moved without a touch"));
  EXPECT_TRUE(engine::Log::Contains("finger 4 lifted without a touch"));

  InputFeed::TouchBegin(0, {1, 1});
  t.Frames(1);
  // A second begin for a held finger adds no touch: the count stays 1, the finger takes the new
  // position and the log names the mistake.
  InputFeed::TouchBegin(0, {9, 9});
  t.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(9, 9));
  EXPECT_TRUE(engine::Log::Contains("finger 0 began a touch while already down"));

  // Only index 0 exists here, so the call logs an error and returns a touch whose fingerId is -1.
  Touch none = Input::GetTouch(3);
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_TRUE(engine::Log::Contains("Input.GetTouch(3) with 1 touches"));
}

}  // namespace
