// Whether a finger or the mouse is over the UI.
#include "UiTestKit.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

using engine::InputFeed;
using engine::UI;

namespace ui_test {
namespace {

class PointerTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    MakeButton(canvas->gameObject(), "Pause", 100, 100);
  }
  engine::Canvas* canvas = nullptr;
};

TEST_F(PointerTest, EachFingerIsCheckedAtItsOwnPosition) {
  InputFeed::TouchBegin(0, {1000, 1000});  // steering on the bare screen
  InputFeed::TouchBegin(1, {150, 150});    // on the pause button
  t.Frames(1);
  EXPECT_FALSE(UI::IsPointerOverGameObject(0));
  EXPECT_TRUE(UI::IsPointerOverGameObject(1));
  EXPECT_FALSE(UI::IsPointerOverGameObject(2));  // no such finger

  InputFeed::TouchMove(0, {120, 180});
  InputFeed::TouchEnd(1, {150, 150});
  t.Frames(1);
  EXPECT_TRUE(UI::IsPointerOverGameObject(0));
  EXPECT_TRUE(UI::IsPointerOverGameObject(1));  // still seen in the frame it lifts
  t.Frames(1);
  EXPECT_FALSE(UI::IsPointerOverGameObject(1));
}

TEST_F(PointerTest, TheMouseIsCheckedAtItsPosition) {
  engine::Input::SetSimulateMouseWithTouches(false);
  InputFeed::MouseMove({1000, 1000});
  t.Frames(1);
  EXPECT_FALSE(UI::IsPointerOverGameObject());
  InputFeed::MouseMove({199, 199});
  t.Frames(1);
  EXPECT_TRUE(UI::IsPointerOverGameObject(-1));
  canvas->gameObject().SetActive(false);
  EXPECT_FALSE(UI::IsPointerOverGameObject());
}

}  // namespace
}  // namespace ui_test
