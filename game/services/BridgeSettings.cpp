// The facade's settings over the settings store, and the copy of the remote configuration into
// them. Nothing is cached: a value the remote configuration wrote is seen by the next read.
#include <chrono>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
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

}  // namespace

bool BridgeController::CanShowAds() { return GetBool("CanShowAds", true); }
void BridgeController::SetCanShowAds(bool v) { SetBool("CanShowAds", v); }
// GetData fills this setting from the remote key "firstTime", so the remote and stored names
// differ.
bool BridgeController::OpenAdsOnAwake() { return GetBool("OpenAdsOnAwake", true); }
void BridgeController::SetOpenAdsOnAwake(bool v) { SetBool("OpenAdsOnAwake", v); }
float BridgeController::TimeIntersitial() { return Prefs::GetFloat("TimeIntersitial", 20); }
void BridgeController::SetTimeIntersitial(float v) { Prefs::SetFloat("TimeIntersitial", v); }
int BridgeController::LevelAllowInter() { return Prefs::GetInt("LevelAllowInter", 2); }
void BridgeController::SetLevelAllowInter(int v) { Prefs::SetInt("LevelAllowInter", v); }
int BridgeController::TotalLevelPlayToShowInter() { return Prefs::GetInt("TotalLevelPlayToShowInter", 2); }
void BridgeController::SetTotalLevelPlayToShowInter(int v) { Prefs::SetInt("TotalLevelPlayToShowInter", v); }
bool BridgeController::CanShowInterIngame() { return GetBool("CanShowInterIngame", false); }
void BridgeController::SetCanShowInterIngame(bool v) { SetBool("CanShowInterIngame", v); }
// The stored key is "TimeShowAdsIngame", not the method's name. Getter and setter must keep the
// same spelling, and renaming the key would drop values already saved on devices back to the
// default of 40.
float BridgeController::TimeShowInterIngame() { return Prefs::GetFloat("TimeShowAdsIngame", 40); }
void BridgeController::SetTimeShowInterIngame(float v) { Prefs::SetFloat("TimeShowAdsIngame", v); }
bool BridgeController::CanShowAOA() { return GetBool("CanShowAOA", true); }
void BridgeController::SetCanShowAOA(bool v) { SetBool("CanShowAOA", v); }
// Stored as "aoa_show", while the remote key is "countShowAOA"; GetData joins the two.
int BridgeController::CountShowAOA() { return Prefs::GetInt("aoa_show", 1); }
void BridgeController::SetCountShowAOA(int v) { Prefs::SetInt("aoa_show", v); }
// The stored key ends in two blanks; "CanShowMREC" without them is another key.
bool BridgeController::CanShowMREC() { return GetBool("CanShowMREC  ", true); }
// The blanks must match the getter's key exactly, otherwise the write lands on an entry that
// CanShowMREC does not read.
void BridgeController::SetCanShowMREC(bool v) { SetBool("CanShowMREC  ", v); }
bool BridgeController::CanShowBannerCollapsible() { return GetBool("CanShowBannerCollapsible", true); }
void BridgeController::SetCanShowBannerCollapsible(bool v) { SetBool("CanShowBannerCollapsible", v); }
int BridgeController::LevelAllowBannerCollapse() { return Prefs::GetInt("LevelAllowBannerCollapse", 2); }
void BridgeController::SetLevelAllowBannerCollapse(int v) { Prefs::SetInt("LevelAllowBannerCollapse", v); }
float BridgeController::TimeBannerCollapse() { return Prefs::GetFloat("TimeBannerCollapse", 15); }
void BridgeController::SetTimeBannerCollapse(float v) { Prefs::SetFloat("TimeBannerCollapse", v); }
// Two trailing blanks here too.
bool BridgeController::CanShowNativeAds() { return GetBool("CanShowNativeAds  ", true); }
void BridgeController::SetCanShowNativeAds(bool v) { SetBool("CanShowNativeAds  ", v); }
float BridgeController::TimeRefreshNative() { return Prefs::GetFloat("TimeRefreshNative", 15); }
void BridgeController::SetTimeRefreshNative(float v) { Prefs::SetFloat("TimeRefreshNative", v); }
float BridgeController::TimeNativeOverlay() { return Prefs::GetFloat("TimeNativeOverlay", 30); }
void BridgeController::SetTimeNativeOverlay(float v) { Prefs::SetFloat("TimeNativeOverlay", v); }
bool BridgeController::IsFreeContinue() { return GetBool("IsFreeContinue", false); }
void BridgeController::SetIsFreeContinue(bool v) { SetBool("IsFreeContinue", v); }
int BridgeController::RewardedLevelPlayToday() { return Prefs::GetInt("RewardedLevelPlayToday", 0); }
void BridgeController::SetRewardedLevelPlayToday(int v) { Prefs::SetInt("RewardedLevelPlayToday", v); }
// With nothing stored this returns the present moment, worked out anew on each call, so two reads
// before the first SetLastLogin can differ. NowText also runs when a value is stored, because the
// argument is evaluated before the lookup.
std::string BridgeController::LastLogin() { return Prefs::GetString("LastLogin", NowText()); }
void BridgeController::SetLastLogin(std::string_view v) { Prefs::SetString("LastLogin", v); }
bool BridgeController::InternetRequire() { return GetBool("InternetRequire", true); }
void BridgeController::SetInternetRequire(bool v) { SetBool("InternetRequire", v); }
int BridgeController::LevelCheckInternet() { return Prefs::GetInt("LevelCheckInternet", 2); }
void BridgeController::SetLevelCheckInternet(int v) { Prefs::SetInt("LevelCheckInternet", v); }
bool BridgeController::IsNotification() { return GetBool("IsNotification", true); }
void BridgeController::SetIsNotification(bool v) { SetBool("IsNotification", v); }
// The stored key is "ShowAdsPlay", without the "Is" of the method name.
bool BridgeController::IsShowAdsPlay() { return GetBool("ShowAdsPlay", false); }
void BridgeController::SetIsShowAdsPlay(bool v) { SetBool("ShowAdsPlay", v); }
float BridgeController::CameraAspectGame() { return Prefs::GetFloat("CameraAspectGame", 0.56f); }
void BridgeController::SetCameraAspectGame(float v) { Prefs::SetFloat("CameraAspectGame", v); }
bool BridgeController::IsDeviceTest() { return GetBool("IsDeviceTest", true); }
void BridgeController::SetIsDeviceTest(bool v) { SetBool("IsDeviceTest", v); }
int BridgeController::currentLevel() { return Prefs::GetInt("currentLevel", 1); }
// Levels start at 1: a write of 0 or -3 is stored as 1, while 7 stays 7. The limit sits in the
// setter only, so the getter returns whatever the store holds.
void BridgeController::SetCurrentLevel(int v) { Prefs::SetInt("currentLevel", v < 1 ? 1 : v); }

