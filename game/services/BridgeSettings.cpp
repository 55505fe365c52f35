// The facade's settings over the settings store, and the copy of the remote configuration into
// them. Nothing is cached: a value the remote configuration wrote is seen by the next read.
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/RemoteConfigService.h"
#include "game/services/BridgeController.h"

using engine::Prefs;

namespace Orbelt::Bridge {

namespace {

// Only a stored 1 reads as true: 0, 2 or -1 gives false. The default goes through the same test,
// so true is passed as 1 and false as 0 when the key is absent.
bool GetBool(std::string_view key, bool def) { return Prefs::GetInt(key, def ? 1 : 0) == 1; }
void SetBool(std::string_view key, bool v) { Prefs::SetInt(key, v ? 1 : 0); }

// Local time as text, the fallback that LastLogin uses. The format yields 19 characters plus the
// terminator for a four-digit year, which fits the 32-byte buffer; a longer format needs the
// buffer checked again.
std::string NowText() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r fills the caller's struct, whereas localtime hands out a static one that other
  // calls overwrite.
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &local);
  return buf;
}

// Drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. The limits are tested first
// because casting a double outside the int range is undefined behaviour: 3000000000.0 returns
// 2147483647 instead of reaching the cast.
int TruncatedToInt(double v) {
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

using RemoteSetting = BridgeController::RemoteSetting;
using Reading = RemoteSetting::Reading;

// Seconds between two ads of a kind: 0 means no wait (they are shown on events, not every frame),
// a day is as rare as anyone would ask for. A native ad reloads on a timer, so its refresh needs a
// floor: below 10 s it would reload almost every frame, faster than ad networks allow.
constexpr double kDay = 86400;
constexpr double kMinNativeRefresh = 10;
// Levels or app starts to count before something happens.
constexpr double kMaxCount = 1000;

// The remote values, their settings, defaults and ranges; the getters below read through them.
constexpr RemoteSetting kInternetRequire{"internetRequire", "InternetRequire", Reading::Boolean, 1, 0, 1};
constexpr RemoteSetting kLevelCheckInternet{"levelCheckInternet", "LevelCheckInternet", Reading::Count, 2, 0, kMaxCount};
constexpr RemoteSetting kFirstTime{"firstTime", "OpenAdsOnAwake", Reading::Boolean, 1, 0, 1};
constexpr RemoteSetting kLevelAllowInter{"levelAllowInter", "LevelAllowInter", Reading::Count, 2, 0, kMaxCount};
constexpr RemoteSetting kTimeIntersitial{"timeIntersitial", "TimeIntersitial", Reading::WholeSeconds, 20, 0, kDay};
constexpr RemoteSetting kTotalLevelPlay{"totalLevelPlayToShowInter", "TotalLevelPlayToShowInter", Reading::Count, 2, 0,
                                        kMaxCount};
constexpr RemoteSetting kAllowInterIngame{"allowShowInterIngame", "CanShowInterIngame", Reading::Boolean, 0, 0, 1};
constexpr RemoteSetting kTimeInterIngame{"timeShowInterIngame", "TimeShowAdsIngame", Reading::WholeSeconds, 40, 0, kDay};
constexpr RemoteSetting kAllowAOA{"allowShowAOA", "CanShowAOA", Reading::Boolean, 1, 0, 1};
constexpr RemoteSetting kCountAOA{"countShowAOA", "aoa_show", Reading::Count, 1, 0, kMaxCount};
// The stored key ends in two blanks; "CanShowNativeAds" without them is another key.
constexpr RemoteSetting kAllowNative{"allowShowNative", "CanShowNativeAds  ", Reading::Boolean, 1, 0, 1};
constexpr RemoteSetting kRefreshNative{"timeRefreshNative", "TimeRefreshNative", Reading::WholeSeconds, 15,
                                       kMinNativeRefresh, kDay};
constexpr RemoteSetting kNativeOverlay{"timeNativeOverlay", "TimeNativeOverlay", Reading::WholeSeconds, 30, 0, kDay};
constexpr RemoteSetting kShowAdsPlay{"showAdsPlay", "ShowAdsPlay", Reading::Boolean, 0, 0, 1};

const std::vector<RemoteSetting> kRemoteSettings = {
    kInternetRequire, kLevelCheckInternet, kFirstTime,    kLevelAllowInter, kTimeIntersitial,
    kTotalLevelPlay,  kAllowInterIngame,   kTimeInterIngame, kAllowAOA,     kCountAOA,
    kAllowNative,     kRefreshNative,      kNativeOverlay,   kShowAdsPlay,
};

bool Flag(const RemoteSetting& s) { return GetBool(s.settingKey, s.defaultValue != 0); }

bool InRange(const RemoteSetting& s, double v) { return v >= s.min && v <= s.max; }  // false for NaN

// One line per remote key and run, whether the value came from the fetch or from the store.
void RefuseOnce(const RemoteSetting& s, std::string_view where, double value) {
  static std::set<std::string> logged;
  static const bool reset = (engine::RunStatics::Register([] { logged.clear(); }), true);
  (void)reset;
  if (!logged.insert(s.remoteKey).second) return;
  engine::Log::Warning("Remote value \"{}\" = {} ({}) is outside {} to {}; the default {} is used", s.remoteKey,
                       value, where, s.min, s.max, s.defaultValue);
}

double Stored(const RemoteSetting& s) {
  if (s.reading == Reading::Count) return Prefs::GetInt(s.settingKey, static_cast<int>(s.defaultValue));
  return Prefs::GetFloat(s.settingKey, static_cast<float>(s.defaultValue));
}

void Store(const RemoteSetting& s, double v) {
  if (s.reading == Reading::Boolean) Prefs::SetInt(s.settingKey, v != 0 ? 1 : 0);
  else if (s.reading == Reading::Count) Prefs::SetInt(s.settingKey, static_cast<int>(v));
  else Prefs::SetFloat(s.settingKey, static_cast<float>(v));
}

}  // namespace

