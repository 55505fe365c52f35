// The remote-configuration keys, each constant's text equal to its name.
#pragma once

namespace ConstRemoteConfig {
// Holds only the key texts; the values and any defaults are kept elsewhere. Because each constant
// is inline constexpr, including the header in many source files yields one shared definition
// instead of duplicates. They are plain C strings, so compare them by content: == on two const
// char* compares addresses.
inline constexpr const char* internetRequire = "internetRequire";
inline constexpr const char* levelCheckInternet = "levelCheckInternet";
inline constexpr const char* firstTime = "firstTime";
inline constexpr const char* levelAllowInter = "levelAllowInter";
// The text, in exactly this spelling, is the key. Respelling it here alone would look up a
// different key.
inline constexpr const char* timeIntersitial = "timeIntersitial";
inline constexpr const char* totalLevelPlayToShowInter = "totalLevelPlayToShowInter";
inline constexpr const char* allowShowInterIngame = "allowShowInterIngame";
inline constexpr const char* timeShowInterIngame = "timeShowInterIngame";
inline constexpr const char* allowShowAOA = "allowShowAOA";
inline constexpr const char* countShowAOA = "countShowAOA";
inline constexpr const char* allowShowNative = "allowShowNative";
inline constexpr const char* timeRefreshNative = "timeRefreshNative";
inline constexpr const char* timeNativeOverlay = "timeNativeOverlay";
inline constexpr const char* showAdsPlay = "showAdsPlay";
// Named, but nothing reads them.
inline constexpr const char* enableCrossPromotion = "enableCrossPromotion";
// A key with no reader still fixes its text: code that starts using one must find the same
// spelling on the configuration side.
inline constexpr const char* videoUrls = "videoUrls";
inline constexpr const char* startShowVideo = "startShowVideo";
inline constexpr const char* endgameShowVideo = "endgameShowVideo";
inline constexpr const char* iconUrls = "iconUrls";
inline constexpr const char* menuShowIcon = "menuShowIcon";
inline constexpr const char* endgameShowIcon = "endgameShowIcon";
inline constexpr const char* bannerUrls = "bannerUrls";
inline constexpr const char* settingShowBanner = "settingShowBanner";
inline constexpr const char* endgameShowBanner = "endgameShowBanner";
// levelAllowBannerCollapse and allowShowBannerCollapse are separate keys, so neither can stand in
// for the other.
inline constexpr const char* levelAllowBannerCollapse = "levelAllowBannerCollapse";
inline constexpr const char* timeBannerCollapse = "timeBannerCollapse";
inline constexpr const char* allowShowBannerCollapse = "allowShowBannerCollapse";
inline constexpr const char* allowShowMREC = "allowShowMREC";
}  // namespace ConstRemoteConfig
