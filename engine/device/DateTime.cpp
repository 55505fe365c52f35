/*
 * Converts between a count of seconds since 0001-01-01 and calendar fields, text and Unix time.
 * The count is the only state, so the date accessors work their field out on each call, taking
 * kUnixEpochDays off the day number before CivilFromDays. FromCivil checks ranges, and FromLocal
 * and ParseExact build their results through it. Format and ParseExact both walk the pattern one
 * run of equal letters at a time.
 */
#include "engine/device/DateTime.h"

#include <fmt/format.h>

#include "engine/device/Calendar.h"

namespace engine {

namespace {

constexpr int64_t kDay = 86400;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 719162;

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

using calendar::CivilFromDays;
using calendar::DaysFromCivil;
using calendar::DaysIn;

// Rounds down for a positive b, where plain division would round toward zero. FloorDiv(-1, 86400)
// is -1, so the second before 0001-01-01 falls on the day before it.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Length of a run of the same pattern letter at i.
size_t Run(std::string_view p, size_t i) {
  size_t n = 1;
  while (i + n < p.size() && p[i + n] == p[i]) ++n;
  return n;
}

// Takes as many digits as it can, up to maxDigits. pos and out change only on success.
bool ReadNumber(std::string_view t, size_t& pos, size_t minDigits, size_t maxDigits, int& out) {
  size_t n = 0;
  int v = 0;
  while (n < maxDigits && pos + n < t.size() && t[pos + n] >= '0' && t[pos + n] <= '9') {
    v = v * 10 + (t[pos + n] - '0');
    ++n;
  }
  if (n < minDigits) return false;
  pos += n;
  out = v;
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  int64_t days = DaysFromCivil(year, month, day) + kUnixEpochDays;
  return DateTime(days * kDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::FromLocal(const LocalTime& t) {
  auto d = FromCivil(t.year, t.month, t.day, t.hour, t.minute, t.second);
  // Fields that form no real moment give the default value, 0001-01-01 00:00:00, with no error.
  return d ? *d : DateTime();
}

DateTime DateTime::FromUnix(int64_t unixSeconds, int offsetMinutes) {
  // East of UTC the local reading is ahead, so the offset is added: Unix second 0 at 420 minutes
  // reads 07:00 on 1970-01-01. ToUnix with the same offset undoes this.
  return DateTime(unixSeconds + offsetMinutes * 60 + kUnixEpochDays * kDay);
}

int64_t DateTime::ToUnix(int offsetMinutes) const { return s_ - kUnixEpochDays * kDay - offsetMinutes * 60; }

// Because the day is rounded down, the result lies in 0..86399 for negative counts too.
int64_t DateTime::SecondOfDay() const { return s_ - FloorDiv(s_, kDay) * kDay; }

int DateTime::year() const {
  int y, m, d;
  CivilFromDays(FloorDiv(s_, kDay) - kUnixEpochDays, y, m, d);
  return y;
}
int DateTime::month() const {
  int y, m, d;
  CivilFromDays(FloorDiv(s_, kDay) - kUnixEpochDays, y, m, d);
  return m;
}
int DateTime::day() const {
  int y, m, d;
  CivilFromDays(FloorDiv(s_, kDay) - kUnixEpochDays, y, m, d);
  return d;
}

int DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  int64_t days = FloorDiv(s_, kDay);
  // Day 0 gives 1, Monday. Adding 7 lifts the negative remainder of earlier days: day -3 gives -2,
  // then 5, Friday.
  return static_cast<int>(((days + 1) % 7 + 7) % 7);
}

std::string DateTime::Format(std::string_view p) const {
  std::string out;
  int y = year(), mo = month(), d = day();
  for (size_t i = 0; i < p.size();) {
    char c = p[i];
    size_t n = Run(p, i);
    switch (c) {
      case 'd':
        out += n >= 2 ? fmt::format("{:02}", d) : std::to_string(d);
        break;
      case 'M':
        if (n >= 4) out += kMonths[mo - 1];
        else if (n == 3) out += std::string(kMonths[mo - 1]).substr(0, 3);
        else out += n == 2 ? fmt::format("{:02}", mo) : std::to_string(mo);
        break;
      case 'y':
        out += n >= 4 ? fmt::format("{:04}", y) : fmt::format("{:02}", y % 100);
        break;
      case 'H':
        out += n >= 2 ? fmt::format("{:02}", hour()) : std::to_string(hour());
        break;
      case 'h': {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int h12 = hour() % 12 == 0 ? 12 : hour() % 12;
        out += n >= 2 ? fmt::format("{:02}", h12) : std::to_string(h12);
        break;
      }
      case 'm':
        out += n >= 2 ? fmt::format("{:02}", minute()) : std::to_string(minute());
        break;
      case 's':
        out += n >= 2 ? fmt::format("{:02}", second()) : std::to_string(second());
        break;
      case 't':
        out += hour() < 12 ? (n >= 2 ? "AM" : "A") : (n >= 2 ? "PM" : "P");
        break;
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view t, std::string_view p) {
  // Fields the pattern does not name keep these values, so "HH:mm" yields a time on 0001-01-01.
  int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0;
  size_t pos = 0;
  for (size_t i = 0; i < p.size();) {
    char c = p[i];
    size_t n = Run(p, i);
    bool ok = true;
    switch (c) {
      // A single letter accepts one or two digits, a doubled one needs exactly two. With "d", the
      // text "15" is therefore read whole.
      case 'd': ok = ReadNumber(t, pos, n >= 2 ? 2 : 1, 2, d); break;
      case 'y': ok = ReadNumber(t, pos, n >= 4 ? 4 : 2, n >= 4 ? 4 : 2, y); break;
      case 'H': ok = ReadNumber(t, pos, n >= 2 ? 2 : 1, 2, h); break;
      case 'm': ok = ReadNumber(t, pos, n >= 2 ? 2 : 1, 2, mi); break;
      case 's': ok = ReadNumber(t, pos, n >= 2 ? 2 : 1, 2, s); break;
      case 'M':
        if (n >= 3) {
          // Starting at false lets the loop stop at the first name that fits. Names must match in
          // case, and pos never passes the end of the text, so substr does not throw.
          ok = false;
          for (int k = 0; k < 12 && !ok; ++k) {
            std::string name = n >= 4 ? kMonths[k] : std::string(kMonths[k]).substr(0, 3);
            if (t.substr(pos, name.size()) == name) {
              mo = k + 1;
              pos += name.size();
              ok = true;
            }
          }
        } else {
          ok = ReadNumber(t, pos, n, 2, mo);
        }
        break;
      default:
        // A literal run must match the text character by character, and the text running out
        // counts as a mismatch.
        for (size_t k = 0; k < n && ok; ++k) ok = pos < t.size() && t[pos++] == c;
        break;
    }
    if (!ok) return std::nullopt;
    i += n;
  }
  if (pos != t.size()) return std::nullopt;
  // A two-digit year is taken in this century: 24 becomes 2024.
  if (p.find("yy") != std::string_view::npos && p.find("yyyy") == std::string_view::npos) y += 2000;
  // Only digit counts were tested so far; ranges are tested here, so 31 April ends as nullopt.
  return FromCivil(y, mo, d, h, mi, s);
}

}  // namespace engine
