// The "date" header reader of the trusted clock: any bytes give a moment or nothing, and a moment
// read back is written out as the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/net/HttpDate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto unix = engine::net::ParseHttpDate(text)) {
    if (engine::net::FormatHttpDate(*unix) != text) std::abort();
  }
  return 0;
}
