// MyTime's countdowns and the other helpers nothing in the game calls.
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/device/Clock.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/services/MyTime.h"

using engine::DateTime;

// Starts from tomorrow, so a call on a Monday gives the Monday a week later, never today. From a
// Wednesday it begins at Thursday and takes four more steps.
DateTime MyTime::NextMonday(const DateTime& now) {
  DateTime day = now.Date().AddDays(1);
  while (day.DayOfWeek() != 1) day = day.AddDays(1);
  return day;
}

// With 100 seconds left, a plain tick gives 99; a tick after 30 seconds away gives 69.
double MyTime::CountDownStep(double remaining, bool resumed, float timePauseApp) {
  return remaining - 1 - (resumed ? static_cast<double>(timePauseApp) : 0.0);
}

std::string MyTime::CountDownText(const CountDown& view, const std::string& time) {
  if (!view.richText) return view.prefix + time;
  return fmt::format("{}<color={}>{}</color>", view.prefix, view.color, time);
}

// A day or more takes the "long" form, so 190800 seconds reads "2d,05:00:00"; 86399 still uses the
// plain form.
std::string MyTime::WeekCountDownTime(int64_t seconds) {
  return DisplayTime(seconds, seconds >= 86400 ? "long" : "");
}

// UTC is local time minus the device's offset: at +07:00 that takes off 420 minutes, or 25200
// seconds.
DateTime MyTime::CountDownNow(bool isUTC) const {
  DateTime now = GetCurrentTime(false);
  return isUTC ? now.AddSeconds(-60LL * engine::Clock::Now().utcOffsetMinutes()) : now;
}

// The clock is compared with the target just once; after that the ticks alone move the count. The
// lambda's references stay valid across the waits because view and format are by-value parameters
// kept in the coroutine.
engine::Routine MyTime::RunCountDown(CountDown view, DateTime target, std::function<std::string(int64_t)> format) {
  auto write = [&view, &format](double remaining) {
    std::string text = CountDownText(view, format(static_cast<int64_t>(remaining)));
    for (auto& label : view.labels)
      if (label) label->text = text;
  };
  for (auto& label : view.labels)
    if (label) label->gameObject().SetActive(true);
  double remaining = static_cast<double>(engine::SecondsBetween(CountDownNow(view.isUTC), target));
  write(remaining);
  for (;;) {
    co_await engine::Wait::Realtime(1);
    // Remembered before the wait below, which ends only once the flag is clear again;
    // CountDownStep still has to know that a pause happened.
    bool resumed = isPauseApp;
    if (resumed) co_await engine::Wait::Until([this] { return !isPauseApp; });
    remaining = CountDownStep(remaining, resumed, timePauseApp);
    // Runs before the end test and is clamped at 0. A count from 2 therefore raises 1, 0 and 0
    // again, the last just before onDone.
    if (view.onTick) view.onTick->Invoke(static_cast<int>(std::max(0.0, std::floor(remaining))));
    if (remaining < 0) {
      if (view.onDone) view.onDone();
      co_return;
    }
    write(remaining);
  }
}

engine::Routine MyTime::CountDownTime(CountDown view, DateTime target) {
  // Made before the wait: g++ 12 loses a reference of a temporary inside a co_await expression.
  engine::Routine run = RunCountDown(std::move(view), target, [](int64_t s) { return DisplayTime(s); });
  co_await run;
}

engine::Routine MyTime::CountDownTimeToNextDay(CountDown view) {
  for (;;) {
    // The target is worked out afresh each round, and view is copied because the next round needs
    // it again.
    engine::Routine run = RunCountDown(view, NextMidnight(CountDownNow(view.isUTC)), [](int64_t s) { return DisplayTime(s); });
    co_await run;
    engine::Log::Info("New Day!!");
    if (view.onTick) view.onTick->Invoke(0);
  }
}

engine::Routine MyTime::CountDownTimeToNextWeek(CountDown view) {
  for (;;) {
    engine::Routine run = RunCountDown(view, NextMonday(CountDownNow(view.isUTC)), &WeekCountDownTime);
    co_await run;
    engine::Log::Info("New Week!!");
    if (view.onTick) view.onTick->Invoke(0);
  }
}

int64_t MyTime::TimeClaimRewardsAfkToNow() const {
  std::string stored = engine::Prefs::GetString("TimeClaimRewardsAFK");
  auto then = DateTime::ParseExact(stored, format);
  // A text that does not match format exactly yields the smallest int64_t, which callers must test
  // for before doing arithmetic with it.
  if (!then) {
    engine::Log::Error("====Error: \"TimeClaimRewardsAFK\" holds \"{}\", which is no time", stored);
    return std::numeric_limits<int64_t>::min();
  }
  return engine::SecondsBetween(*then, GetCurrentTime(false));
}
