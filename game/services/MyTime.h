// The service layer's clock: one anchor time (the device clock, or the "date" header of a web host
// moved into the zone of the first start) plus the real time passed since. Once the app-services
// check has passed it decides the first login of the day and of the week and the retention day,
// then creates the connectivity monitor. It re-syncs when the app returns from the background.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/device/DateTime.h"
#include "game/services/LunarCalendar.h"
#include "game/services/MyIntEvent.h"

namespace engine {
class Text;
template <typename T>
class TypeBuilder;
namespace net {
class WebRequest;
}
}  // namespace engine

class MyTime : public engine::Component {
 public:
  using DateTime = engine::DateTime;
  // Web-time tries in a row before the device clock is used (start) or the anchor is kept (resume).
  static constexpr int kMaxWebTimeTries = 5;
  // Real seconds between two start-up tries.
  static constexpr float kStartRetryWait = 0.5f;
  // A web time further than this from the device clock is not believed (a host whose clock is
  // broken, or that answers 1970 or 9999); the device clock, right to the day, is what is at hand.
  static constexpr int64_t kMaxWebClockSkew = 86400;

  static engine::Ref<MyTime> instance;

  bool isAllowGetTimeOnline = false;  // scene-set: take the anchor from the web
  DateTime timeOnline;                // the anchor
  float deltaTime = 0;                // real time since start when the anchor was taken
  bool isCheckedTimeOnline = false;
  bool isDoneStart = false;
  bool isFirstLoginNewDay = false;
  bool isFirstLoginNewWeek = false;
  std::string format = "dd/MM/yyyy HH:mm:ss";
  std::vector<std::string> urls;  // "https://" + host, from the service configuration
  bool isPauseApp = false;
  float timePauseApp = 0;
  bool isFirst = false;
  // Real seconds the start-up gives the web time, all tries together; the loading screen waits
  // for it, so past it the device clock is used.
  float webTimeBudget = 4;

  static void Reflect(engine::TypeBuilder<MyTime>& t);
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  DateTime GetCurrentTime(bool isResetTime) const;
  std::string GetCurrentTimeStr(bool isResetTime) const;
  std::string GetStrTime(const DateTime& time, std::string_view fmt = {}) const;
  // Exact parse; on failure a warning and the current time.
  DateTime GetTime(std::string_view text, std::string_view fmt = {}) const;
  bool CheckNewDay(const DateTime& timeOld) const;
  bool CheckNewWeek(const DateTime& timeOld) const;
  // Minutes to add to a web time read in the device's current zone to bring it into the first start's zone.
  int BuTruChechLechMuiGio();
  // The host name of entry index (wrapping, negative too) for the connectivity monitor's look-ups.
  std::string GetHostNameOrAddress(int index) const;
  // Fetches the web time (retrying every waitAgain real seconds, at most kMaxWebTimeTries tries);
  // onDone gets the time, or nothing when every try failed.
  engine::Routine GetTimeOnline(float waitAgain, std::function<void(std::optional<DateTime>)> onDone);

  // Helpers nothing in the game calls. A span shown as hh:mm:ss; with isAutoNextFormat a day or more
  // as "2d 5h" and, with isMinFormatMS, under an hour as mm:ss; fmt "mm:ss" or "long" ("2d,05:00:00").
  static std::string DisplayTime(int64_t seconds, std::string_view fmt = {}, bool isAutoNextFormat = false,
                                 bool isMinFormatMS = false);
  static std::string hhh_mm_ss(double seconds);
  std::string AsTimeAgo(const DateTime& time) const;
  bool CheckFinishTime(const DateTime& time, double totalSecToFinish) const;

  // Now minus the stored "TimeClaimRewardsAFK" time in seconds; the smallest span when it does not read.
  int64_t TimeClaimRewardsAfkToNow() const;
  static lunar::LunarDate Solar2Lunar(int day, int month, int year) { return lunar::Solar2Lunar(day, month, year, 7.0); }

  // Countdowns nothing in the game calls. Each shows its labels, counts the seconds to `target` down once a
  // real second (a return from the background subtracts the time away), raises onTick with the whole
  // seconds left and writes prefix + colour tag + the time left into the labels; below zero onDone runs.
  struct CountDown {
    std::vector<engine::Ref<engine::Text>> labels;  // a label and its mirrored clone are two entries
    std::string prefix, color = "#FFFFFF";
    bool richText = true;  // false: the plain text, without the colour tag
    bool isUTC = false;    // count from the UTC reading of now
    std::shared_ptr<MyIntEvent> onTick;
    std::function<void()> onDone;
  };
  engine::Routine CountDownTime(CountDown view, DateTime target);
  // Count to the next midnight / the next Monday at midnight; at zero they log "New Day!!" / "New Week!!",
  // raise onTick with 0 and start over. The week form shows days while a day or more is left.
  engine::Routine CountDownTimeToNextDay(CountDown view);
  engine::Routine CountDownTimeToNextWeek(CountDown view);
  static DateTime NextMidnight(const DateTime& now) { return now.Date().AddDays(1); }
  static DateTime NextMonday(const DateTime& now);
  // One tick: a second less, and after a return from the background the time away too.
  static double CountDownStep(double remaining, bool resumed, float timePauseApp);
  static std::string CountDownText(const CountDown& view, const std::string& time);
  static std::string WeekCountDownTime(int64_t seconds);

  // The device's UTC offset as six characters, "+07:00".
  static std::string CurrentUtcOffset();
  // A "date" header moved into the device's local time; nothing when it is not an HTTP date.
  static std::optional<DateTime> ParseDateHeader(std::string_view header);
  // Whether a web time (in local time) lies within kMaxWebClockSkew of the device's clock.
  static bool IsBelievable(const DateTime& web, const DateTime& device);

 private:
  engine::Routine StartUp();
  DateTime CountDownNow(bool isUTC) const;
  engine::Routine RunCountDown(CountDown view, DateTime target, std::function<std::string(int64_t)> format);
  engine::Routine WaitResetIsPauseApp();
  void DecideLogins();
  bool StoredFarAhead(const char* key, const DateTime& stored, const DateTime& now) const;
  // The answer's date in local time; nothing when there is none or it is not believed (`why` says
  // what to log; empty when it was logged already).
  std::optional<DateTime> ReadWebTime(const engine::net::WebRequest& request, std::string& why);
  bool farTimeLogged_ = false;  // a disbelieved web time is logged once a run
  float pauseBegan_ = 0;
  engine::RoutineHandle resume_;
};
