// Sliders (range, whole numbers, value-changed calls with the value, dragging) and toggles.
#include <cmath>
#include <limits>

#include "UiTestKit.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"

using engine::InputFeed;
using nlohmann::json;

namespace ui_test {
namespace {

// Checks how sliders and toggles hold their values and when they report a change. Values arrive
// through setters, scene data, fed touches and direct taps or presses, and the tests compare the
// resulting state with the calls that listeners received. The slider fixture counts changes with a
// code listener, while the scene test uses a Recorder that logs handler names and arguments. Fed
// input takes effect only after frames have run, whereas setters and TapAt() are checked at once.
class SliderTest : public UiTest {
 protected:
  engine::Slider* MakeSlider(float x, float y, float w, float h) {
    canvas = MakeCanvas();
    RectLayout s;
    // With anchors and pivot at the bottom left, x and y are the slider's lower-left corner, so
    // touch points can be worked out directly from them.
    s.anchorMin = s.anchorMax = s.pivot = {0, 0};
    s.anchoredPosition = {x, y};
    s.sizeDelta = {w, h};
    engine::RectTransform* rt = MakeRect(canvas->gameObject(), "Volume", s);
    // The image gives the slider a graphic for touches and taps to hit.
    rt->gameObject().AddComponent<engine::Image>();
    auto* slider = rt->gameObject().AddComponent<engine::Slider>();
    slider->onValueChanged.AddListener([this] { ++changes; });
    return slider;
  }
  engine::Canvas* canvas = nullptr;
  int changes = 0;
};

// Whole numbers round to the nearest rather than towards zero: -2.7 becomes -3. NaN compares false
// with both ends of a range, so it has a case of its own and must end as 0. An empty range, 2 to
// 2, leaves just one value.
TEST_F(SliderTest, HoldsTheValueInRangeAndToWholeNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  } cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1},     {0, 1, false, -2, 0},     {0, 10, true, 3.4f, 3},
      {0, 10, true, 3.6f, 4},      {0, 10, true, 12, 10},      {-5, 5, true, -7.2f, -5}, {-5, 5, true, -2.7f, -3},
      {10, 20, false, 0, 10},      {0, 1, false, nan, 0},      {2, 2, false, 5, 2},
  };
  engine::Slider* slider = MakeSlider(0, 0, 100, 10);
  for (const Case& c : cases) {
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    // The slider is shared by the cases, so each one starts from its own minimum instead of the
    // last result.
    slider->SetValueWithoutNotify(c.min);
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value, c.expected) << c.set << " in " << c.min << ".." << c.max;
  }
}

// Change is judged after the value is held to the range: 0.5 and 7 (held to 1) count, while the
// repeated 0.5 and the 9 (also held to 1) do not.
TEST_F(SliderTest, CallsOnlyWhenTheValueChanges) {
  engine::Slider* slider = MakeSlider(0, 0, 100, 10);
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  slider->SetValue(7);  // held to 1
  slider->SetValue(9);  // still 1
  EXPECT_EQ(changes, 2);
  // The value moves to 0.1 but the listener stays silent, so the count remains 2.
  slider->SetValueWithoutNotify(0.1f);
  EXPECT_EQ(changes, 2);
  EXPECT_NEAR(slider->normalizedValue(), 0.1f, 1e-6);
  slider->SetNormalizedValue(0.75f);
  EXPECT_EQ(slider->value, 0.75f);
  EXPECT_EQ(changes, 3);
}

