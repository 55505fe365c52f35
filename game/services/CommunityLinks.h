// Where the game's outside links point: the publisher's pages and channels, the store pages.
// Every address the game opens is here, so changing an account touches one file.
#pragma once

namespace NuskMobileAds::CommunityLinks {

// "{0}" is the app's package id.
inline constexpr const char* kStorePage = "market://details?id={0}";
inline constexpr const char* kPublisherPage = "https://www.facebook.com/orbeltgames";
inline constexpr const char* kVideoChannel = "https://www.youtube.com/@orbeltgames?sub_confirmation=1";
// The link the social share posts.
inline constexpr const char* kVideoSiteHome = "https://www.youtube.com/";
inline constexpr const char* kShortVideoPage = "https://www.tiktok.com/@orbeltgames";
inline constexpr const char* kPhotoNetwork = "https://www.instagram.com/";
inline constexpr const char* kDeveloperPage = "https://play.google.com/store/apps/developer?id=Orbelt+Games";

}  // namespace NuskMobileAds::CommunityLinks
