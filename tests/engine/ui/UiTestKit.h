// A fixture for the UI tests: a fresh engine with the UI types registered, a 1920x1080 screen, and
// helpers that build canvases and rectangles in code.
#pragma once
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace ui_test {

struct RectLayout {
  engine::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  engine::Vec2 anchoredPosition{0, 0}, sizeDelta{100, 100};
};

inline ::testing::AssertionResult SameRect(engine::Rect a, engine::Rect b, float eps = 1e-3f) {
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.width - b.width) <= eps &&
      std::fabs(a.height - b.height) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "{" << a.x << ", " << a.y << ", " << a.width << ", " << a.height
                                       << "} is not {" << b.x << ", " << b.y << ", " << b.width << ", " << b.height
                                       << "}";
}

// Writes down every handler call it gets, with its argument.
class Recorder : public engine::Component {
 public:
  std::vector<std::string> calls;

  static void Reflect(engine::TypeBuilder<Recorder>& t) {
    t.Handler("TakeNothing", &Recorder::TakeNothing)
        .Handler("TakeInt", &Recorder::TakeInt)
        .Handler("TakeFloat", &Recorder::TakeFloat)
        .Handler("TakeString", &Recorder::TakeString)
        .Handler("TakeBool", &Recorder::TakeBool)
        .Handler("TakeObject", &Recorder::TakeObject);
  }
  void TakeNothing() { calls.push_back("nothing"); }
  void TakeInt(int v) { calls.push_back(fmt::format("int {}", v)); }
  void TakeFloat(float v) { calls.push_back(fmt::format("float {}", v)); }
  void TakeString(std::string v) { calls.push_back("string " + v); }
  void TakeBool(bool v) { calls.push_back(v ? "bool true" : "bool false"); }
  void TakeObject(engine::GameObject* g) { calls.push_back("object " + (g ? g->name : std::string("null"))); }
};

// Scene-file parts: an object placed by its bottom-left corner in canvas units, and one that
// fills its parent.
inline nlohmann::json Box(const std::string& name, float x, float y, float w, float h, nlohmann::json components,
                          nlohmann::json children = nlohmann::json::array()) {
  nlohmann::json rect = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}},
                         {"pivot", {0, 0}},          {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
  components.insert(components.begin(), rect);
  return {{"name", name}, {"components", components}, {"children", children}};
}
inline nlohmann::json Fill(const std::string& name, nlohmann::json components) {
  nlohmann::json rect = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
  components.insert(components.begin(), rect);
  return {{"name", name}, {"components", components}};
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    engine::RegisterUiComponents();
    engine::RegisterComponent<Recorder>("Recorder");
    engine::Screen::SetResolution(1920, 1080);
  }

  engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* o = t.engine.CreateGameObject(name);
    o->AddComponent<engine::RectTransform>();
    auto* c = o->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }

  engine::RectTransform* MakeRect(engine::GameObject& parent, const std::string& name, const RectLayout& s) {
    engine::GameObject* o = t.engine.CreateGameObject(name, &parent.transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = s.anchorMin;
    rt->anchorMax = s.anchorMax;
    rt->pivot = s.pivot;
    rt->anchoredPosition = s.anchoredPosition;
    rt->sizeDelta = s.sizeDelta;
    return rt;
  }

  // A button of size x size canvas units with its bottom-left corner at (x, y) on a canvas that
  // matches the screen.
  engine::Button* MakeButton(engine::GameObject& parent, const std::string& name, float x, float y, float size = 100) {
    RectLayout s;
    s.anchorMin = s.anchorMax = s.pivot = {0, 0};
    s.anchoredPosition = {x, y};
    s.sizeDelta = {size, size};
    engine::RectTransform* rt = MakeRect(parent, name, s);
    rt->gameObject().AddComponent<engine::Image>();
    return rt->gameObject().AddComponent<engine::Button>();
  }

  // Loads objects as a scene; fails the test when the file does not load.
  void Load(const nlohmann::json& objects) {
    const auto& log = engine::Log::Captured();
    ASSERT_TRUE(t.LoadSceneText(nlohmann::json{{"objects", objects}}.dump())) << (log.empty() ? "" : log.back().text);
  }

  testing_support::TestEngine t;
};

}  // namespace ui_test