const std::vector<RemoteSetting>& BridgeController::RemoteSettings() { return kRemoteSettings; }

double BridgeController::RemoteNumber(const RemoteSetting& s) {
  double v = Stored(s);
  if (InRange(s, v)) return v;
  RefuseOnce(s, "stored as \"" + std::string(s.settingKey) + "\"", v);
  return s.defaultValue;
}

bool BridgeController::CanShowAds() { return GetBool("CanShowAds", true); }
void BridgeController::SetCanShowAds(bool v) { SetBool("CanShowAds", v); }
bool BridgeController::OpenAdsOnAwake() { return Flag(kFirstTime); }
void BridgeController::SetOpenAdsOnAwake(bool v) { SetBool("OpenAdsOnAwake", v); }
float BridgeController::TimeIntersitial() { return static_cast<float>(RemoteNumber(kTimeIntersitial)); }
void BridgeController::SetTimeIntersitial(float v) { Prefs::SetFloat("TimeIntersitial", v); }
int BridgeController::LevelAllowInter() { return static_cast<int>(RemoteNumber(kLevelAllowInter)); }
void BridgeController::SetLevelAllowInter(int v) { Prefs::SetInt("LevelAllowInter", v); }
int BridgeController::TotalLevelPlayToShowInter() {
  return static_cast<int>(RemoteNumber(kTotalLevelPlay));
}
void BridgeController::SetTotalLevelPlayToShowInter(int v) { Prefs::SetInt("TotalLevelPlayToShowInter", v); }
bool BridgeController::CanShowInterIngame() { return Flag(kAllowInterIngame); }
void BridgeController::SetCanShowInterIngame(bool v) { SetBool("CanShowInterIngame", v); }
float BridgeController::TimeShowInterIngame() { return static_cast<float>(RemoteNumber(kTimeInterIngame)); }
void BridgeController::SetTimeShowInterIngame(float v) { Prefs::SetFloat("TimeShowAdsIngame", v); }
bool BridgeController::CanShowAOA() { return Flag(kAllowAOA); }
void BridgeController::SetCanShowAOA(bool v) { SetBool("CanShowAOA", v); }
int BridgeController::CountShowAOA() { return static_cast<int>(RemoteNumber(kCountAOA)); }
void BridgeController::SetCountShowAOA(int v) { Prefs::SetInt("aoa_show", v); }
// The stored key ends in two blanks; "CanShowMREC" without them is another key.
bool BridgeController::CanShowMREC() { return GetBool("CanShowMREC  ", true); }
void BridgeController::SetCanShowMREC(bool v) { SetBool("CanShowMREC  ", v); }
bool BridgeController::CanShowBannerCollapsible() { return GetBool("CanShowBannerCollapsible", true); }
void BridgeController::SetCanShowBannerCollapsible(bool v) { SetBool("CanShowBannerCollapsible", v); }
int BridgeController::LevelAllowBannerCollapse() { return Prefs::GetInt("LevelAllowBannerCollapse", 2); }
void BridgeController::SetLevelAllowBannerCollapse(int v) { Prefs::SetInt("LevelAllowBannerCollapse", v); }
float BridgeController::TimeBannerCollapse() { return Prefs::GetFloat("TimeBannerCollapse", 15); }
void BridgeController::SetTimeBannerCollapse(float v) { Prefs::SetFloat("TimeBannerCollapse", v); }
// Two trailing blanks here too.
bool BridgeController::CanShowNativeAds() { return Flag(kAllowNative); }
void BridgeController::SetCanShowNativeAds(bool v) { SetBool("CanShowNativeAds  ", v); }
float BridgeController::TimeRefreshNative() { return static_cast<float>(RemoteNumber(kRefreshNative)); }
void BridgeController::SetTimeRefreshNative(float v) { Prefs::SetFloat("TimeRefreshNative", v); }
float BridgeController::TimeNativeOverlay() { return static_cast<float>(RemoteNumber(kNativeOverlay)); }
void BridgeController::SetTimeNativeOverlay(float v) { Prefs::SetFloat("TimeNativeOverlay", v); }
bool BridgeController::IsFreeContinue() { return GetBool("IsFreeContinue", false); }
void BridgeController::SetIsFreeContinue(bool v) { SetBool("IsFreeContinue", v); }
int BridgeController::RewardedLevelPlayToday() { return Prefs::GetInt("RewardedLevelPlayToday", 0); }
void BridgeController::SetRewardedLevelPlayToday(int v) { Prefs::SetInt("RewardedLevelPlayToday", v); }
std::string BridgeController::LastLogin() { return Prefs::GetString("LastLogin", NowText()); }
void BridgeController::SetLastLogin(std::string_view v) { Prefs::SetString("LastLogin", v); }
bool BridgeController::InternetRequire() { return Flag(kInternetRequire); }
void BridgeController::SetInternetRequire(bool v) { SetBool("InternetRequire", v); }
int BridgeController::LevelCheckInternet() { return static_cast<int>(RemoteNumber(kLevelCheckInternet)); }
void BridgeController::SetLevelCheckInternet(int v) { Prefs::SetInt("LevelCheckInternet", v); }
bool BridgeController::IsNotification() { return GetBool("IsNotification", true); }
void BridgeController::SetIsNotification(bool v) { SetBool("IsNotification", v); }
bool BridgeController::IsShowAdsPlay() { return Flag(kShowAdsPlay); }
void BridgeController::SetIsShowAdsPlay(bool v) { SetBool("ShowAdsPlay", v); }
float BridgeController::CameraAspectGame() { return Prefs::GetFloat("CameraAspectGame", 0.56f); }
void BridgeController::SetCameraAspectGame(float v) { Prefs::SetFloat("CameraAspectGame", v); }
bool BridgeController::IsDeviceTest() { return GetBool("IsDeviceTest", true); }
void BridgeController::SetIsDeviceTest(bool v) { SetBool("IsDeviceTest", v); }
int BridgeController::currentLevel() { return Prefs::GetInt("currentLevel", 1); }
void BridgeController::SetCurrentLevel(int v) { Prefs::SetInt("currentLevel", v < 1 ? 1 : v); }

void BridgeController::GetData() {
  // Only keys the configuration defines are copied: the service's reading of an undefined key is
  // false / 0, which would switch off the first-run interstitial, remove the interval between
  // interstitials and put one on every level. An unreadable value (already logged) copies nothing.
  for (const RemoteSetting& s : kRemoteSettings) {
    engine::ConfigValue v = engine::RemoteConfigService::GetValue(s.remoteKey);
    if (!v.defined()) continue;
    std::optional<double> value;
    if (s.reading == Reading::Boolean) {
      if (auto b = v.AsBoolean()) value = *b ? 1 : 0;
    } else if (s.reading == Reading::Count) {
      if (auto d = v.AsDouble()) value = TruncatedToInt(*d);
    } else if (auto l = v.AsLong()) {
      value = static_cast<double>(*l);
    }
    if (!value) continue;
    if (s.reading != Reading::Boolean && !InRange(s, *value)) {
      RefuseOnce(s, "from the remote configuration", *value);
      value = s.defaultValue;
    }
    Store(s, *value);
  }
  engine::Log::Error("CanShowAdsIngame : {}       allowShowInterIngame", CanShowInterIngame() ? "True" : "False");
}

}  // namespace Orbelt::Bridge
