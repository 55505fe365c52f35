// Arbitrary bytes as a runner script: every line is split and checked by the registered commands.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Registration.h"
#include "app/Script.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::RegisterAll();
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto script = app::Script::Parse(text, "fuzz.e2e", error)) script->PreludeLength();
  engine::Log::ClearCaptured();
  return 0;
}
