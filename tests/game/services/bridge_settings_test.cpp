// The facade's settings over the settings store and the copy of the remote configuration.
#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>

#include "ServicesFixture.h"
#include "engine/services/RemoteConfigService.h"

namespace services_test {
namespace {

using engine::Prefs;
using engine::RemoteConfigService;
using B = Orbelt::Bridge::BridgeController;

class Settings : public ServicesTest {};

// Ties a stored key to its accessors and its default. The accessors are static, so plain function
// pointers are enough and no facade object is needed.
struct BoolSetting {
  const char* key;
  bool (*get)();
  void (*set)(bool);
  bool def;
};
struct IntSetting {
  const char* key;
  int (*get)();
  void (*set)(int);
  int def;
};
struct FloatSetting {
  const char* key;
  float (*get)();
  void (*set)(float);
  float def;
};

// The keys are spelled as stored, and two of them end in two blanks. They can differ from the
// accessor, as ShowAdsPlay does from IsShowAdsPlay. Changing a key would make values already saved
// on a device unreachable.
const BoolSetting kBools[] = {
    {"CanShowAds", B::CanShowAds, B::SetCanShowAds, true},
    {"OpenAdsOnAwake", B::OpenAdsOnAwake, B::SetOpenAdsOnAwake, true},
    {"CanShowInterIngame", B::CanShowInterIngame, B::SetCanShowInterIngame, false},
    {"CanShowAOA", B::CanShowAOA, B::SetCanShowAOA, true},
    {"CanShowMREC  ", B::CanShowMREC, B::SetCanShowMREC, true},
    {"CanShowBannerCollapsible", B::CanShowBannerCollapsible, B::SetCanShowBannerCollapsible, true},
    {"CanShowNativeAds  ", B::CanShowNativeAds, B::SetCanShowNativeAds, true},
    {"IsFreeContinue", B::IsFreeContinue, B::SetIsFreeContinue, false},
    {"InternetRequire", B::InternetRequire, B::SetInternetRequire, true},
    {"IsNotification", B::IsNotification, B::SetIsNotification, true},
    {"ShowAdsPlay", B::IsShowAdsPlay, B::SetIsShowAdsPlay, false},
    {"IsDeviceTest", B::IsDeviceTest, B::SetIsDeviceTest, true},
};
// CountShowAOA is stored under aoa_show, so the key cannot be derived from the accessor.
const IntSetting kInts[] = {
    {"LevelAllowInter", B::LevelAllowInter, B::SetLevelAllowInter, 2},
    {"TotalLevelPlayToShowInter", B::TotalLevelPlayToShowInter, B::SetTotalLevelPlayToShowInter, 2},
    {"aoa_show", B::CountShowAOA, B::SetCountShowAOA, 1},
    {"LevelAllowBannerCollapse", B::LevelAllowBannerCollapse, B::SetLevelAllowBannerCollapse, 2},
    {"RewardedLevelPlayToday", B::RewardedLevelPlayToday, B::SetRewardedLevelPlayToday, 0},
    {"LevelCheckInternet", B::LevelCheckInternet, B::SetLevelCheckInternet, 2},
    {"currentLevel", B::currentLevel, B::SetCurrentLevel, 1},
};
// TimeShowInterIngame is stored under TimeShowAdsIngame. The defaults are compared exactly, which
// works because both sides are the same float value.
const FloatSetting kFloats[] = {
    {"TimeIntersitial", B::TimeIntersitial, B::SetTimeIntersitial, 20},
    {"TimeShowAdsIngame", B::TimeShowInterIngame, B::SetTimeShowInterIngame, 40},
    {"TimeBannerCollapse", B::TimeBannerCollapse, B::SetTimeBannerCollapse, 15},
    {"TimeRefreshNative", B::TimeRefreshNative, B::SetTimeRefreshNative, 15},
    {"TimeNativeOverlay", B::TimeNativeOverlay, B::SetTimeNativeOverlay, 30},
    {"CameraAspectGame", B::CameraAspectGame, B::SetCameraAspectGame, 0.56f},
};

TEST_F(Settings, BooleansDefaultAndStoreOneOrZero) {
  for (const BoolSetting& s : kBools) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(s.get(), s.def);
    // Must come before the first set, which creates the key.
    EXPECT_FALSE(Prefs::HasKey(s.key));  // reading writes nothing
    s.set(true);
    // The fallback of -7 is never stored, so a missing key cannot look like a stored 1 or 0.
    EXPECT_EQ(Prefs::GetInt(s.key, -7), 1);
    s.set(false);
    EXPECT_EQ(Prefs::GetInt(s.key, -7), 0);
    EXPECT_FALSE(s.get());
  }
}

// A stored 2 or -1 reads as false even where the default is true. The default applies only when
// the key is absent, not when the value is odd.
TEST_F(Settings, BooleanIsTrueOnlyForAStoredOne) {
  const std::pair<int, bool> stored[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const BoolSetting& s : kBools)
    for (auto [value, expected] : stored) {
      SCOPED_TRACE(std::string(s.key) + " = " + std::to_string(value));
      Prefs::SetInt(s.key, value);
      EXPECT_EQ(s.get(), expected);
    }
}

TEST_F(Settings, NumbersDefaultAndAreNeverCached) {
  for (const IntSetting& s : kInts) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(s.get(), s.def);
    s.set(9);
    EXPECT_EQ(Prefs::GetInt(s.key), 9);
    Prefs::SetInt(s.key, 4);  // written behind the facade's back
    EXPECT_EQ(s.get(), 4);
  }
  for (const FloatSetting& s : kFloats) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(s.get(), s.def);
    s.set(12.5f);
    EXPECT_EQ(Prefs::GetFloat(s.key), 12.5f);
    Prefs::SetFloat(s.key, 10.75f);
    EXPECT_EQ(s.get(), 10.75f);
  }
}

