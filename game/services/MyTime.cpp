#include "game/services/MyTime.h"

#include <fmt/format.h>

#include <algorithm>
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

// A request gets at most `left` seconds, so a host that stalls cannot hold the start-up past its budget.
engine::net::HttpOptions WebTimeOptions(float left = 10) {
  engine::net::HttpOptions o;
  o.timeout = std::clamp(left, 0.1f, 10.0f);
  o.connectTimeout = std::min(5.0f, o.timeout);
  o.maxBytes = 1u << 20;
  return o;
}

DateTime DeviceNow() { return DateTime::FromLocal(engine::Clock::Now()); }

// A stored mark further ahead of the clock than this did not come from a clock set back for a while.
constexpr int64_t kMaxStoredAhead = 7 * 86400;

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

bool MyTime::IsBelievable(const DateTime& web, const DateTime& device) {
  int64_t apart = engine::SecondsBetween(device, web);
  return apart >= -kMaxWebClockSkew && apart <= kMaxWebClockSkew;
}

std::optional<DateTime> MyTime::ReadWebTime(const engine::net::WebRequest& request, std::string& why) {
  auto date = request.GetResponseHeader("date");
  if (!date) {
    why = request.succeeded() ? "no \"date\" header" : request.error();
    return std::nullopt;
  }
  std::optional<DateTime> t = ParseDateHeader(*date);
  if (!t) {
    why = request.succeeded() ? "no readable \"date\" header" : request.error();
    return std::nullopt;
  }
  DateTime device = DeviceNow();
  if (!IsBelievable(*t, device)) {
    // Logged once a run, however many hosts say so; `why` stays empty.
    if (!farTimeLogged_)
      engine::Log::Warning("MyTime: the web time from {} is not believed: its date \"{}\" is more than a day from the "
                           "device clock ({})",
                           request.url(), *date, device.Format(format));
    farTimeLogged_ = true;
    return std::nullopt;
  }
  return t;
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
  if (!Prefs::HasKey("timeZone")) Prefs::SetString("timeZone", CurrentUtcOffset());

  if (isAllowGetTimeOnline && !urls.empty()) {
    // The player waits on the loading screen meanwhile: past the budget the device clock serves.
    const float deadline = Realtime() + webTimeBudget;
    size_t i = 0;
    int tries = 0;
    engine::net::WebRequestPtr request;
    while (true) {
      float left = deadline - Realtime();
      if (left <= 0) {
        engine::Log::Warning("MyTime: no web time within {} s ({} tries); the device clock is used", webTimeBudget,
                             tries);
        break;
      }
      ++tries;
      request = engine::net::WebRequest::Get(urls[i], WebTimeOptions(left));
      // Named before the wait, holding no owner: g++ 12 destroys a capturing lambda temporary of a
      // co_await expression twice. `request` keeps the request alive meanwhile.
      engine::net::WebRequest* waiting = request.get();
      std::function<bool()> answeredOrLate = [waiting, deadline] { return waiting->isDone || Realtime() >= deadline; };
      co_await engine::Wait::Until(answeredOrLate);
      if (!request->isDone) {
        request->Abort();
        engine::Log::Warning("MyTime: no web time from {}: no answer within the start-up's {} s", urls[i],
                             webTimeBudget);
        continue;  // the budget is spent; the next turn says so
      }
      std::string why;
      if (std::optional<DateTime> t = ReadWebTime(*request, why)) {
        deltaTime = Realtime();
        timeOnline = t->AddSeconds(BuTruChechLechMuiGio() * 60LL);
        isCheckedTimeOnline = true;
        break;
      }
      if (!why.empty()) engine::Log::Warning("MyTime: no web time from {}: {}", urls[i], why);
      if (tries >= kMaxWebTimeTries) {
        engine::Log::Warning("MyTime: no web time after {} tries; the device clock is used", tries);
        break;
      }
      i = (i + 1) % urls.size();
      co_await engine::Wait::Realtime(std::min(kStartRetryWait, std::max(0.0f, deadline - Realtime())));
    }
  }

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

// A stored mark far ahead of the clock did not come from a clock set back for a while: an earlier
// run believed a time host whose date was years off. Kept, it would hold the day and week detection
// until that date, so it is repaired; one warning says which.
bool MyTime::StoredFarAhead(const char* key, const DateTime& stored, const DateTime& now) const {
  if (engine::SecondsBetween(now, stored) <= kMaxStoredAhead) return false;
  engine::Log::Warning("MyTime: \"{}\" holds {}, far ahead of the clock ({}); it is repaired", key,
                       stored.Format(format), now.Format(format));
  return true;
}

void MyTime::DecideLogins() {
  const DateTime now = GetCurrentTime(false);
  // A stored day that does not read as a time counts as none: replacing it by "now" would stop
  // new-day detection for good. So does one far ahead.
  bool dayKnown = false;
  if (Prefs::HasKey("FirstLoginDay")) {
    std::string stored = Prefs::GetString("FirstLoginDay");
    if (auto old = DateTime::ParseExact(stored, format)) {
      if (!StoredFarAhead("FirstLoginDay", *old, now)) {
        dayKnown = true;
        if (CheckNewDay(*old)) isFirstLoginNewDay = true;
      }
    } else {
      engine::Log::Warning("MyTime: \"FirstLoginDay\" holds \"{}\", which is no time; this start counts as a new day",
                           stored);
    }
  }
  if (!dayKnown) isFirstLoginNewDay = true;
  if (isFirstLoginNewDay) Prefs::SetString("FirstLoginDay", GetCurrentTimeStr(false));

  // A week mark far ahead counts as none: the mark starts again at today's midnight.
  bool h = Prefs::HasKey("FirstLoginWeek");
  if (h) {
    auto mark = DateTime::ParseExact(Prefs::GetString("FirstLoginWeek"), format);
    if (mark && StoredFarAhead("FirstLoginWeek", *mark, now)) h = false;
  }
  if (!h || CheckNewWeek(GetTime(Prefs::GetString("FirstLoginWeek")))) {
    isFirstLoginNewWeek = true;
    Prefs::SetString("FirstLoginWeek", GetCurrentTimeStr(!h));
  }

  if (!isFirstLoginNewDay) return;
  BridgeController* facade = BridgeController::instance.get();
  if (Prefs::GetInt("retention", -1) == -1) {
    Prefs::SetInt("retention", 0);
    if (facade) facade->SetPropertyRetendDay("0");
    Prefs::SetString("FirstLoginGameDay", GetCurrentTimeStr(false));
    return;
  }
  DateTime first = GetTime(Prefs::GetString("FirstLoginGameDay"));
  if (StoredFarAhead("FirstLoginGameDay", first, now)) {
    // The real first day is lost; the count reached so far is not: the first day goes back that many days.
    first = now.AddDays(-std::max(0, Prefs::GetInt("retention", 0)));
    Prefs::SetString("FirstLoginGameDay", first.Format(format));
  }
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
    std::string why;
    if (std::optional<DateTime> t = ReadWebTime(*request, why)) {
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
    auto fetched = std::make_shared<std::optional<DateTime>>();
    // Made before the wait: g++ 12 loses a reference of a lambda temporary inside a co_await expression.
    engine::Routine fetch = GetTimeOnline(kResumeRetryWait, [fetched](std::optional<DateTime> t) { *fetched = t; });
    co_await fetch;
    if (*fetched) {
      float wait = std::max(0.0f, t0 + kResumeSettle - Realtime());
      if (wait > 0) co_await engine::Wait::Realtime(wait);
      deltaTime = Realtime();
      timeOnline = **fetched;
      timePauseApp = Realtime() - pauseBegan_;
      isPauseApp = false;
      co_return;
    }
  }
  DateTime device = DeviceNow();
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