// The value comes from x alone: 150 is a quarter of the way from 100 to 300, and a quarter of 10
// is 2.5. Points past either end are held to 10 or 0.
TEST_F(SliderTest, DraggingSetsTheValueAcrossTheRectangle) {
  engine::Slider* slider = MakeSlider(100, 100, 200, 20);
  slider->maxValue = 10;
  // The steps build on one another. A touch drags the slider only if it began on it, so the last
  // move, though over the middle, changes nothing.
  struct Step {
    std::function<void()> feed;
    float value;
  } steps[] = {
      {[] { InputFeed::TouchBegin(0, {150, 110}); }, 2.5f},
      {[] { InputFeed::TouchMove(0, {250, 500}); }, 7.5f},  // off the slider vertically still drags
      {[] { InputFeed::TouchMove(0, {400, 110}); }, 10},
      {[] { InputFeed::TouchMove(0, {0, 110}); }, 0},
      {[] { InputFeed::TouchEnd(0, {200, 110}); }, 0},  // lifting does not move it
      {[] { InputFeed::TouchBegin(0, {500, 500}); }, 0},  // starting off the slider does not
      {[] { InputFeed::TouchMove(0, {200, 110}); }, 0},
  };
  int n = 0;
  for (const Step& s : steps) {
    s.feed();
    t.Frames(1);
    EXPECT_FLOAT_EQ(slider->value, s.value) << "step " << ++n;
  }
  // A locked slider gives no pressed control and keeps its value. Once unlocked, the same tap
  // jumps to (250 - 100) / 200 * 10 = 7.5.
  slider->interactable = false;
  EXPECT_EQ(engine::UI::TapAt({250, 110}), nullptr);
  EXPECT_EQ(slider->value, 0);
  slider->interactable = true;
  EXPECT_EQ(engine::UI::TapAt({250, 110}), slider);
  EXPECT_FLOAT_EQ(slider->value, 7.5f);
}

class SceneControlTest : public UiTest {};

TEST_F(SceneControlTest, ValueChangedCallsGetTheNewValueUnlessTheyHaveTheirOwn) {
  // The first call has no "arg" and receives the new value; the second has one and receives
  // "moved" instead. Both point at the Log object through its id, 1.
  json sliderCalls = json::array({{{"target", {{"ref", 1}}}, {"handler", "TakeFloat"}},
                                  {{"target", {{"ref", 1}}}, {"handler", "TakeString"}, {"arg", "moved"}}});
  json toggleCalls = json::array({{{"target", {{"ref", 1}}}, {"handler", "TakeBool"}}});
  Load(json::array({
      {{"name", "Canvas"},
       {"components", {{{"type", "Canvas"}}}},
       {"children",
        {Box("Volume", 0, 0, 100, 20,
             {{{"type", "Image"}},
              {{"type", "Slider"}, {"minValue", 0}, {"maxValue", 5}, {"value", 7}, {"wholeNumbers", true},
               {"onValueChanged", sliderCalls}}}),
         Box("Sound", 200, 0, 50, 50,
             {{{"type", "Image"}}, {{"type", "Toggle"}, {"isOn", true}, {"onValueChanged", toggleCalls}}})}}},
      {{"name", "Log"}, {"id", 1}, {"components", {{{"type", "Recorder"}}}}},
  }));
  auto* recorder = engine::FindObjectOfType<Recorder>();
  auto* slider = engine::FindObjectOfType<engine::Slider>();
  auto* toggle = engine::FindObjectOfType<engine::Toggle>();
  EXPECT_EQ(slider->value, 5);  // the scene's value brought into range, without calls
  EXPECT_TRUE(recorder->calls.empty());

  // 2.2 is rounded before the calls go out, so the recorder sees 2. The second SetIsOn(false)
  // changes nothing and adds no call.
  slider->SetValue(2.2f);
  toggle->SetIsOn(false);
  toggle->SetIsOn(false);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"float 2", "string moved", "bool false"}));

  recorder->calls.clear();
  // The point is the centre of the 50x50 toggle at (200, 0).
  InputFeed::Tap({225, 25});
  t.Frames(2);
  EXPECT_TRUE(toggle->isOn);
  // Press() returns an empty string when it worked and the reason when it did not. The refused tap
  // and press below must leave no call in the recorder.
  EXPECT_EQ(engine::UI::Press(toggle->gameObject()), "");
  EXPECT_FALSE(toggle->isOn);
  toggle->interactable = false;
  EXPECT_EQ(engine::UI::TapAt({225, 25}), nullptr);
  EXPECT_EQ(engine::UI::Press(toggle->gameObject()), "the toggle is not interactable");
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"bool true", "bool false"}));
}

}  // namespace
}  // namespace ui_test