// Zeros under the unpadded names must not switch anything off, as those keys are never read. The
// setters then have to write the names with exactly two blanks, and the last two checks make sure
// that no key with a single blank appears.
TEST_F(Settings, TrailingBlankKeysAreTheirOwn) {
  Prefs::SetInt("CanShowMREC", 0);
  Prefs::SetInt("CanShowNativeAds", 0);
  EXPECT_TRUE(B::CanShowMREC());
  EXPECT_TRUE(B::CanShowNativeAds());
  B::SetCanShowMREC(false);
  B::SetCanShowNativeAds(false);
  EXPECT_EQ(Prefs::GetInt("CanShowMREC  ", -1), 0);
  EXPECT_EQ(Prefs::GetInt("CanShowNativeAds  ", -1), 0);
  EXPECT_FALSE(Prefs::HasKey("CanShowMREC "));
  EXPECT_FALSE(Prefs::HasKey("CanShowNativeAds "));
}

// The limit is applied when writing, so the store itself never gets a level below 1 this way.
// Setting -5 stores 1, while 7 stays 7.
TEST_F(Settings, CurrentLevelIsAtLeastOne) {
  const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}};
  for (auto [set, stored] : cases) {
    SCOPED_TRACE(set);
    B::SetCurrentLevel(set);
    EXPECT_EQ(Prefs::GetInt("currentLevel"), stored);
    EXPECT_EQ(B::currentLevel(), stored);
  }
}

TEST_F(Settings, LastLoginDefaultsToNowAsText) {
  // The default is the current time, which changes from run to run, so only its presence is
  // checked. A stored text comes back exactly as written.
  EXPECT_FALSE(B::LastLogin().empty());
  B::SetLastLogin("01/02/2024 03:04:05");
  EXPECT_EQ(B::LastLogin(), "01/02/2024 03:04:05");
}

// ---- Remote values ----

class RemoteCopy : public ServicesTest {};

