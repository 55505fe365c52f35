// The phone's local wall clock (date, time of day and UTC offset) as the game reads it. Tests and
// the headless runner fix it to a chosen moment, standing still or moving on with the engine's
// real time, so runs that depend on the date repeat exactly.
#pragma once
#include <string>
#include <string_view>

namespace engine {

struct LocalTime {
  int year = 1970, month = 1, day = 1;  // month and day from 1
  int hour = 0, minute = 0, second = 0;
  std::string utcOffset = "+00:00";  // "+07:00", "-03:30"

  // The offset in minutes east of UTC.
  int utcOffsetMinutes() const;
  // "2024-05-01T10:30:00+07:00"
  std::string ToString() const;
  bool operator==(const LocalTime&) const = default;
};

class Clock {
 public:
  static LocalTime Now();
  // Fixes the clock; with advance it then moves on with Time::realtimeSinceStartup. An invalid
  // moment is one error and leaves the clock as it was.
  static bool SetFixed(const LocalTime& t, bool advance = false);
  // The same from text: "2024-05-01T10:30:00+07:00" ("T" or a blank between; "Z" or no offset is UTC).
  static bool SetFixed(std::string_view text, bool advance = false);
  // Moves the clock by whole seconds (fixing it first at the system time when it is not fixed).
  static void Move(long long seconds);
  // A new UTC offset ("+05:30"): the moment stays, its local reading moves. False on a bad offset.
  static bool SetOffset(std::string_view offset);
  static void UseSystem();
  static bool isFixed();

  static bool Parse(std::string_view text, LocalTime& out);
  // Empty when t is a real moment, otherwise what is wrong with it.
  static std::string Check(const LocalTime& t);
};

}  // namespace engine
