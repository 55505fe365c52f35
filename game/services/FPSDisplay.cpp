/*
 * Averages the frame time and formats it as a label.
 */
#include "game/services/FPSDisplay.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/device/Device.h"

void FPSDisplay::Start() { engine::Application::SetTargetFrameRate(60); }

// Closes a tenth of the gap: from 0, a 0.02 s frame gives 0.002.
void FPSDisplay::Update() { deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::Text() const {
  float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  return fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0f, fps);
}
