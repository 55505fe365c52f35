// The lunisolar calendar of a time zone (UTC+7 unless told otherwise) computed astronomically: a lunar
// month starts on the local day of a new moon, month 11 holds the winter solstice, and in a year of 13
// months the first month without a major solar term is the leap one.
#pragma once

namespace lunar {

struct LunarDate {
  int day = 0, month = 0, year = 0;
  bool leap = false;
  bool operator==(const LunarDate&) const = default;
};

// The Julian day number of a civil date: Gregorian from 15 October 1582, Julian before.
long JdFromDate(int day, int month, int year);
// The local day (a Julian day number) of the k-th new moon after the one of 1 January 1900.
long NewMoonDay(long k, double timeZone);
// Which of the twelve 30-degree sectors of the sun's longitude the local day falls in (0: from the
// March equinox; 9: from the winter solstice).
int SunLongitudeSector(long dayNumber, double timeZone);
// The first day of the lunar month 11 that holds the winter solstice of `year`.
long LunarMonth11(int year, double timeZone);

LunarDate Solar2Lunar(int day, int month, int year, double timeZone = 7.0);

}  // namespace lunar
