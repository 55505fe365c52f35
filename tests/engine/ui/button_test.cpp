// Buttons: presses through the input feed (touch and mouse), onClick calls bound in scene files with
// their arguments, listeners added at run time, and the runner's press by object.
#include "UiTestKit.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

using engine::InputFeed;
using engine::Vec2;
using nlohmann::json;

namespace ui_test {
namespace {

// Feeds taps, finger moves and mouse clicks to buttons and counts how often onClick runs. Input
// given to InputFeed takes effect as frames run, with press and release handled on separate
// frames, while UI::TapAt, UI::Press and Button::Press act at once. The fixture's button covers
// 100 to 200 on both axes, so (150, 150) is its centre, and its first listener does the counting.
// The scene tests at the end build their buttons from JSON instead, to check how handler calls and
// their arguments are bound.
class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    play = MakeButton(canvas->gameObject(), "Play", 100, 100);
    play->onClick.AddListener([this] { ++presses; });
  }
  engine::Canvas* canvas = nullptr;
  engine::Button* play = nullptr;
  int presses = 0;
};

TEST_F(ButtonTest, ATapThroughTheFeedPressesOnTheFrameItLifts) {
  InputFeed::Tap({150, 150});
  t.Frames(1);
  EXPECT_EQ(presses, 0);
  t.Frames(1);
  EXPECT_EQ(presses, 1);  // once, although the touch also moved the simulated mouse
  t.Frames(3);
  EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, ATouchPressesOnlyWhenItGoesDownAndUpOverTheSameButton) {
  engine::Button* shop = MakeButton(canvas->gameObject(), "Shop", 300, 100);
  int shopPresses = 0;
  shop->onClick.AddListener([&] { ++shopPresses; });
  struct Case {
    const char* what;
    Vec2 down, up;
    int play, shop;
  } cases[] = {
      {"down and up on the button", {150, 150}, {190, 110}, 1, 0},
      {"slides off before lifting", {150, 150}, {500, 500}, 0, 0},
      {"slides on from outside", {500, 500}, {150, 150}, 0, 0},
      {"slides onto another button", {150, 150}, {350, 150}, 0, 0},
  };
  for (const Case& c : cases) {
    presses = shopPresses = 0;
    InputFeed::TouchBegin(3, c.down);
    // A frame after each step lets the button see the press, the slide and the lift as separate
    // states.
    t.Frames(1);
    InputFeed::TouchMove(3, c.up);
    t.Frames(1);
    InputFeed::TouchEnd(3, c.up);
    t.Frames(2);
    EXPECT_EQ(presses, c.play) << c.what;
    EXPECT_EQ(shopPresses, c.shop) << c.what;
  }
}

TEST_F(ButtonTest, TwoFingersPressTwoButtons) {
  engine::Button* shop = MakeButton(canvas->gameObject(), "Shop", 300, 100);
  int shopPresses = 0;
  shop->onClick.AddListener([&] { ++shopPresses; });
  // Both taps are queued before a frame runs, so the fingers are down together and each needs its
  // own record of the button it pressed.
  InputFeed::Tap({150, 150});
  InputFeed::Tap({350, 150});
  t.Frames(2);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(shopPresses, 1);
}

TEST_F(ButtonTest, AMouseClickPresses) {
  // Leaves the mouse events below as the only source of the press.
  engine::Input::SetSimulateMouseWithTouches(false);
  InputFeed::MouseMove({150, 150});
  InputFeed::MouseButton(0, true);
  // Queued before the same frame as the button going down, yet handled one frame later, which is
  // why the press shows only after the second frame.
  InputFeed::MouseButton(0, false);
  t.Frames(1);
  EXPECT_EQ(presses, 0);
  t.Frames(1);
  EXPECT_EQ(presses, 1);
  InputFeed::MouseButton(1, true);  // other buttons do not click
  InputFeed::MouseButton(1, false);
  t.Frames(2);
  EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, AButtonSwitchedOffWhileHeldIsNotPressed) {
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"made not interactable", [this] { play->interactable = false; }},
      {"object deactivated", [this] { play->gameObject().SetActive(false); }},
      {"component disabled", [this] { play->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    InputFeed::TouchBegin(0, {150, 150});
    t.Frames(1);
    // The change falls between press and lift, so the button's state has to be checked when the
    // finger lifts, not just when it lands.
    c.change();
    InputFeed::TouchEnd(0, {150, 150});
    t.Frames(1);
    EXPECT_EQ(presses, 0) << c.what;
    play->interactable = true;
    play->gameObject().SetActive(true);
    play->SetEnabled(true);
    // Proves the button works again before the next row. This press is counted too, hence the
    // reset after it.
    EXPECT_TRUE(play->Press()) << c.what;
    presses = 0;
  }
}

TEST_F(ButtonTest, ListenersAddedAtRunTimeCanBeRemoved) {
  std::vector<std::string> order;
  int id = play->onClick.AddListener([&] { order.push_back("second"); });
  EXPECT_EQ(engine::UI::TapAt({150, 150}), play);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(order, std::vector<std::string>{"second"});
  play->onClick.RemoveListener(id);
  play->Press();
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(order.size(), 1u);
  // Also removes the listener added in SetUp, so the count stays at 2.
  play->onClick.RemoveAllListeners();
  play->Press();
  EXPECT_EQ(presses, 2);
}

