// The cross-promotion readers: a configuration text, a stored rotation state, and a video address
// as a cache file name. Any bytes give one answer, and a file name never leaves its folder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/services/CrossPromotionManager.h"

using Orbelt::CrossPromotion::CrossPromotionManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  if (auto map = CrossPromotionManager::ParseConfig(text, why)) {
    if (map->size() > CrossPromotionManager::kMaxApps) std::abort();
    for (auto& [app, media] : *map)
      if (app.empty() || media.empty() || media.size() > CrossPromotionManager::kMaxMediaPerApp) std::abort();
  } else if (why.empty()) {
    std::abort();
  }
  if (auto info = CrossPromotionManager::CrossInfo::FromJson(text)) {
    auto again = CrossPromotionManager::CrossInfo::FromJson(info->ToJson());
    if (!again || !(*again == *info)) std::abort();
  }
  if (auto name = CrossPromotionManager::CacheFileName(text)) {
    if (name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos ||
        name->find('\0') != std::string::npos)
      std::abort();
  }
  engine::Log::ClearCaptured();
  return 0;
}
