/*
 * Converts between the 29-character HTTP date and Unix seconds, always in UTC; both directions
 * index kDays by DayOfWeek, so Sunday has to stay at 0.
 */
#include "engine/net/HttpDate.h"

#include <fmt/format.h>

#include "engine/device/DateTime.h"

namespace engine::net {

namespace {
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
}

std::optional<int64_t> ParseHttpDate(std::string_view text) {
  // "Www, dd MMM yyyy HH:mm:ss GMT": 29 characters.
  if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT") return std::nullopt;
  int weekday = -1;
  for (int i = 0; i < 7; ++i)
    if (text.substr(0, 3) == kDays[i]) weekday = i;
  if (weekday < 0) return std::nullopt;
  // Skips the weekday and its comma: 20 characters from index 5, such as "06 Nov 1994 08:49:37",
  // up to " GMT" at 25.
  auto t = DateTime::ParseExact(text.substr(5, 20), "dd MMM yyyy HH:mm:ss");
  if (!t || t->DayOfWeek() != weekday) return std::nullopt;
  return t->ToUnix(0);
}

std::string FormatHttpDate(int64_t unixSeconds) {
  DateTime t = DateTime::FromUnix(unixSeconds, 0);
  return fmt::format("{}, {} GMT", kDays[t.DayOfWeek()], t.Format("dd MMM yyyy HH:mm:ss"));
}

}  // namespace engine::net