TEST_F(ButtonTest, AListenerMayDestroyItsButton) {
  engine::Ref<engine::Button> ref(play);
  int after = 0;
  // The play pointer dangles once this has run, so the checks below use ref, which turns empty.
  // The next listener still has to run, so Press must not depend on the button outliving its own
  // callbacks.
  play->onClick.AddListener([this] { engine::DestroyImmediate(&play->gameObject()); });
  play->onClick.AddListener([&] { ++after; });
  EXPECT_TRUE(play->Press());
  EXPECT_FALSE(ref);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(engine::UI::TapAt({150, 150}), nullptr);
}

TEST_F(ButtonTest, PressByObjectSaysWhyItCannot) {
  engine::GameObject* panel = &MakeRect(canvas->gameObject(), "Panel", {})->gameObject();
  panel->AddComponent<engine::Image>();
  struct Case {
    const char* what;
    // Run just before each press, not while the table is built; otherwise the changes of all rows
    // would pile up.
    std::function<void()> setup;
    engine::GameObject* target;
    std::string error;
    int presses;
  } cases[] = {
      {"a working button", [] {}, &play->gameObject(), "", 1},
      {"not interactable", [this] { play->interactable = false; }, &play->gameObject(), "the button is not interactable", 0},
      {"inactive", [this] { play->gameObject().SetActive(false); }, &play->gameObject(), "it is inactive", 0},
      {"inside an inactive parent", [this] { canvas->gameObject().SetActive(false); }, &play->gameObject(),
       "it is inactive", 0},
      {"button switched off", [this] { play->SetEnabled(false); }, &play->gameObject(), "its Button is disabled", 0},
      {"no button at all", [] {}, panel, "it has no Button", 0},
  };
  for (const Case& c : cases) {
    c.setup();
    presses = 0;
    EXPECT_EQ(engine::UI::Press(*c.target), c.error) << c.what;
    EXPECT_EQ(presses, c.presses) << c.what;
    // Undoes every change a row can make, so the next one starts from a working button.
    canvas->gameObject().SetActive(true);
    play->gameObject().SetActive(true);
    play->SetEnabled(true);
    play->interactable = true;
  }
}

// Makes no canvas or button in code, so the loaded scene supplies everything the tap can hit.
class SceneButtonTest : public UiTest {};

TEST_F(SceneButtonTest, OnClickCallsHandlersWithTheirArgumentsInOrder) {
  // The ids tie the scene together: 1 is the Log object, 2 Garage, 3 the Recorder component and 4
  // the Text. The button comes before the objects it refers to, so references cannot be resolved
  // while reading straight through. Ref 3 names a component where TakeObject wants an object, and
  // arrives as its owner, Log. The whole number 2 is accepted for a float.
  json calls = json::array({
      {{"target", {{"ref", 1}}}, {"handler", "TakeInt"}, {"arg", 3}},
      {{"target", {{"ref", 1}}}, {"handler", "TakeFloat"}, {"arg", 2.5}},
      {{"target", {{"ref", 1}}}, {"handler", "TakeFloat"}, {"arg", 2}},
      {{"target", {{"ref", 1}}}, {"handler", "TakeString"}, {"arg", "Home"}},
      {{"target", {{"ref", 1}}}, {"handler", "TakeObject"}, {"arg", {{"ref", 2}}}},
      {{"target", {{"ref", 1}}}, {"handler", "TakeObject"}, {"arg", {{"ref", 3}}}},
      {{"target", {{"ref", 1}}}, {"handler", "TakeNothing"}},
      {{"target", {{"ref", 4}}}, {"handler", "SetText"}, {"arg", "Pressed"}},
  });
  // Fills the canvas and so covers the button; with raycastTarget false, the tap at (50, 50)
  // passes through to the button.
  json title = Fill("Title", {{{"type", "Text"}, {"id", 4}, {"text", "Ready"}, {"raycastTarget", false}}});
  json garage = {{"name", "Garage"}, {"id", 2}};
  Load(json::array({
      {{"name", "Canvas"},
       {"components", {{{"type", "Canvas"}}}},
       {"children", {Box("Go", 0, 0, 100, 100, {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", calls}}}), title}}},
      {{"name", "Log"}, {"id", 1}, {"components", {{{"type", "Recorder"}, {"id", 3}}}}},
      garage,
  }));
  InputFeed::Tap({50, 50});
  t.Frames(2);
  auto* recorder = engine::FindObjectOfType<Recorder>();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"int 3", "float 2.5", "float 2", "string Home", "object Garage",
                                                       "object Log", "nothing"}));
  EXPECT_EQ(engine::FindByPath("Canvas/Title")->GetComponent<engine::Text>()->text, "Pressed");
}

TEST_F(SceneButtonTest, AHandlerThatDoesNotTakeTheArgumentStopsTheLoad) {
  json calls = json::array({{{"target", {{"ref", 1}}}, {"handler", "TakeInt"}, {"arg", "three"}}});
  std::string text = json{{"objects",
                           {{{"name", "Go"}, {"components", {{{"type", "Button"}, {"onClick", calls}}}}},
                            {{"name", "Log"}, {"id", 1}, {"components", {{{"type", "Recorder"}}}}}}}}
                         .dump();
  // Goes straight to the loader, because the fixture's Load would fail the test on the very result
  // expected here.
  EXPECT_EQ(t.LoadSceneText(text), nullptr);
  EXPECT_TRUE(engine::Log::Contains("handler 'TakeInt' takes"));
}

}  // namespace
}  // namespace ui_test
