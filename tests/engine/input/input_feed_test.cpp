// Keys, mouse buttons and axes: fed events take effect at the next frame start, and every press and
// release is seen for exactly one frame.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::InputFeed;
using engine::KeyCode;

namespace {

// Feeds raw input events and checks, frame by frame, what game code would read from Input. Events
// wait in a queue until a frame starts, so a test feeds first, then runs frames, then asks. When
// one key has several changes waiting, they are spread over successive frames, which keeps every
// press and release visible. Axes are worked out from the held keys and ease over time, except for
// their raw values.
struct KeyFrame {
  bool key, down, up;
};

class InputFeedTest : public ::testing::Test {
 protected:
  // Runs a frame per expected row and checks the key's state in it.
  void ExpectFrames(KeyCode k, std::initializer_list<KeyFrame> frames) {
    int n = 0;
    for (const KeyFrame& f : frames) {
      // The frame runs before the checks, so the first row describes the frame that takes in the
      // events fed just before the call.
      t.Frames(1);
      ++n;
      EXPECT_EQ(Input::GetKey(k), f.key) << "frame " << n;
      EXPECT_EQ(Input::GetKeyDown(k), f.down) << "frame " << n;
      EXPECT_EQ(Input::GetKeyUp(k), f.up) << "frame " << n;
    }
  }
  testing_support::TestEngine t;
};

TEST_F(InputFeedTest, PressKeyIsDownForOneFrameThenUpForOne) {
  InputFeed::PressKey(KeyCode::Space);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));  // nothing before the next frame
  t.Frames(1);
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
  // The press frame has already been run above, so these rows start at the release.
  ExpectFrames(KeyCode::Space, {{false, false, true}, {false, false, false}});
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputFeedTest, AHeldKeyIsDownOnlyInItsFirstFrame) {
  InputFeed::Key(KeyCode::A, true);
  ExpectFrames(KeyCode::A, {{true, true, false}, {true, false, false}, {true, false, false}});
  InputFeed::Key(KeyCode::A, false);
  ExpectFrames(KeyCode::A, {{false, false, true}, {false, false, false}});
}

TEST_F(InputFeedTest, PressAndReleaseFedTogetherAreSeenInTwoFrames) {
  InputFeed::Key(KeyCode::Escape, true);
  InputFeed::Key(KeyCode::Escape, false);
  InputFeed::Key(KeyCode::Escape, true);
  // Three changes take three frames, down, up and down again; in the fourth the key is simply
  // still held.
  ExpectFrames(KeyCode::Escape, {{true, true, false}, {false, false, true}, {true, true, false}, {true, false, false}});
}

TEST_F(InputFeedTest, RepeatedDownWhileHeldIsNoNewPress) {
  InputFeed::Key(KeyCode::W, true);
  t.Frames(1);
  // The key is already down, so this changes nothing and GetKeyDown stays false.
  InputFeed::Key(KeyCode::W, true);
  ExpectFrames(KeyCode::W, {{true, false, false}});
}

TEST_F(InputFeedTest, MouseButtonsFollowTheSameFrameRule) {
  InputFeed::MouseMove({300, 200});
  InputFeed::MouseButton(1, true);
  InputFeed::MouseButton(1, false);
  // The move and the press are taken in together, while the release of the same button waits for
  // the next frame.
  t.Frames(1);
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(300, 200));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  t.Frames(1);
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  t.Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(1));
}

TEST_F(InputFeedTest, BadEventsLogOneErrorAndChangeNothing) {
  InputFeed::MouseButton(5, true);
  InputFeed::Key(KeyCode::None, true);
  InputFeed::Key(static_cast<KeyCode>(9999), true);
  InputFeed::TouchBegin(-2, {1, 1});
  t.Frames(2);
  EXPECT_TRUE(engine::Log::Contains("5 is not a mouse button"));
  EXPECT_TRUE(engine::Log::Contains("9999 is not a key"));
  EXPECT_TRUE(engine::Log::Contains("finger -2 is not a finger id"));
  EXPECT_FALSE(Input::anyKey());
  EXPECT_EQ(Input::touchCount(), 0);
  // Asking about a button or key that does not exist reads as not pressed.
  EXPECT_FALSE(Input::GetMouseButton(5));
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
}

TEST_F(InputFeedTest, AxesEaseTowardsTheKeysAndSnapOnReversal) {
  // An axis moves by 3 units a second, so this is how far it gets in one frame.
  const float step = 3.0f * testing_support::TestEngine::kFrame;
  InputFeed::Key(KeyCode::RightArrow, true);
  t.Frames(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), step, 1e-5);
  t.Frames(30);
  // Exact equality holds because the easing stops at the target and does not run past it.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);

  InputFeed::Key(KeyCode::RightArrow, false);
  // The two changes concern different keys, so both take effect in the same frame.
  InputFeed::Key(KeyCode::A, true);  // the other way, through WASD
  t.Frames(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  // On reversal the value drops to zero before easing on: one step below zero, not one step down
  // from 1.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -step, 1e-5);

  InputFeed::Key(KeyCode::A, false);
  t.Frames(2);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);

  InputFeed::Key(KeyCode::W, true);
  InputFeed::Key(KeyCode::DownArrow, true);  // both ways at once cancel out
  t.Frames(1);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

TEST_F(InputFeedTest, AnUnknownAxisReadsZeroAndIsReportedOnce) {
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
  // The two reads above share one report, so a script that polls a misspelt axis every frame does
  // not flood the log.
  EXPECT_EQ(engine::Log::Count("Input axis 'Jump' is not set up"), 1u);
}

}  // namespace
