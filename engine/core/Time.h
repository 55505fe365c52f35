// The frame clock: scaled and unscaled deltas, game time (stands still at time scale 0), real time
// and the fixed physics step.
#pragma once

namespace engine {

struct TimeState {
  double time = 0;          // game time: sum of scaled deltas
  double unscaledTime = 0;  // sum of unscaled deltas
  double realtime = 0;      // real time since start (simulated in headless runs)
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  long frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // Inside a physics step this is the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static long frameCount();
  static TimeState& State();
};

}  // namespace engine
