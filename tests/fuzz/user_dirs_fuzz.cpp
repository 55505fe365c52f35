// The music line of the user-dirs file: any bytes give an absolute folder or nothing.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/device/MusicFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto folder = engine::MusicFolder::ParseUserDirs(text, "/home/player")) {
    if (!folder->is_absolute() || folder->string().find('\0') != std::string::npos) std::abort();
  }
  return 0;
}
