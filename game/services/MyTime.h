// The service layer's clock: one anchor time (the device clock, or the "date" header of a web host
// moved into the zone of the first start) plus the real time passed since. Once the app-services
// check has passed it decides the first login of the day and of the week and the retention day,
// then creates the connectivity monitor. It re-syncs when the app returns from the background.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/device/DateTime.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class MyTime : public engine::Component {
 public:
  using DateTime = engine::DateTime;
  // Web-time tries in a row before the device clock is used (start) or the anchor is kept (resume).
  static constexpr int kMaxWebTimeTries = 5;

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

  // The device's UTC offset as six characters, "+07:00".
  static std::string CurrentUtcOffset();
  // A "date" header moved into the device's local time; nothing when it is not an HTTP date.
  static std::optional<DateTime> ParseDateHeader(std::string_view header);

 private:
  engine::Routine StartUp();
  engine::Routine WaitResetIsPauseApp();
  void DecideLogins();
  float pauseBegan_ = 0;
  engine::RoutineHandle resume_;
};
