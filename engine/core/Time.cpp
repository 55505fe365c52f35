/*
 * Reads and adjusts the clock of whichever engine is current; nothing is stored here, so switching
 * engines switches every value.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

TimeState& Time::State() { return Engine::Current().time(); }
// During a physics step callers see the fixed step, so the same movement code works in both loops.
float Time::deltaTime() { auto& s = State(); return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::time() { auto& s = State(); return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time); }
double Time::timeAsDouble() { return State().time; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtime); }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
// Keeps the step positive: 0 or a negative value becomes 0.0001.
void Time::SetFixedDeltaTime(float step) { State().fixedDeltaTime = std::max(step, 0.0001f); }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::timeScale() { return State().timeScale; }
// Negative scales become 0, so game time can stand still but not run backwards.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(scale, 0.0f); }
long Time::frameCount() { return State().frameCount; }

}  // namespace engine
