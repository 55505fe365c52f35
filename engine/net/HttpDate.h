// The HTTP date format of response headers ("Sun, 06 Nov 1994 08:49:37 GMT"), read and written
// invariantly, whatever the device's language.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// Seconds since 1970-01-01 UTC; nothing unless the text is exactly that form (weekday matching the date).
std::optional<int64_t> ParseHttpDate(std::string_view text);
std::string FormatHttpDate(int64_t unixSeconds);

}  // namespace engine::net
