#include "game/services/LunarCalendar.h"

#include <cmath>
#include <numbers>

namespace lunar {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180.0;
constexpr double kSynodicMonth = 29.530588853;
// The Julian day of the new moon of 1900-01-01, from which new moons are counted.
constexpr double kEpochNewMoon = 2415021.076998695;

long Floor(double v) { return static_cast<long>(std::floor(v)); }

// The moment (Julian day, UT) of the k-th mean new moon with its main periodic terms.
double NewMoon(long k) {
  const double T = static_cast<double>(k) / 1236.85;  // Julian centuries since 1900-01-01
  const double T2 = T * T, T3 = T2 * T;
  double jd = 2415020.75933 + 29.53058868 * static_cast<double>(k) + 0.0001178 * T2 - 0.000000155 * T3;
  jd += 0.00033 * std::sin((166.56 + 132.87 * T - 0.009173 * T2) * kRad);
  const double M = 359.2242 + 29.10535608 * k - 0.0000333 * T2 - 0.00000347 * T3;     // sun's mean anomaly
  const double Mpr = 306.0253 + 385.81691806 * k + 0.0107306 * T2 + 0.00001236 * T3;  // moon's mean anomaly
  const double F = 21.2964 + 390.67050646 * k - 0.0016528 * T2 - 0.00000239 * T3;     // moon's latitude argument
  double c1 = (0.1734 - 0.000393 * T) * std::sin(M * kRad) + 0.0021 * std::sin(2 * kRad * M);
  c1 = c1 - 0.4068 * std::sin(Mpr * kRad) + 0.0161 * std::sin(kRad * 2 * Mpr);
  c1 = c1 - 0.0004 * std::sin(kRad * 3 * Mpr);
  c1 = c1 + 0.0104 * std::sin(kRad * 2 * F) - 0.0051 * std::sin(kRad * (M + Mpr));
  c1 = c1 - 0.0074 * std::sin(kRad * (M - Mpr)) + 0.0004 * std::sin(kRad * (2 * F + M));
  c1 = c1 - 0.0004 * std::sin(kRad * (2 * F - M)) - 0.0006 * std::sin(kRad * (2 * F + Mpr));
  c1 = c1 + 0.0010 * std::sin(kRad * (2 * F - Mpr)) + 0.0005 * std::sin(kRad * (2 * Mpr + M));
  // Terrestrial time to universal time.
  const double deltaT = T < -11 ? 0.001 + 0.000839 * T + 0.0002261 * T2 - 0.00000845 * T3 - 0.000000081 * T * T3
                                : -0.000278 + 0.000265 * T + 0.000262 * T2;
  return jd + c1 - deltaT;
}

// The sun's apparent longitude in radians (0 to 2 pi) at a Julian day (UT).
double SunLongitude(double jdn) {
  const double T = (jdn - 2451545.0) / 36525;  // Julian centuries since 2000-01-01 12:00
  const double T2 = T * T;
  const double M = 357.52910 + 35999.05030 * T - 0.0001559 * T2 - 0.00000048 * T * T2;  // mean anomaly
  const double L0 = 280.46645 + 36000.76983 * T + 0.0003032 * T2;                       // mean longitude
  double DL = (1.914600 - 0.004817 * T - 0.000014 * T2) * std::sin(kRad * M);
  DL += (0.019993 - 0.000101 * T) * std::sin(kRad * 2 * M) + 0.000290 * std::sin(kRad * 3 * M);
  double L = (L0 + DL) * kRad;
  L -= kPi * 2 * std::floor(L / (kPi * 2));
  return L;
}

// How many months after month 11 (starting at a11) the leap month of a 13-month year comes: the first
// month in which the sun's sector does not change.
int LeapMonthOffset(long a11, double timeZone) {
  const long k = Floor((static_cast<double>(a11) - kEpochNewMoon) / kSynodicMonth + 0.5);
  int i = 1;
  int arc = SunLongitudeSector(NewMoonDay(k + i, timeZone), timeZone);
  int last = 0;
  do {
    last = arc;
    ++i;
    arc = SunLongitudeSector(NewMoonDay(k + i, timeZone), timeZone);
  } while (arc != last && i < 14);
  return i - 1;
}

}  // namespace

long JdFromDate(int day, int month, int year) {
  const long a = (14 - month) / 12;
  const long y = year + 4800 - a;
  const long m = month + 12 * a - 3;
  long jd = day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  if (jd < 2299161) jd = day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
  return jd;
}

long NewMoonDay(long k, double timeZone) { return Floor(NewMoon(k) + 0.5 + timeZone / 24); }

int SunLongitudeSector(long dayNumber, double timeZone) {
  return static_cast<int>(std::floor(SunLongitude(static_cast<double>(dayNumber) - 0.5 - timeZone / 24) / kPi * 6));
}

long LunarMonth11(int year, double timeZone) {
  const long off = JdFromDate(31, 12, year) - 2415021;
  const long k = Floor(static_cast<double>(off) / kSynodicMonth);
  long nm = NewMoonDay(k, timeZone);
  // The new moon before the end of December is month 11 unless the solstice has not come yet.
  if (SunLongitudeSector(nm, timeZone) >= 9) nm = NewMoonDay(k - 1, timeZone);
  return nm;
}

LunarDate Solar2Lunar(int day, int month, int year, double timeZone) {
  const long dayNumber = JdFromDate(day, month, year);
  const long k = Floor((static_cast<double>(dayNumber) - kEpochNewMoon) / kSynodicMonth);
  long monthStart = NewMoonDay(k + 1, timeZone);
  if (monthStart > dayNumber) monthStart = NewMoonDay(k, timeZone);
  long a11 = LunarMonth11(year, timeZone);
  long b11 = a11;
  LunarDate out;
  if (a11 >= monthStart) {
    out.year = year;
    a11 = LunarMonth11(year - 1, timeZone);
  } else {
    out.year = year + 1;
    b11 = LunarMonth11(year + 1, timeZone);
  }
  out.day = static_cast<int>(dayNumber - monthStart + 1);
  const int diff = static_cast<int>(Floor(static_cast<double>(monthStart - a11) / 29));
  out.month = diff + 11;
  if (b11 - a11 > 365) {
    const int leapDiff = LeapMonthOffset(a11, timeZone);
    if (diff >= leapDiff) {
      out.month = diff + 10;
      if (diff == leapDiff) out.leap = true;
    }
  }
  if (out.month > 12) out.month -= 12;
  if (out.month >= 11 && diff < 4) out.year -= 1;
  return out;
}

}  // namespace lunar