namespace {
using engine::ConfigValue;
// The three readings of a remote value; an unreadable value (already logged) copies nothing.
template <void (*Set)(bool)>
void CopyBoolean(const ConfigValue& v) {
  // The optional is tested for presence, not for its value: a readable false still reaches the
  // setter and switches the setting off.
  if (auto b = v.AsBoolean()) Set(*b);
}
// The setter is a template argument, so each instantiation is a plain function that fits the
// table's pointer type without a capture. Reading as a double accepts a fractional number: 2.7 is
// stored as 2, and a huge value is clamped by TruncatedToInt.
template <void (*Set)(int)>
void CopyTruncated(const ConfigValue& v) {
  if (auto d = v.AsDouble()) Set(TruncatedToInt(*d));
}
// Read as a whole number and then widened, because the time setters take a float: 20 is stored as
// 20.0f. A float holds whole numbers exactly up to 16777216, far above a sensible interval in
// seconds.
template <void (*Set)(float)>
void CopyWholeSeconds(const ConfigValue& v) {
  if (auto l = v.AsLong()) Set(static_cast<float>(*l));
}
}  // namespace

// Overwrites local settings with the remote ones, so a value set earlier on the device is lost
// when the configuration defines its key. Settings without a row below, such as CanShowMREC and
// the collapsible banner ones, are untouched.
void BridgeController::GetData() {
  using B = BridgeController;
  // Pairs a remote key with the function that reads and stores it. A new remote setting needs one
  // row, with the reading chosen to match its setter's parameter type.
  struct Copy {
    const char* remoteKey;
    void (*apply)(const ConfigValue&);
  };
  // Each row writes a different setting, so the order of rows does not affect the result.
  static const Copy kCopies[] = {
      {"internetRequire", CopyBoolean<&B::SetInternetRequire>},
      {"levelCheckInternet", CopyTruncated<&B::SetLevelCheckInternet>},
      {"firstTime", CopyBoolean<&B::SetOpenAdsOnAwake>},
      {"levelAllowInter", CopyTruncated<&B::SetLevelAllowInter>},
      {"timeIntersitial", CopyWholeSeconds<&B::SetTimeIntersitial>},
      {"totalLevelPlayToShowInter", CopyTruncated<&B::SetTotalLevelPlayToShowInter>},
      {"allowShowInterIngame", CopyBoolean<&B::SetCanShowInterIngame>},
      {"timeShowInterIngame", CopyWholeSeconds<&B::SetTimeShowInterIngame>},
      {"allowShowAOA", CopyBoolean<&B::SetCanShowAOA>},
      {"countShowAOA", CopyTruncated<&B::SetCountShowAOA>},
      {"allowShowNative", CopyBoolean<&B::SetCanShowNativeAds>},
      {"timeRefreshNative", CopyWholeSeconds<&B::SetTimeRefreshNative>},
      {"timeNativeOverlay", CopyWholeSeconds<&B::SetTimeNativeOverlay>},
      {"showAdsPlay", CopyBoolean<&B::SetIsShowAdsPlay>},
  };
  // Only keys the configuration defines are copied: the service's reading of an undefined key is
  // false / 0, which would switch off the first-run interstitial, remove the interval between
  // interstitials and put one on every level.
  for (const Copy& c : kCopies) {
    // Two filters apply: an undefined key is skipped here, and a defined but unreadable value is
    // skipped inside the copy function. In both cases the stored value, or the getter's default,
    // stays in force.
    ConfigValue v = engine::RemoteConfigService::GetValue(c.remoteKey);
    if (v.defined()) c.apply(v);
  }
  // Reads back through the getter, so the log shows what is now stored, even if the remote key was
  // skipped.
  engine::Log::Error("CanShowAdsIngame : {}       allowShowInterIngame", CanShowInterIngame() ? "True" : "False");
}

}  // namespace Orbelt::Bridge
