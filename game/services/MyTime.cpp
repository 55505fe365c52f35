/*
 * Keeps a game clock that does not follow changes to the device clock while the game runs: a known
 * time, timeOnline, plus the seconds of the engine's running counter since deltaTime. Awake
 * anchors it to the device clock, StartUp tries to replace that with the Date header of a web
 * host, and a resume tries again. Once the facade's services are checked, DecideLogins compares
 * this clock with the stored dates to find a new day or week and to count retention days.
 * timeOnline and deltaTime form a pair and must be set together.
 */
#include "game/services/MyTime.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/device/Clock.h"
#include "engine/net/HttpDate.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/Prefs.h"
#include "game/services/BridgeController.h"
#include "game/services/ConnectInternetManager.h"
#include "game/services/ServiceConfig.h"

using engine::DateTime;
using engine::Prefs;
using Orbelt::Bridge::BridgeController;

engine::Ref<MyTime> MyTime::instance;
static const bool kResetInstance = (engine::RunStatics::Register([] { MyTime::instance.Reset(); }), true);

namespace {

// Pauses in seconds: between tries at start, between tries after a resume, and the settling time
// before a resume counts as finished.
constexpr float kStartRetryWait = 3.28f;
constexpr float kResumeRetryWait = 0.5f;
constexpr float kResumeSettle = 1.5f;

float Realtime() { return engine::Time::realtimeSinceStartup(); }

// Reads an offset of the form "+07:00" into signed minutes: that one gives 420, "-03:30" gives
// -210. Text of another shape counts as 0.
int OffsetMinutes(std::string_view s) {
  if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') return 0;
  int h = std::atoi(std::string(s.substr(1, 2)).c_str());
  int m = std::atoi(std::string(s.substr(4, 2)).c_str());
  return (h * 60 + m) * (s[0] == '-' ? -1 : 1);
}

// Limits on time and size keep a slow or talkative host from holding up the move to the next; 1u
// << 20 is 1 MiB.
engine::net::HttpOptions WebTimeOptions() {
  engine::net::HttpOptions o;
  o.connectTimeout = 5;
  o.timeout = 10;
  o.maxBytes = 1u << 20;
  return o;
}

}  // namespace

void MyTime::Reflect(engine::TypeBuilder<MyTime>& t) { t.Field("isAllowGetTimeOnline", &MyTime::isAllowGetTimeOnline); }

std::string MyTime::CurrentUtcOffset() { return engine::Clock::Now().utcOffset; }

// The header carries GMT, so the result is expressed in the device's current offset. A header that
// cannot be read gives nullopt, which callers treat as a failed try.
std::optional<DateTime> MyTime::ParseDateHeader(std::string_view header) {
  auto unix = engine::net::ParseHttpDate(header);
  if (!unix) return std::nullopt;
  return DateTime::FromUnix(*unix, engine::Clock::Now().utcOffsetMinutes());
}

