/*
 * Answers what the local time is, either from the system or from a fixed moment kept in a module
 * of the current engine. Now picks the source; SetFixed stores a checked moment together with the
 * engine's real time at that instant. Move and SetOffset read Now, shift the result and store it
 * through SetFixed. Parse and SetFixed share Check, so text and ready-made moments pass the same
 * range tests.
 */
#include "engine/device/Clock.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Calendar.h"

namespace engine {

namespace {

struct ClockState {
  bool fixed = false;
  bool advance = false;
  LocalTime at;
  // Engine real time when `at` was stored; an advancing clock adds what has passed since then.
  double setAtRealtime = 0;
};
ClockState& C() { return Engine::Current().Module<ClockState>(); }

using calendar::CivilFromDays;
using calendar::DaysFromCivil;
using calendar::DaysIn;

LocalTime AddSeconds(const LocalTime& t, long long seconds) {
  long long total = static_cast<long long>(DaysFromCivil(t.year, t.month, t.day)) * 86400 + t.hour * 3600 +
                    t.minute * 60 + t.second + seconds;
  // Integer division truncates toward zero, so a negative total is lowered first to round down,
  // which keeps rest in 0..86399. A total of -1 gives day -1 and rest 86399, that is 23:59:59 on
  // 1969-12-31.
  long long days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
  long long rest = total - days * 86400;
  // Starting from a copy carries the UTC offset over unchanged.
  LocalTime out = t;
  CivilFromDays(days, out.year, out.month, out.day);
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest % 3600 / 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

std::string FormatOffset(long minutes) {
  // The sign is written apart from the digits, so -210 becomes -03:30 with no minus on the
  // minutes.
  long a = std::labs(minutes);
  return fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', a / 60, a % 60);
}

// Digits at text[pos, pos + n) as a number; false unless they are all digits.
bool Digits(std::string_view text, size_t pos, size_t n, int& out) {
  if (pos + n > text.size()) return false;
  for (size_t i = pos; i < pos + n; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + pos, text.data() + pos + n, out);
  return true;
}

bool ParseOffset(std::string_view s, int& minutes) {
  int h = 0, m = 0;
  if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':' || !Digits(s, 1, 2, h) || !Digits(s, 4, 2, m))
    return false;
  if (h > 14 || m > 59) return false;
  // The sign covers the minutes too: "-03:30" gives -(180 + 30) = -210.
  minutes = (h * 60 + m) * (s[0] == '-' ? -1 : 1);
  return true;
}

LocalTime SystemNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = std::min(tm.tm_sec, 59);  // a leap second reads as :59
  t.utcOffset = FormatOffset(tm.tm_gmtoff / 60);
  return t;
}

}  // namespace

int LocalTime::utcOffsetMinutes() const {
  int m = 0;
  return ParseOffset(utcOffset, m) ? m : 0;
}

std::string LocalTime::ToString() const {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}", year, month, day, hour, minute, second, utcOffset);
}

std::string Clock::Check(const LocalTime& t) {
  if (t.year < 1 || t.year > 9999) return fmt::format("year {} is out of range", t.year);
  if (t.month < 1 || t.month > 12) return fmt::format("month {} is out of range", t.month);
  // The month has to be tested before this, because DaysIn uses it as an array index.
  if (t.day < 1 || t.day > DaysIn(t.year, t.month))
    return fmt::format("{:04}-{:02} has no day {}", t.year, t.month, t.day);
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
    return fmt::format("{:02}:{:02}:{:02} is no time of day", t.hour, t.minute, t.second);
  int m = 0;
  if (!ParseOffset(t.utcOffset, m)) return fmt::format("UTC offset '{}' is not like +07:00", t.utcOffset);
  return {};
}

bool Clock::Parse(std::string_view s, LocalTime& out) {
  LocalTime t;
  // Each field has a fixed column, and the length test comes first so that the indexing stays
  // inside the text.
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' || s[16] != ':')
    return false;
  if (!Digits(s, 0, 4, t.year) || !Digits(s, 5, 2, t.month) || !Digits(s, 8, 2, t.day) || !Digits(s, 11, 2, t.hour) ||
      !Digits(s, 14, 2, t.minute) || !Digits(s, 17, 2, t.second))
    return false;
  std::string_view offset = s.substr(19);
  if (offset.empty() || offset == "Z") t.utcOffset = "+00:00";
  else t.utcOffset = std::string(offset);
  // out is written only after this check, so a failed parse leaves the caller's value alone.
  if (!Check(t).empty()) return false;
  out = t;
  return true;
}

bool Clock::SetFixed(const LocalTime& t, bool advance) {
  std::string why = Check(t);
  if (!why.empty()) {
    Log::Error("Clock: cannot set {}: {}", t.ToString(), why);
    return false;
  }
  ClockState& c = C();
  c.fixed = true;
  c.advance = advance;
  c.at = t;
  c.setAtRealtime = Time::State().realtime;
  return true;
}

bool Clock::SetFixed(std::string_view text, bool advance) {
  LocalTime t;
  if (!Parse(text, t)) {
    Log::Error("Clock: '{}' is not a local time like 2024-05-01T10:30:00+07:00", text);
    return false;
  }
  return SetFixed(t, advance);
}

void Clock::Move(long long seconds) {
  ClockState& c = C();
  LocalTime now = Now();
  // System time runs by itself, so a clock fixed from it keeps running; one that was already fixed
  // keeps its own mode.
  bool advance = c.fixed ? c.advance : true;
  SetFixed(AddSeconds(now, seconds), advance);
}

bool Clock::SetOffset(std::string_view offset) {
  int minutes = 0;
  if (!ParseOffset(offset, minutes)) {
    Log::Error("Clock: UTC offset '{}' is not like +07:00", offset);
    return false;
  }
  ClockState& c = C();
  LocalTime now = Now();
  bool advance = c.fixed ? c.advance : true;
  // Shifts the reading by the difference of the offsets. Going from 10:30 at +07:00 to +05:30 adds
  // 330 - 420 = -90 minutes, which reads 09:00.
  LocalTime moved = AddSeconds(now, (minutes - now.utcOffsetMinutes()) * 60LL);
  moved.utcOffset = FormatOffset(minutes);
  return SetFixed(moved, advance);
}

void Clock::UseSystem() { C().fixed = false; }

bool Clock::isFixed() { return C().fixed; }

LocalTime Clock::Now() {
  ClockState& c = C();
  if (!c.fixed) return SystemNow();
  if (!c.advance) return c.at;
  double passed = Time::State().realtime - c.setAtRealtime;
  // Counting from the stored moment on each call keeps rounding from building up. The small term
  // stops a sum of frame times just short of a whole second, such as 2.9999999999, from reading as
  // 2.
  return AddSeconds(c.at, static_cast<long long>(std::floor(passed + 1e-9)));
}

}  // namespace engine
