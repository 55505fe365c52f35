// The header reader of the player's song files: any bytes are a sound of a known kind with a
// finite, non-negative length, or one error.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::AudioFileInfo info;
  std::string error;
  if (engine::ProbeAudio(bytes, info, error)) {
    if (info.format.empty() || !std::isfinite(info.length) || info.length < 0) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
