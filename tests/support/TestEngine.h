// A fresh engine per test, with the engine's component types registered, and frame helpers.
#pragma once
#include <functional>
#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

namespace testing_support {

class TestEngine {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  TestEngine() {
    engine::RegisterCoreComponents();
    engine::Log::ClearCaptured();
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    engine.CreateScene("Test");
  }
  ~TestEngine() { engine::Log::SetConsoleLevel(engine::LogLevel::Info); }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  // Runs frames until `seconds` of unscaled time have passed.
  void Seconds(float seconds, float dt = kFrame) {
    int n = static_cast<int>(seconds / dt + 0.5f);
    Frames(n, dt);
  }
  // Runs frames until pred() or maxFrames; returns whether pred() became true.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 10000, float dt = kFrame) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      engine.Tick(dt);
    }
    return pred();
  }
  // Loads a scene from JSON text at once; null on any error (the log says which).
  engine::Scene* LoadSceneText(const std::string& json, const std::string& name = "Fixture") {
    auto data = engine::SceneData::Parse(json, name + ".json", name);
    return data ? engine.SwitchToScene(*data) : nullptr;
  }

  engine::Engine engine;
};

}  // namespace testing_support
