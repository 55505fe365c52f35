// Readies a fresh engine for the benchmarks that load the shipped scenes: every game type registered,
// the console quiet, and the build list read from the shipped assets. False when there is no build list.
#pragma once
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

namespace bench {

inline bool PrepareShippedGame() {
  app::RegisterAll();
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  engine::SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
  return engine::SceneManager::LoadBuildList();
}

}  // namespace bench
