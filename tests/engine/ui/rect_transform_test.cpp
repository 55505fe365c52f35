// Rectangles from anchors, pivots and sizes, on screens of two sizes, and the canvas scale.
#include <cmath>

#include "UiTestKit.h"

using engine::Rect;
using engine::Vec2;

namespace ui_test {
namespace {

// Checks how screen rectangles are worked out from anchors, pivot, offset and size, and how the
// canvas scale that multiplies them follows the screen. The tests build a canvas with nested
// rectangles, set a resolution and compare the rectangles or the scale factor with fixed numbers.
// The resolution is static state of engine::Screen. Results must follow a change to it, or to a
// field, with no layout call in between.
class RectTransformTest : public UiTest {};

// Traces for 1920x1080: in "top-right corner" the pivot lands at (1920 - 10, 1080 - 10), and a
// 200x80 box hung from its own top-right corner starts at (1710, 990). In "anchors apart" the
// anchors span 480 to 1440, so the width is 960 - 100 = 860 and the left edge is 480 + 10 = 490.
TEST_F(RectTransformTest, PlacesAChildOfTheCanvasOnBothScreenSizes) {
  struct Case {
    const char* what;
    // In order: low anchor, high anchor, pivot, offset of the pivot, and size added to the anchor
    // span. A negative size therefore leaves margins, and {} is a centred 100x100 box.
    RectLayout layout;
    Rect at1920, at960;  // the reference resolution, then half of it (scale 0.5)
  } cases[] = {
      {"centred", {}, {910, 490, 100, 100}, {455, 245, 50, 50}},
      {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}, {20, 10, 1880, 1060}, {10, 5, 940, 530}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 80}}, {1710, 990, 200, 80}, {855, 495, 100, 40}},
      {"bottom-left, pivot centred", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {100, 40}}, {50, 30, 100, 40}, {25, 15, 50, 20}},
      {"bottom strip, offset up", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 120}}, {0, 20, 1920, 120}, {0, 10, 960, 60}},
      {"anchors apart, pivot off-centre", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 1}, {10, 0}, {-100, 50}},
       {490, 490, 860, 50}, {245, 245, 430, 25}},
  };
  for (const Case& c : cases) {
    // The previous case left the screen at 960x540, so the full size has to be set again.
    engine::Screen::SetResolution(1920, 1080);
    engine::Canvas* canvas = MakeCanvas();
    engine::RectTransform* rt = MakeRect(canvas->gameObject(), "Box", c.layout);
    EXPECT_TRUE(SameRect(rt->screenRect(), c.at1920)) << c.what;
    // The same box is measured again after the resize, so a rectangle kept from the first call
    // would fail here.
    engine::Screen::SetResolution(960, 540);
    EXPECT_TRUE(SameRect(rt->screenRect(), c.at960)) << c.what << " at 960x540";
    engine::DestroyImmediate(&canvas->gameObject());
  }
}

// The panel's corner is the screen centre plus 100, (1060, 640). Close hangs from the middle of
// the panel's right edge at (1460, 740), which puts its corner at (1410, 730).
TEST_F(RectTransformTest, ChildrenAreLaidOutInTheirParentAndScaledWithIt) {
  engine::Canvas* canvas = MakeCanvas();
  engine::RectTransform* panel = MakeRect(canvas->gameObject(), "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {400, 200}});
  engine::RectTransform* close = MakeRect(panel->gameObject(), "Close", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {50, 20}});
  EXPECT_TRUE(SameRect(panel->screenRect(), {1060, 640, 400, 200}));
  // rect() is measured from the object's own pivot and is unscaled: the panel's pivot is its
  // corner, while Close's is the middle of its right edge, hence (-50, -10).
  EXPECT_TRUE(SameRect(panel->rect(), {0, 0, 400, 200}));
  EXPECT_TRUE(SameRect(close->screenRect(), {1410, 730, 50, 20}));
  EXPECT_TRUE(SameRect(close->rect(), {-50, -10, 50, 20}));

  // Scaling the panel grows it about its pivot and carries the children along.
  panel->transform().SetLocalScale({2, 2, 1});
  // The pivot corner stays at (1060, 640). The right edge moves to 1860, so Close, now 100 wide,
  // starts at 1760.
  EXPECT_TRUE(SameRect(panel->screenRect(), {1060, 640, 800, 400}));
  EXPECT_TRUE(SameRect(close->screenRect(), {1760, 820, 100, 40}));

  engine::Screen::SetResolution(960, 540);
  // The canvas scale of 0.5 cancels the panel's scale of 2, so Close is back to 50x20 pixels.
  EXPECT_TRUE(SameRect(close->screenRect(), {880, 410, 50, 20}));
}