void MyTime::Awake() {
  // The first instance survives scene changes; a later duplicate removes itself before touching
  // the clock.
  if (instance && instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
  // Sets the anchor pair from the device, so GetCurrentTime has a usable answer before any host
  // has replied.
  deltaTime = Realtime();
  timeOnline = DateTime::FromLocal(engine::Clock::Now());
  urls.clear();
  for (const std::string& h : ServiceConfig::timeHosts())
    urls.push_back(h.starts_with("http://") || h.starts_with("https://") ? h : "https://" + h);
}

void MyTime::Start() {
  // A duplicate marked for destruction in Awake could still get this call; it must not start a
  // second clock.
  if (instance.get() != this) return;
  StartCoroutine(StartUp());
}

engine::Routine MyTime::StartUp() {
  // The offset of the first start is saved and later web times are shifted to it, so the game's
  // day keeps turning in that zone.
  if (!Prefs::HasKey("timeZone")) Prefs::SetString("timeZone", CurrentUtcOffset());

  if (isAllowGetTimeOnline && !urls.empty()) {
    size_t i = 0;
    engine::net::WebRequestPtr request;
    for (int tries = 1;; ++tries) {
      request = engine::net::WebRequest::Get(urls[i], WebTimeOptions());
      co_await request;
      std::optional<DateTime> t;
      // Success is judged by a readable date header alone, so an error page that carries one still
      // serves.
      if (auto date = request->GetResponseHeader("date")) t = ParseDateHeader(*date);
      if (t) {
        // Both halves of the anchor are set with no wait between them; a gap would make the clock
        // run late by its length.
        deltaTime = Realtime();
        timeOnline = t->AddSeconds(BuTruChechLechMuiGio() * 60LL);
        isCheckedTimeOnline = true;
        break;
      }
      engine::Log::Warning("MyTime: no web time from {}: {}", urls[i],
                           request->succeeded() ? "no readable \"date\" header" : request->error());
      if (tries >= kMaxWebTimeTries) {
        engine::Log::Warning("MyTime: no web time after {} tries; the device clock is used", tries);
        break;
      }
      // Moves through the hosts in turn and back to the first, until the limit on tries is
      // reached.
      i = (i + 1) % urls.size();
      co_await engine::Wait::Seconds(kStartRetryWait);
    }
  }

  // DecideLogins reports retention through the facade, so it must wait for it. This wait has no
  // time limit, and isDoneStart stays false as long as it lasts.
  co_await engine::Wait::Until([] {
    BridgeController* facade = BridgeController::instance.get();
    return facade && facade->isCheckAppServices;
  });
  DecideLogins();
  isDoneStart = true;
  if (!Quorvyn::ConnectInternetManager::instance) {
    engine::GameObject* o = engine::Engine::Current().CreateGameObject("Connect Internet Manager");
    o->AddComponent<Quorvyn::ConnectInternetManager>();
  }
}

void MyTime::DecideLogins() {
  // A stored day that does not read as a time counts as none: replacing it by "now" would stop
  // new-day detection for good.
  bool dayKnown = false;
  if (Prefs::HasKey("FirstLoginDay")) {
    std::string stored = Prefs::GetString("FirstLoginDay");
    if (auto old = DateTime::ParseExact(stored, format)) {
      dayKnown = true;
      // A stored day later than the present one does not count as new, so setting the clock back
      // gains nothing.
      if (CheckNewDay(*old)) isFirstLoginNewDay = true;
    } else {
      engine::Log::Warning("MyTime: \"FirstLoginDay\" holds \"{}\", which is no time; this start counts as a new day",
                           stored);
    }
  }
  if (!dayKnown) isFirstLoginNewDay = true;
  if (isFirstLoginNewDay) Prefs::SetString("FirstLoginDay", GetCurrentTimeStr(false));

  bool h = Prefs::HasKey("FirstLoginWeek");
  // A first start counts as a new week and stores midnight of the day, as GetCurrentTimeStr(true)
  // cuts off the time; later weeks store the full time.
  if (!h || CheckNewWeek(GetTime(Prefs::GetString("FirstLoginWeek")))) {
    isFirstLoginNewWeek = true;
    Prefs::SetString("FirstLoginWeek", GetCurrentTimeStr(!h));
  }

  // Retention is worked out once per new day; further starts on the same day leave it alone.
  if (!isFirstLoginNewDay) return;
  BridgeController* facade = BridgeController::instance.get();
  // -1 stands for "never counted": the first time stores day 0 and the date that later counts
  // start from.
  if (Prefs::GetInt("retention", -1) == -1) {
    Prefs::SetInt("retention", 0);
    if (facade) facade->SetPropertyRetendDay("0");
    Prefs::SetString("FirstLoginGameDay", GetCurrentTimeStr(false));
    return;
  }
  DateTime first = GetTime(Prefs::GetString("FirstLoginGameDay"));
  // Part of a day is rounded up: 30 hours after the first login is 1.25 days, n is cut to 1 and
  // raised to 2, while exactly 24 hours stays 1.
  double d = static_cast<double>(engine::SecondsBetween(first, GetCurrentTime(false))) / 86400.0;
  int n = static_cast<int>(d);
  if (d > n) n += 1;
  // A clock set before the first day would store -1, which means "never counted".
  if (n < 0) n = 0;
  Prefs::SetInt("retention", n);
  if (facade) facade->SetPropertyRetendDay(std::to_string(n));
}

DateTime MyTime::GetCurrentTime(bool isResetTime) const {
  // Whole seconds since the anchor. The small addition keeps a difference such as 11.9999999, left
  // by floating-point rounding, from losing a second.
  double passed = std::floor(static_cast<double>(Realtime()) - deltaTime + 1e-6);
  DateTime now = timeOnline.AddSeconds(static_cast<int64_t>(passed));
  // With isResetTime the time of day is dropped, leaving the date at midnight.
  return isResetTime ? now.Date() : now;
}

std::string MyTime::GetCurrentTimeStr(bool isResetTime) const { return GetCurrentTime(isResetTime).Format(format); }

std::string MyTime::GetStrTime(const DateTime& time, std::string_view fmt) const {
  return time.Format(fmt.empty() ? std::string_view(format) : fmt);
}

// Text that does not fit the format yields the current time, so a caller cannot tell failure from
// the result. DecideLogins parses the stored day itself for that reason.
DateTime MyTime::GetTime(std::string_view text, std::string_view fmt) const {
  if (auto t = DateTime::ParseExact(text, fmt.empty() ? std::string_view(format) : fmt)) return *t;
  engine::Log::Warning("Không thể Parse string time({}) nên sẽ return currentTime!", text);
  return GetCurrentTime(false);
}

bool MyTime::CheckNewDay(const DateTime& timeOld) const {
  DateTime now = GetCurrentTime(false);
  // Compares calendar dates, not elapsed hours: 23:59 to 00:01 is a new day. The year is compared
  // first, so 31 December to 1 January counts although the month number falls.
  bool newDay = now.year() > timeOld.year() || (now.year() == timeOld.year() && now.month() > timeOld.month()) ||
                (now.year() == timeOld.year() && now.month() == timeOld.month() && now.day() > timeOld.day());
  if (newDay) engine::Log::Info("New Day!!");
  return newDay;
}

bool MyTime::CheckNewWeek(const DateTime& timeOld) const {
  // Looks for the first Monday after the old date. Starting one day on makes a stored Monday lead
  // to the next Monday, not to itself; a Wednesday at 00:00 leads to the Monday five days later at
  // 00:00.
  DateTime monday = timeOld.AddDays(1);
  while (monday.DayOfWeek() != 1) monday = monday.AddDays(1);
  bool newWeek = monday <= GetCurrentTime(false);
  if (newWeek) engine::Log::Info("New Week!!");
  return newWeek;
}

// Minutes to add to a time in the device's present offset to get the saved one. Saved "+07:00" and
// present "+09:00" give 420 - 540 = -120, so 12:00 becomes 10:00.
int MyTime::BuTruChechLechMuiGio() {
  std::string c = CurrentUtcOffset();
  if (!Prefs::HasKey("timeZone")) {
    Prefs::SetString("timeZone", c);
    return 0;
  }
  std::string s = Prefs::GetString("timeZone");
  if (s == c) return 0;
  return OffsetMinutes(s) - OffsetMinutes(c);
}

std::string MyTime::GetHostNameOrAddress(int index) const {
  if (urls.empty()) return {};
  int n = static_cast<int>(urls.size());
  // The double remainder brings any index into range, negative ones too: with 3 hosts, -1 gives
  // (-1 + 3) % 3 = 2.
  std::string_view url = urls[static_cast<size_t>(((index % n) + n) % n)];
  // The host alone: the look-up needs no scheme, port or path.
  std::string host = engine::net::HostOf(url);
  return host.empty() ? std::string(url) : host;
}

// Tries the hosts as StartUp does but leaves the clock alone: the result goes to onDone, and the
// caller sets the anchor. Each way to the end calls onDone once, with nullopt when there are no
// hosts or the tries run out.
engine::Routine MyTime::GetTimeOnline(float waitAgain, std::function<void(std::optional<DateTime>)> onDone) {
  if (urls.empty()) {
    if (onDone) onDone(std::nullopt);
    co_return;
  }
  size_t i = 0;
  engine::net::WebRequestPtr request;
  for (int tries = 1;; ++tries) {
    request = engine::net::WebRequest::Get(urls[i], WebTimeOptions());
    co_await request;
    std::optional<DateTime> t;
    if (auto date = request->GetResponseHeader("date")) t = ParseDateHeader(*date);
    if (t) {
      if (onDone) onDone(t->AddSeconds(BuTruChechLechMuiGio() * 60LL));
      co_return;
    }
    if (tries >= kMaxWebTimeTries) break;
    i = (i + 1) % urls.size();
    co_await engine::Wait::Realtime(waitAgain);
  }
  if (onDone) onDone(std::nullopt);
}

void MyTime::OnApplicationPause(bool paused) {
  if (instance.get() != this) return;
  // On the phone the first notice is the one every start sends; only a resume can be that.
  if (!isFirst) {
    isFirst = true;
    // A first notice that reports a pause is genuine and goes on to be handled.
    if (!paused) return;
  }
  if (paused) {
    pauseBegan_ = Realtime();
    // Holds the start of the pause while the app is away; WaitResetIsPauseApp replaces it with a
    // length in seconds.
    timePauseApp = pauseBegan_;
    return;
  }
  // A quick second resume stops the earlier routine, so two of them cannot both move the anchor or
  // clear isPauseApp.
  if (resume_) StopCoroutine(resume_);
  isPauseApp = true;
  resume_ = StartCoroutine(WaitResetIsPauseApp());
}

engine::Routine MyTime::WaitResetIsPauseApp() {
  if (isAllowGetTimeOnline) {
    float t0 = Realtime();
    // Shared with the callback, so the place for the result does not depend on this routine's own
    // frame.
    auto fetched = std::make_shared<std::optional<DateTime>>();
    // Made before the wait: g++ 12 loses a reference of a lambda temporary inside a co_await expression.
    engine::Routine fetch = GetTimeOnline(kResumeRetryWait, [fetched](std::optional<DateTime> t) { *fetched = t; });
    co_await fetch;
    if (*fetched) {
      // Counts the fetch as part of the settling time: started at 100.0 and answered at 100.4, it
      // waits 1.1 seconds more; answered at 102.0, it does not wait.
      float wait = std::max(0.0f, t0 + kResumeSettle - Realtime());
      if (wait > 0) co_await engine::Wait::Realtime(wait);
      deltaTime = Realtime();
      timeOnline = **fetched;
      timePauseApp = Realtime() - pauseBegan_;
      isPauseApp = false;
      co_return;
    }
  }
  // Without a web time the old anchor stays in use. The device clock is just compared with it, and
  // a gap of more than 60 seconds in either direction is logged.
  DateTime device = DateTime::FromLocal(engine::Clock::Now());
  if (std::llabs(engine::SecondsBetween(device, GetCurrentTime(false))) > 60)
    engine::Log::Error("Phát hiện hack time bằng cách chỉnh setting!");
  co_await engine::Wait::Realtime(kResumeSettle);
  isPauseApp = false;
  timePauseApp = Realtime() - pauseBegan_;
}

// ---------------------------------------------------------------- helpers nothing in the game calls

std::string MyTime::DisplayTime(int64_t seconds, std::string_view fmt, bool isAutoNextFormat, bool isMinFormatMS) {
  // Values below 1 show as zero. For 90061 seconds the parts are 1 day, 1 hour, 1 minute and 1
  // second, which hms writes as "25:01:01", folding days into hours.
  if (seconds < 1) seconds = 0;
  int64_t days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 3600 / 60, secs = seconds % 60;
  auto hms = [&] { return fmt::format("{:02}:{:02}:{:02}", hours + days * 24, minutes, secs); };
  // The automatic form takes precedence over fmt: 90061 gives "1d 1h". The minutes form is used
  // just below one hour, and when isMinFormatMS asks for it.
  if (isAutoNextFormat) {
    if (days >= 1) return fmt::format("{}d {}h", days, hours);
    if (isMinFormatMS && hours + days * 24 == 0) return fmt::format("{:02}:{:02}", minutes, secs);
    return hms();
  }
  if (fmt.empty()) return hms();
  // Hours and days are folded into minutes: 90061 gives "1501:01". An fmt matching neither name
  // falls back to hms.
  if (fmt == "mm:ss") return fmt::format("{:02}:{:02}", minutes + (hours + days * 24) * 60, secs);
  if (fmt == "long") return fmt::format("{}d,{:02}:{:02}:{:02}", days, hours, minutes, secs);
  return hms();
}

std::string MyTime::hhh_mm_ss(double seconds) {
  // Rounds to the nearest second before splitting, so 3599.6 becomes 3600 and shows as "1:00:00",
  // not as 60 seconds.
  int64_t total = static_cast<int64_t>(std::llround(seconds));
  if (total < 0) total = 0;
  int64_t h = total / 3600, m = total % 3600 / 60, s = total % 60;
  if (h > 0) return fmt::format("{}:{:02}:{:02}", h, m, s);
  return fmt::format("{:02}:{:02}", m, s);
}

std::string MyTime::AsTimeAgo(const DateTime& time) const {
  int64_t span = engine::SecondsBetween(time, GetCurrentTime(false));
  // A time in the future reads as "0 sec ago". Otherwise the two largest units are shown and the
  // rest is cut: 3725 seconds gives "1 h 2 min ago".
  if (span < 0) span = 0;
  if (span < 60) return fmt::format("{} sec ago", span);
  if (span < 3600) return fmt::format("{} min {} sec ago", span / 60, span % 60);
  if (span < 86400) return fmt::format("{} h {} min ago", span / 3600, span % 3600 / 60);
  return fmt::format("{} d {} h ago", span / 86400, span % 86400 / 3600);
}

// Reaching the exact number of seconds counts as finished.
bool MyTime::CheckFinishTime(const DateTime& time, double totalSecToFinish) const {
  return static_cast<double>(engine::SecondsBetween(time, GetCurrentTime(false))) >= totalSecToFinish;
}
