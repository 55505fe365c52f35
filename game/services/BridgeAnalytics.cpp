// The facade's analytics pass-through and its level and currency events.
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BridgeController.h"

using engine::Prefs;

namespace Orbelt::Bridge {

namespace {
// At least four digits, zero-padded after the sign: 7 -> "0007", -7 -> "-0007".
std::string FourDigits(int level) {
  // Widened first because the absolute value of the smallest int does not fit in an int.
  long long v = level;
  // The sign is written separately since a width of four would count it and turn -7 into "-007".
  // Longer numbers are not cut: 12345 stays "12345".
  return fmt::format("{}{:04}", v < 0 ? "-" : "", std::llabs(v));
}
}  // namespace

// The pass-through methods share one pattern: with no analytics reference the call is dropped, and
// MissingReference logs that once however many events follow.
void BridgeController::LogEvent(std::string_view eventName) {
  if (analytics) analytics->LogGameEvent(eventName);
  else MissingReference("analytics");
}

void BridgeController::LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue) {
  if (analytics) analytics->LogGameEvent(eventName, paramName, paramValue);
  else MissingReference("analytics");
}

void BridgeController::LogEvent(std::string_view eventName, const EventParameters& parameters) {
  if (analytics) analytics->LogGameEvent(eventName, parameters);
  else MissingReference("analytics");
}

// The placement stays optional on the way through, because the wrapper treats an absent one
// differently from an empty one.
void BridgeController::LogAdsEvent(AdsEvent eventType, const std::optional<std::string>& placement,
                                   std::string_view errorMsg) {
  if (analytics) analytics->LogAdsEvent(eventType, placement, errorMsg);
  else MissingReference("analytics");
}

void BridgeController::SetUserProperty(std::string_view name, std::string_view value) {
  if (analytics) analytics->SetUserProperty(name, value);
  else MissingReference("analytics");
}

void BridgeController::SetPropertyRetendDay(std::string_view value) { SetUserProperty("retent_type", value); }
void BridgeController::SetPropertyDayPlayed(std::string_view value) { SetUserProperty("days_playing", value); }
void BridgeController::SetPropertyLevel(std::string_view value) { SetUserProperty("level_reach", value); }
// Unlike its neighbours it takes no value; the version is read from the running application.
void BridgeController::SetPropertyAppVersion() { SetUserProperty("app_version", engine::Application::version()); }
void BridgeController::SetPropertyCoinSpend(std::string_view value) { SetUserProperty("total_spend", value); }
void BridgeController::SetPropertyCoinEarn(std::string_view value) { SetUserProperty("total_earn", value); }

// Sends "start_level" on every start and then one of two events chosen by a stored flag. For level
// 7 the first start sends "level_start_0007" and sets "playlevel_7" to 1; each later start finds
// the flag and sends "level_retry_0007".
void BridgeController::LogLevelStartWithParameter(int level) {
  LogEvent("start_level", EventParameters{{"level", level}});
  std::string key = fmt::format("playlevel_{}", level);
  if (Prefs::GetInt(key, 0) == 0) {
    // The flag is stored whether or not the analytics gate lets the event through, so a first
    // start counts as used even if nothing was sent.
    Prefs::SetInt(key, 1);
    LogEvent("level_start_" + FourDigits(level));
  } else {
    LogEvent("level_retry_" + FourDigits(level));
  }
}

// Every win sends "win_level", but only the first win of a level adds "level_complete_0007" (for
// level 7). A repeated win has no counterpart to the retry event.
void BridgeController::LogLevelCompleteWithParameter(int level) {
  LogEvent("win_level", EventParameters{{"level", level}});
  std::string key = fmt::format("winlevel_{}", level);
  if (Prefs::GetInt(key, 0) == 0) {
    Prefs::SetInt(key, 1);
    LogEvent("level_complete_" + FourDigits(level));
  }
}

// Keeps no flag, so each failure is reported alike.
void BridgeController::LogLevelFailWithParameter(int level) { LogEvent("lose_level", EventParameters{{"level", level}}); }

// The texts are copied into std::string because the parameter variant cannot be built from a
// string_view. The amount stays an int here and is widened to 64 bits by the wrapper.
void BridgeController::LogSpendCurrency(std::string_view typeCurrency, int amountSpend, std::string_view itemName) {
  LogEvent("spend_virtual_currency", EventParameters{{"virtual_currency_name", std::string(typeCurrency)},
                                                     {"value", amountSpend},
                                                     {"item_name", std::string(itemName)}});
}

void BridgeController::LogEarnCurrency(std::string_view typeCurrency, int amountEarn, std::string_view source) {
  LogEvent("earn_virtual_currency", EventParameters{{"virtual_currency_name", std::string(typeCurrency)},
                                                    {"value", amountEarn},
                                                    {"source", std::string(source)}});
}

// The form for a named game puts the name into both the event and the parameter. With "bus" and
// level 7 it sends "start_level_bus" with "level_bus" = 7, then "level_start_bus_0007" the first
// time and "level_retry_bus_0007" after that.
void BridgeController::LogLevelStartWithParameter(std::string_view gamename, int level) {
  LogEvent(fmt::format("start_level_{}", gamename), EventParameters{{fmt::format("level_{}", gamename), level}});
  std::string key = fmt::format("playlevel_{}{}", gamename, level);
  if (Prefs::GetInt(key, 0) == 0) {
    Prefs::SetInt(key, 1);
    LogEvent(fmt::format("level_start_{}_{}", gamename, FourDigits(level)));
  } else {
    LogEvent(fmt::format("level_retry_{}_{}", gamename, FourDigits(level)));
  }
}

// Its flag is separate from the one for unnamed levels: "bus" and level 7 use "winlevel_bus_7", so
// winning plain level 7 does not use up this game's first completion.
void BridgeController::LogLevelCompleteWithParameter(std::string_view gamename, int level) {
  LogEvent(fmt::format("win_level_{}", gamename), EventParameters{{fmt::format("level_{}", gamename), level}});
  std::string key = fmt::format("winlevel_{}_{}", gamename, level);
  if (Prefs::GetInt(key, 0) == 0) {
    Prefs::SetInt(key, 1);
    LogEvent(fmt::format("level_complete_{}_{}", gamename, FourDigits(level)));
  }
}

// The event is named "level_fail_" plus the game here, while the form without a game name sends
// "lose_level"; reports that combine both need the two names.
void BridgeController::LogLevelFailWithParameter(std::string_view gamename, int level) {
  LogEvent(fmt::format("level_fail_{}", gamename), EventParameters{{fmt::format("level_{}", gamename), level}});
}

}  // namespace Orbelt::Bridge
