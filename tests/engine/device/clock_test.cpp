// The local clock: fixed, fixed and moving with the engine's real time, or the system's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "TestEngine.h"
#include "engine/device/Clock.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Pins the local clock to known moments and compares what it reports, as fields or as ISO-style
// text. Clock is used through static calls, so each test first builds a TestEngine, which also
// drives the time that a moving clock follows. A moment that cannot be set is refused with an
// error and leaves the clock's state alone. The tests of the system clock compare against the C
// library, and the last one changes the process's time zone and puts it back.
LocalTime At(int y, int mo, int d, int h, int mi, int s, const char* off) { return {y, mo, d, h, mi, s, off}; }

TEST(Clock, FixedStandsStill) {
  TestEngine t;
  EXPECT_FALSE(Clock::isFixed());
  ASSERT_TRUE(Clock::SetFixed(At(2024, 5, 1, 10, 30, 0, "+07:00")));
  EXPECT_TRUE(Clock::isFixed());
  // Without the second argument a set moment does not move, however long the engine runs.
  t.Seconds(5);
  LocalTime n = Clock::Now();
  EXPECT_EQ(n, At(2024, 5, 1, 10, 30, 0, "+07:00"));
  // Seven hours east of UTC is 7 * 60 = 420 minutes.
  EXPECT_EQ(n.utcOffsetMinutes(), 420);
  EXPECT_EQ(n.ToString(), "2024-05-01T10:30:00+07:00");
}

struct AdvanceCase {
  const char* start;
  float seconds;
  const char* expected;
};

class ClockAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(ClockAdvance, MovesOnWithRealTimeAcrossDaysMonthsAndYears) {
  const AdvanceCase& c = GetParam();
  TestEngine t;
  t.Seconds(1);  // the moment counts from when it was set, not from the engine's start
  ASSERT_TRUE(Clock::SetFixed(c.start, true));
  // The whole span arrives as a single tick, so two hours must carry over correctly in one step.
  t.engine.Tick(c.seconds);
  EXPECT_EQ(Clock::Now().ToString(), c.expected);
}

// Half a second does not show, since the text has whole seconds. 23:59:30 plus 45 seconds runs
// into the new year, and two hours from 23:00 on 28 February reach the 29th in 2024 but 1 March in
// 2023. A trailing Z, or no offset at all, is written back as +00:00.
INSTANTIATE_TEST_SUITE_P(Clock, ClockAdvance,
                         ::testing::Values(AdvanceCase{"2024-05-01T10:30:00+07:00", 0.5f, "2024-05-01T10:30:00+07:00"},
                                           AdvanceCase{"2024-05-01T10:30:00+07:00", 90, "2024-05-01T10:31:30+07:00"},
                                           AdvanceCase{"2023-12-31T23:59:30-03:30", 45, "2024-01-01T00:00:15-03:30"},
                                           AdvanceCase{"2024-02-28T23:00:00Z", 7200, "2024-02-29T01:00:00+00:00"},
                                           AdvanceCase{"2023-02-28 23:00:00", 7200, "2023-03-01T01:00:00+00:00"}));

TEST(Clock, TimeScaleDoesNotSlowTheMovingClock) {
  TestEngine t;
  // Scaled time stands still at 0, so the three seconds seen below can only come from real time.
  Time::SetTimeScale(0);
  Clock::SetFixed("2024-05-01T10:30:00+07:00", true);
  t.Seconds(3);
  EXPECT_EQ(Clock::Now().second, 3);
}

struct BadCase {
  const char* text;
};

class ClockRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(ClockRefuses, ABadMomentIsOneErrorAndKeepsTheClock) {
  TestEngine t;
  // A good moment is set first, so that the checks below can tell a kept clock from a reset one.
  Clock::SetFixed("2020-01-01T00:00:00+01:00");
  EXPECT_FALSE(Clock::SetFixed(GetParam().text));
  EXPECT_EQ(Log::Count("Clock:"), 1u);
  EXPECT_EQ(Clock::Now().ToString(), "2020-01-01T00:00:00+01:00");
}

// Among these are a leap day in a common year, month 13, hour 24, minute 60, an offset without its
// colon, one of fifteen hours, a one-digit month and text after a complete moment.
INSTANTIATE_TEST_SUITE_P(Clock, ClockRefuses,
                         ::testing::Values(BadCase{""}, BadCase{"yesterday"}, BadCase{"2023-02-29T00:00:00Z"},
                                           BadCase{"2024-13-01T00:00:00Z"}, BadCase{"2024-01-01T24:00:00Z"},
                                           BadCase{"2024-01-01T10:60:00Z"}, BadCase{"2024-01-01T10:00:00+0700"},
                                           BadCase{"2024-01-01T10:00:00+15:00"}, BadCase{"2024-1-01T10:00:00Z"},
                                           BadCase{"2024-01-01T10:00:00 junk"}));

TEST(Clock, BadFieldsAreRefusedToo) {
  TestEngine t;
  // April has 30 days, so the day is refused even though 31 is valid in other months.
  EXPECT_FALSE(Clock::SetFixed(At(2024, 4, 31, 0, 0, 0, "+00:00")));
  EXPECT_FALSE(Clock::SetFixed(At(2024, 4, 1, 0, 0, 0, "7")));
  EXPECT_EQ(Log::Count("Clock: cannot set"), 2u);
  EXPECT_FALSE(Clock::isFixed());
  EXPECT_EQ(Clock::Check(At(2024, 2, 29, 23, 59, 59, "-12:00")), "");
}

TEST(Clock, SystemTimeMatchesTheMachineAndFixingEndsWithTheEngine) {
  {
    TestEngine t;
    Clock::SetFixed("2001-01-01T00:00:00Z");
    Clock::UseSystem();
    EXPECT_FALSE(Clock::isFixed());
    // Fixed again just before the engine goes, so the next engine shows whether the setting
    // outlives it.
    Clock::SetFixed("2001-01-01T00:00:00Z");
  }
  TestEngine t;
  EXPECT_FALSE(Clock::isFixed());
  // Only the year and month are compared with this reading, so a second passing before
  // Clock::Now() makes no difference within a month.
  std::time_t before = std::time(nullptr);
  LocalTime n = Clock::Now();
  std::tm tm{};
  localtime_r(&before, &tm);
  EXPECT_EQ(n.year, tm.tm_year + 1900);
  EXPECT_EQ(n.month, tm.tm_mon + 1);
  EXPECT_EQ(Clock::Check(n), "");
  // tm_gmtoff counts seconds east of UTC, so dividing by 60 gives minutes: 25200 becomes 420.
  long off = tm.tm_gmtoff / 60;
  EXPECT_EQ(n.utcOffsetMinutes(), off);
}

TEST(Clock, SystemOffsetIsWrittenLikePlusHoursColonMinutes) {
  const char* old = std::getenv("TZ");
  // Copied at once, because the pointer from getenv may not stay valid after setenv.
  std::string saved = old ? old : "";
  struct Zone {
    const char* tz;
    const char* offset;
  };
  // POSIX zone strings give what must be added to local time to reach UTC, so the sign is
  // reversed: -7 means +07:00.
  for (Zone z : {Zone{"UTC0", "+00:00"}, Zone{"<+07>-7", "+07:00"}, Zone{"<-0330>3:30", "-03:30"}}) {
    setenv("TZ", z.tz, 1);
    tzset();
    TestEngine t;
    EXPECT_EQ(Clock::Now().utcOffset, z.offset) << z.tz;
  }
  // A variable that was unset is removed again, not left empty, and tzset makes the C library read
  // the restored zone.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace engine