TEST_F(RemoteCopy, UndefinedKeysKeepTheStoredValue) {
  B::SetTimeIntersitial(35);
  B::SetTotalLevelPlayToShowInter(4);
  // One defined key shows that the copy really ran. The keys left undefined must then keep 35 and
  // 4, and must not have their defaults written into the store.
  RemoteConfigService::SetValue("showAdsPlay", "true");
  facade->GetData();
  EXPECT_TRUE(B::IsShowAdsPlay());
  EXPECT_EQ(B::TimeIntersitial(), 35);
  EXPECT_EQ(B::TotalLevelPlayToShowInter(), 4);
  EXPECT_TRUE(B::OpenAdsOnAwake());
  EXPECT_FALSE(Prefs::HasKey("OpenAdsOnAwake"));
  EXPECT_FALSE(Prefs::HasKey("aoa_show"));
  // The switch is undefined remotely and off by default, so the line says False. It is written at
  // error level although nothing failed.
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "CanShowAdsIngame : False       allowShowInterIngame"));
}

// A check reads through the accessor or straight from the store. The direct form also proves which
// key the value was copied to.
struct CopyCase {
  const char* remoteKey;
  const char* remoteText;
  std::function<bool()> check;
};

TEST_F(RemoteCopy, EachKeyWithItsReading) {
  const CopyCase cases[] = {
      {"internetRequire", "false", [] { return !B::InternetRequire() && Prefs::GetInt("InternetRequire", 9) == 0; }},
      {"levelCheckInternet", "3.9", [] { return B::LevelCheckInternet() == 3; }},
      // Toward zero: -0.5 is 0 (rounded down it would be -1, outside the range).
      {"totalLevelPlayToShowInter", "-0.5", [] { return Prefs::GetInt("TotalLevelPlayToShowInter", 9) == 0; }},
      {"firstTime", "false", [] { return !B::OpenAdsOnAwake(); }},
      {"levelAllowInter", "6", [] { return B::LevelAllowInter() == 6; }},
      {"timeIntersitial", "0", [] { return Prefs::HasKey("TimeIntersitial") && B::TimeIntersitial() == 0; }},
      {"totalLevelPlayToShowInter", "5", [] { return B::TotalLevelPlayToShowInter() == 5; }},
      {"allowShowInterIngame", "true", [] { return B::CanShowInterIngame(); }},
      {"timeShowInterIngame", "60", [] { return Prefs::GetFloat("TimeShowAdsIngame") == 60; }},
      {"allowShowAOA", "0", [] { return !B::CanShowAOA(); }},
      {"countShowAOA", "3", [] { return Prefs::GetInt("aoa_show") == 3; }},
      {"allowShowNative", "false", [] { return Prefs::GetInt("CanShowNativeAds  ", 9) == 0; }},
      {"timeRefreshNative", "12", [] { return B::TimeRefreshNative() == 12; }},
      {"timeNativeOverlay", "45", [] { return B::TimeNativeOverlay() == 45; }},
      {"showAdsPlay", "true", [] { return Prefs::GetInt("ShowAdsPlay") == 1; }},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(std::string(c.remoteKey) + " = " + c.remoteText);
    Prefs::DeleteAll();
    RemoteConfigService::Clear();
    RemoteConfigService::SetValue(c.remoteKey, c.remoteText);
    facade->GetData();
    EXPECT_TRUE(c.check());
  }
}

double Stored(const B::RemoteSetting& s) {
  if (s.reading == B::RemoteSetting::Reading::Count) return Prefs::GetInt(s.settingKey, -12345);
  return Prefs::GetFloat(s.settingKey, -12345);
}

