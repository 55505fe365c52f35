// What is under a point: canvases by sorting order then scene order, later siblings and children on
// top; and what a tap there presses, with plain graphics and locked buttons blocking.
#include "UiTestKit.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"

using nlohmann::json;

namespace ui_test {
namespace {

json Clicks(const std::string& name) {
  return json::array({{{"target", {{"ref", 1}}}, {"handler", "TakeString"}, {"arg", name}}});
}
json ButtonParts(const std::string& name, bool interactable = true) {
  return json::array({{{"type", "Image"}},
                      {{"type", "Button"}, {"interactable", interactable}, {"onClick", Clicks(name)}}});
}

class RaycastTest : public UiTest {
 protected:
  void SetUp() override {
    json hidden = Box("Hidden", 1000, 100, 200, 100, ButtonParts("Hidden"));
    hidden["active"] = false;
    json off = {{"name", "Off"}, {"active", false}, {"components", {{{"type", "Canvas"}, {"sortingOrder", 9}}}},
                {"children", {Fill("OffCover", {{{"type", "Image"}}})}}};
    json disabled = {{"name", "Disabled"},
                     {"components", {{{"type", "Canvas"}, {"sortingOrder", 10}, {"enabled", false}}}},
                     {"children", {Fill("DisabledCover", {{{"type", "Image"}}})}}};
    Load(json::array({
        {{"name", "Front"},
         {"components", {{{"type", "Canvas"}, {"sortingOrder", 5}}}},
         {"children", {Box("Popup", 1300, 100, 200, 100, ButtonParts("Popup"))}}},
        {{"name", "Back"},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {Fill("Background", {{{"type", "Image"}}}),
           Box("Play", 100, 100, 200, 100, ButtonParts("Play"), {Fill("Label", {{{"type", "Text"}, {"text", "Play"}}})}),
           Box("Ok", 400, 100, 200, 100, ButtonParts("Ok")),
           Box("Locked", 400, 100, 200, 100, ButtonParts("Locked", false)),
           Box("Shop", 700, 100, 200, 100, ButtonParts("Shop")),
           Box("Cover", 700, 100, 200, 100, {{{"type", "Image"}}}),
           Box("Quit", 1000, 100, 200, 100, ButtonParts("Quit")),
           hidden,
           Box("Glass", 1000, 100, 200, 100, {{{"type", "Image"}, {"raycastTarget", false}}}),
           Box("Under", 1300, 100, 200, 100, ButtonParts("Under")),
           Box("Help", 1600, 100, 200, 100, ButtonParts("Help")),
           Box("Faded", 1600, 100, 200, 100, {{{"type", "Image"}, {"enabled", false}}})}}},
        {{"name", "Overlay"},
         {"components", {{{"type", "Canvas"}, {"sortingOrder", 5}}}},
         {"children", {Box("Badge", 1350, 150, 50, 50, {{{"type", "Image"}}})}}},
        off,
        disabled,
        {{"name", "Log"}, {"id", 1}, {"components", {{{"type", "Recorder"}}}}},
    }));
    recorder = engine::FindObjectOfType<Recorder>();
    ASSERT_TRUE(recorder);
  }

  static std::string NameOf(engine::Component* c) { return c ? c->gameObject().name : ""; }

  Recorder* recorder = nullptr;
};

struct PointCase {
  engine::Vec2 point;
  const char* raycast;  // the top-most target
  const char* pressed;  // what a tap there presses
};

const PointCase kPoints[] = {
    {{150, 150}, "Label", "Play"},      // a child's text on top; its parent button takes the tap
    {{50, 50}, "Background", ""},       // a plain panel: nothing to press
    {{500, 150}, "Locked", ""},         // a locked button blocks the one under it
    {{800, 150}, "Cover", ""},          // so does a plain image
    {{1100, 150}, "Quit", "Quit"},      // not through inactive objects or non-targets
    {{1310, 110}, "Popup", "Popup"},    // the higher sorting order wins over scene order
    {{1375, 175}, "Badge", ""},         // equal orders: the later canvas is on top
    {{1700, 150}, "Help", "Help"},      // a disabled image catches nothing
    {{100, 100}, "Label", "Play"},      // edges belong to the rectangle
    {{-1, 500}, "", ""},                // off the screen
    {{1921, 500}, "", ""},
};

TEST_F(RaycastTest, FindsTheTopMostTarget) {
  for (const PointCase& c : kPoints)
    EXPECT_EQ(NameOf(engine::UI::Raycast(c.point)), c.raycast) << c.point.x << ", " << c.point.y;
}

TEST_F(RaycastTest, TapPressesOnlyAnInteractableControlOnTop) {
  for (const PointCase& c : kPoints) {
    recorder->calls.clear();
    engine::Selectable* pressed = engine::UI::TapAt(c.point);
    EXPECT_EQ(NameOf(pressed), c.pressed) << c.point.x << ", " << c.point.y;
    std::vector<std::string> expected;
    if (*c.pressed) expected.push_back(std::string("string ") + c.pressed);
    EXPECT_EQ(recorder->calls, expected) << c.point.x << ", " << c.point.y;
  }
}

TEST_F(RaycastTest, ListsEveryTargetUnderAPointTopFirst) {
  std::vector<std::string> names;
  for (auto* g : engine::UI::RaycastAll({1375, 175})) names.push_back(g->gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"Badge", "Popup", "Under", "Background"}));
}

TEST_F(RaycastTest, FollowsChangesToTheScene) {
  engine::FindByPath("Back/Cover")->SetActive(false);
  EXPECT_EQ(NameOf(engine::UI::TapAt({800, 150})), "Shop");
  engine::FindByPath("Back/Locked")->GetComponent<engine::Button>()->interactable = true;
  EXPECT_EQ(NameOf(engine::UI::TapAt({500, 150})), "Locked");
  engine::FindByPath("Front")->SetActive(false);
  EXPECT_EQ(NameOf(engine::UI::TapAt({1310, 110})), "Under");
  engine::FindByPath("Back/Play")->GetComponent<engine::Button>()->SetEnabled(false);
  EXPECT_EQ(NameOf(engine::UI::TapAt({150, 150})), "");  // a switched-off button is passed over
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"string Shop", "string Locked", "string Under"}));
}

TEST_F(RaycastTest, TheSortingOrderCanBeChangedAtRunTime) {
  engine::FindByPath("Back")->GetComponent<engine::Canvas>()->sortingOrder = 20;
  EXPECT_EQ(NameOf(engine::UI::Raycast({1310, 110})), "Under");
  std::vector<std::string> order;
  for (auto* c : engine::UI::Canvases()) order.push_back(c->gameObject().name);
  EXPECT_EQ(order, (std::vector<std::string>{"Front", "Overlay", "Back"}));
}

}  // namespace
}  // namespace ui_test
