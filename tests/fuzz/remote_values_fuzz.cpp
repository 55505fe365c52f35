// The remote values the stand-in configuration serves: any bytes as the JSON file of values give one
// error or a set of values, and every value read as a boolean, a number and a whole number gives a
// reading or nothing, never a crash.
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/RemoteConfigService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  engine::Engine e;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::RemoteConfigService::LoadServerValues(text, "fuzz.json");
  engine::RemoteConfigService::FetchAsync(0, nullptr);
  engine::RemoteConfigService::ActivateAsync(nullptr);
  e.Tick(1.0f / 60.0f);
  for (const std::string& key : engine::RemoteConfigService::Keys()) {
    engine::ConfigValue v = engine::RemoteConfigService::GetValue(key);
    (void)v.AsBoolean();
    (void)v.AsDouble();
    (void)v.AsLong();
  }
  // The same text as one value of every kind the game reads.
  engine::RemoteConfigService::SetValue("timeIntersitial", text);
  engine::ConfigValue v = engine::RemoteConfigService::GetValue("timeIntersitial");
  (void)v.AsBoolean();
  (void)v.AsDouble();
  (void)v.AsLong();
  engine::Log::ClearCaptured();
  return 0;
}