TEST_F(RectTransformTest, AnObjectWithoutRectTransformTakesItsParentsRectangle) {
  engine::Canvas* canvas = MakeCanvas();
  engine::RectTransform* panel = MakeRect(canvas->gameObject(), "Panel", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {300, 100}});
  // Group gets no RectTransform. Inner stretches over the panel through it, with 10 units of
  // margin per side, and still finds its canvas.
  engine::GameObject* group = t.engine.CreateGameObject("Group", &panel->transform());
  engine::RectTransform* inner = MakeRect(*group, "Inner", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
  EXPECT_TRUE(SameRect(inner->screenRect(), {20, 20, 280, 80}));
  EXPECT_EQ(inner->canvas(), canvas);
}

TEST_F(RectTransformTest, TheCanvasRootFillsTheScreen) {
  engine::Canvas* canvas = MakeCanvas();
  // This screen is wider than the reference, so a root that kept 1920x1080 would show up.
  engine::Screen::SetResolution(2400, 1080);
  auto* rt = canvas->GetComponent<engine::RectTransform>();
  rt->sizeDelta = {5, 5};  // the root's own placement does not count
  EXPECT_TRUE(SameRect(rt->screenRect(), {0, 0, 2400, 1080}));
}

// Match 0 takes screen width over reference width, and match 1 does the same with heights. Halfway
// is the geometric mean, not the average: 2400x1080 gives sqrt(1.25 * 1), and 1080x1920 gives
// sqrt(0.5625 * 1.7778) = 1.
TEST_F(RectTransformTest, TheCanvasScaleWeighsWidthAgainstHeight) {
  struct Case {
    int width, height;
    float match, scale;
  } cases[] = {
      {1920, 1080, 0.5f, 1},          {960, 540, 0.5f, 0.5f},         {3840, 2160, 0, 2},
      {2400, 1080, 0, 1.25f},         {2400, 1080, 1, 1},             {2400, 1080, 0.5f, std::sqrt(1.25f)},
      {1080, 1920, 0, 0.5625f},       {1080, 1920, 1, 1920 / 1080.0f}, {1080, 1920, 0.5f, 1},
      {2400, 1080, 7, 1},  // match is held to 0..1
  };
  engine::Canvas* canvas = MakeCanvas();
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.width << "x" << c.height << " match " << c.match;
  }
}

// Expand takes the smaller of the two ratios, so nothing of the reference area is cut off. At
// 800x600 the ratios are 0.4167 and 0.5556, and the width decides.
TEST_F(RectTransformTest, AnExpandingCanvasFitsTheWholeReferenceAreaOnAnyScreen) {
  struct Case {
    int width, height;
    float scale;
  } cases[] = {{1920, 1080, 1}, {1280, 720, 2 / 3.f}, {800, 600, 800 / 1920.f}, {2400, 1080, 1}, {1080, 1920, 0.5625f}};
  engine::Canvas* canvas = MakeCanvas();
  canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
  // If match still counted, 1080x1920 would give 1.7778 instead of 0.5625.
  canvas->matchWidthOrHeight = 1;  // not used in this mode
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.width, c.height);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.width << "x" << c.height;
  }
}

// A reference width of 0 has no usable ratio to the screen. The scene must still load, with the
// error logged and the scale exactly 1.
TEST_F(RectTransformTest, AReferenceResolutionThatIsNotPositiveIsReportedAndUnscaled) {
  auto data = engine::SceneData::Parse(
      R"({"objects": [{"name": "Bad", "components": [{"type": "Canvas", "referenceResolution": [0, 1080]}]}]})",
      "bad.json", "Bad");
  ASSERT_TRUE(data);
  t.engine.SwitchToScene(*data);
  EXPECT_TRUE(engine::Log::Contains("Canvas 'Bad': referenceResolution must be positive"));
  EXPECT_EQ(engine::FindObjectOfType<engine::Canvas>()->scaleFactor(), 1);
}

}  // namespace
}  // namespace ui_test
