// A calendar date and time of day without a zone (what the phone engine calls a local date-time),
// to the second, with invariant-culture formatting and exact parsing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/Clock.h"

namespace engine {

class DateTime {
 public:
  DateTime() = default;
  // Whole seconds since 0001-01-01 00:00:00 of the proleptic Gregorian calendar.
  static DateTime FromSeconds(int64_t seconds) { return DateTime(seconds); }
  // Nothing when the fields are no real moment.
  static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // The local reading of a wall-clock moment (its offset is dropped).
  static DateTime FromLocal(const LocalTime& t);
  // The moment `unixSeconds` (UTC) read in a zone `offsetMinutes` east of UTC.
  static DateTime FromUnix(int64_t unixSeconds, int offsetMinutes);

  int64_t seconds() const { return s_; }
  int64_t ToUnix(int offsetMinutes) const;
  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(SecondOfDay() / 3600); }
  int minute() const { return static_cast<int>(SecondOfDay() % 3600 / 60); }
  int second() const { return static_cast<int>(SecondOfDay() % 60); }
  // 0 Sunday .. 6 Saturday.
  int DayOfWeek() const;
  DateTime Date() const { return DateTime(s_ - SecondOfDay()); }
  DateTime AddSeconds(int64_t n) const { return DateTime(s_ + n); }
  DateTime AddDays(int64_t n) const { return DateTime(s_ + n * 86400); }

  // Patterns: dd d MM M MMM MMMM yyyy yy HH H hh mm ss tt; any other character stands for itself.
  std::string Format(std::string_view pattern) const;
  // The text must match the pattern exactly (every field in range, nothing left over).
  static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);

  auto operator<=>(const DateTime&) const = default;

 private:
  explicit DateTime(int64_t s) : s_(s) {}
  int64_t SecondOfDay() const;
  int64_t s_ = 0;
};

// Seconds between two moments, b - a.
inline int64_t SecondsBetween(const DateTime& a, const DateTime& b) { return b.seconds() - a.seconds(); }

}  // namespace engine
