// Arbitrary bytes as a scene file and as a prefab file: parsed, then built with the game's own
// component types (no callbacks run), then thrown away with the engine. Any crash, hang, sanitizer
// report or exception escaping is a finding; a clear error is the expected answer to bad input.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::RegisterAll();
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    engine::Engine engine;
    // Prefab instances in the input load the shipped prefabs.
    engine::SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
    if (auto scene = engine::SceneData::Parse(text, "fuzz.json", "Fuzz")) {
      std::vector<engine::GameObject*> roots;
      engine::SceneBuilder::Build(*scene, engine.CreateScene("Fuzz"), roots);
      engine::SceneBuilder::BuildTemplate(*scene);
    }
  }
  engine::Log::ClearCaptured();
  return 0;
}