// Every remote value the game copies, from the one table the copy and the getters read: a number
// at either end of its range is taken; one past either end, a fraction below the floor, text that
// is no number and a stored value out of range all give the default, and each key says so once.
TEST_F(RemoteCopy, EveryRemoteKeyHasItsRange) {
  const auto& table = B::RemoteSettings();
  ASSERT_EQ(table.size(), 14u);
  // The getters, by stored key: what the game reads.
  std::map<std::string, std::function<double()>> getters;
  for (const IntSetting& s : kInts) getters[s.key] = [g = s.get] { return g(); };
  for (const FloatSetting& s : kFloats) getters[s.key] = [g = s.get] { return g(); };
  for (const BoolSetting& s : kBools) getters[s.key] = [g = s.get] { return g() ? 1.0 : 0.0; };
  for (const B::RemoteSetting& s : table) {
    SCOPED_TRACE(s.remoteKey);
    ASSERT_TRUE(getters.count(s.settingKey)) << s.settingKey;
    auto read = getters[s.settingKey];
    auto copy = [&](const std::string& text) {
      RemoteConfigService::Clear();
      RemoteConfigService::SetValue(s.remoteKey, text);
      facade->GetData();
    };
    Prefs::DeleteAll();
    EXPECT_EQ(read(), s.defaultValue) << "the default";
    if (s.reading == B::RemoteSetting::Reading::Boolean) {
      copy(s.defaultValue != 0 ? "false" : "true");
      EXPECT_EQ(read(), s.defaultValue != 0 ? 0 : 1);
      continue;
    }
    ASSERT_LE(s.min, s.defaultValue);
    ASSERT_GE(s.max, s.defaultValue);
    for (double v : {s.min, s.max}) {
      copy(fmt::format("{}", v));
      EXPECT_EQ(read(), v) << "in range: " << v;
    }
    engine::Log::ClearCaptured();
    for (const std::string& text :
         {fmt::format("{}", s.min - 1), fmt::format("{}", s.max + 1), std::string("-1e300"), std::string("1e300")}) {
      copy(text);
      EXPECT_EQ(read(), s.defaultValue) << "out of range: " << text;
      EXPECT_EQ(Stored(s), s.defaultValue) << "the default is stored: " << text;
    }
    // What an older run stored out of range.
    Prefs::DeleteAll();
    if (s.reading == B::RemoteSetting::Reading::Count) Prefs::SetInt(s.settingKey, static_cast<int>(s.max) + 1);
    else Prefs::SetFloat(s.settingKey, static_cast<float>(s.min) - 1);
    EXPECT_EQ(read(), s.defaultValue) << "stored out of range";
    EXPECT_EQ(B::RemoteNumber(s), s.defaultValue);
    EXPECT_EQ(engine::Log::Count(fmt::format("Remote value \"{}\"", s.remoteKey)), 1u) << "once a run";
  }
}

TEST_F(RemoteCopy, LogLineReportsTheIngameSwitch) {
  RemoteConfigService::SetBool("allowShowInterIngame", true);
  facade->GetData();
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "CanShowAdsIngame : True       allowShowInterIngame"));
}

// Each value is judged by itself, and one that cannot be read does not stop the copy, since both
// are logged. The interval keeps its stored 25, and the switch falls back to its default of true.
TEST_F(RemoteCopy, UnreadableValueIsLoggedAndNotCopied) {
  B::SetTimeIntersitial(25);
  RemoteConfigService::SetValue("timeIntersitial", "soon");
  RemoteConfigService::SetValue("firstTime", "maybe");
  facade->GetData();
  EXPECT_EQ(B::TimeIntersitial(), 25);
  EXPECT_TRUE(B::OpenAdsOnAwake());
  EXPECT_TRUE(engine::Log::Contains("Remote config value \"soon\" of key \"timeIntersitial\" is not a whole number"));
  EXPECT_TRUE(engine::Log::Contains("Remote config value \"maybe\" of key \"firstTime\" is not a boolean"));
}

TEST_F(RemoteCopy, RemoteZeroIntervalRemovesTheInterval) {
  RemoteConfigService::SetLong("timeIntersitial", 0);
  facade->GetData();
  // Rules out the first-of-run pass, so the ad can only get through on the interval.
  facade->startShow = true;
  // No time has passed since the last close, and 0 s against an interval of 0 is enough. With the
  // default of 20 the same call would be refused.
  facade->lastTimeShowAd = Now();
  mediation->interLoaded = true;
  facade->ShowInterstitial("win", nullptr, nullptr);
  EXPECT_EQ(mediation->interShown, 1);
}

}  // namespace
}  // namespace services_test
