// The service facade: the one object every screen asks for ads, analytics, links and the ad
// gating values. It decides whether an interstitial is shown and by which network, when the
// caller's callbacks run, and holds the flag that keeps the app-open ad away after a full-screen
// ad or an outside link. Its settings are read from and written to the settings store on every
// access, never cached, so a value the remote configuration wrote is seen by the next read.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/services/AdsEvent.h"
#include "game/services/AnalyticsTypes.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class AnalyticsManager;
class MediationManager;
namespace NuskMobileAds {
class MobileAdsController;
class CommunityController;
class SocialShareController;
}  // namespace NuskMobileAds

namespace Orbelt::Bridge {

// A callback taking a bool that may be absent.
using BoolCallback = std::shared_ptr<engine::Event<bool>>;

class BridgeController : public engine::Component {
 public:
  static engine::Ref<BridgeController> instance;

  BoolCallback onBannerState;
  BoolCallback onBannerCollapseState;
  bool ShouldSkipAppOpenAd = false;
  bool testGame = false;
  // The object whose camera fills the screen; its aspect ratio is stored at start.
  engine::Ref<engine::GameObject> cam;
  engine::Ref<AnalyticsManager> analytics;
  engine::Ref<NuskMobileAds::MobileAdsController> DirectAds;
  engine::Ref<MediationManager> AdsManager;
  engine::Ref<NuskMobileAds::CommunityController> Communnity;
  engine::Ref<NuskMobileAds::SocialShareController> SocialShare;
  bool isLoadGameSuccess = false;
  bool isCheckAppServices = false;
  bool IsBannerShowing = false;
  bool IsMRECsShowing = false;
  bool canShowBanner = false;
  float lastTimeShowAd = 0;
  float lastTimeShowBannerCollap = 0;
  float lastTimeShowAdIngame = 0;
  float lastTimeShowNativeOverlay = 0;
  std::array<std::string, 5> urls = {"https://www.wikipedia.org", "https://www.google.com",
                                     "https://www.microsoft.com", "https://www.apple.com",
                                     "https://www.amazon.com"};
  int amountOpen = 0;
  int PlayCount = 0;
  int rewardedCountOnPlay = 0;
  bool isShowNativeOverlay = false;
  bool startShowBanner = false;
  bool startShowNativeOverlay = false;
  bool startShow = false;

  static void Reflect(engine::TypeBuilder<BridgeController>& t);

  void Awake() override;
  void Start() override;

  // The fingers on screen this frame, in pixels with y from the bottom edge. The start routine
  // reads them for the first-touch test; until the app points this at the input module no
  // finger ever touches. Kept per engine.
  using TouchReader = std::function<std::vector<engine::Vec2>()>;
  static void SetTouchReader(TouchReader reader);

  // Interstitials. onClosed runs exactly once per call (possibly before the call returns);
  // onDone only after a shown ad closed normally, and at once in test mode.
  void ShowInterstitial(std::string_view placement, engine::Callback onClosed, engine::Callback onDone,
                        bool alwayShowInters = false);
  void ShowInterstitialAOA(std::string_view placement, engine::Callback onClosed, engine::Callback onDone,
                           bool alwayShowInters);
  bool CheckStatusShowInter() const;
  // An interstitial, a rewarded video or the app-open ad of either network is on screen.
  bool IsFullScreenAdShowing() const;
  bool IsInterReady() const;
  bool CheckTimeShowInter() const;

  // Rewarded: onRewarded runs at most once, when earned; nothing runs when no ad is ready, but
  // the player is told so through the notice handler (set by the game's shared scripts).
  using NoticeHandler = std::function<void(std::string_view text)>;
  static void SetRewardedNotReadyNotice(NoticeHandler handler);
  static constexpr const char* kRewardedNotReadyText = "Ads is not available now!";
  void ShowRewarded(std::string_view placement, engine::Callback onRewarded, engine::Callback onFailed);
  bool IsRewardReady() const;

  // Banner and medium rectangle.
  void ShowBanner();
  void HideBanner();
  bool IsShowingBanner() const { return IsBannerShowing; }
  float GetBannerHeightInPixels() const { return 150.f; }
  void ShowMRECs();
  void HideMRECs(bool activeBanner);
  bool IsMRECsAdsReady() const;
  void HideAllAds();
  void HideBannerCollapsible();
  void ShowBannerCollapsible() {}
  bool CheckTimeShowBannerCollap();

  // Native overlay after interstitials.
  void ShowNativeOverlay();
  bool CheckTimeShownativeOverlay() const;

  // Test support.
  void ChangeTestMode();
  void Debug_Log(std::string_view text, bool alwayShowLog);
  void Debug_LogWarning(std::string_view text, bool alwayShowLog);
  void Debug_LogError(std::string_view text, bool alwayShowLog);

  // Level helpers with fixed answers.
  bool CheckLevelShowAds(int level) const;
  bool IsCheckLevelShowInter() const;
  bool CheckShowInterReward() const { return false; }
  void ShowIntersitialRewardedAd(engine::Callback onRewarded, engine::Callback onFailed);

  // Settings over the settings store. Booleans are stored as 1 or 0 and read true only for 1.
  static bool CanShowAds();
  static void SetCanShowAds(bool v);
  static bool OpenAdsOnAwake();
  static void SetOpenAdsOnAwake(bool v);
  static float TimeIntersitial();
  static void SetTimeIntersitial(float v);
  static int LevelAllowInter();
  static void SetLevelAllowInter(int v);
  static int TotalLevelPlayToShowInter();
  static void SetTotalLevelPlayToShowInter(int v);
  static bool CanShowInterIngame();
  static void SetCanShowInterIngame(bool v);
  static float TimeShowInterIngame();
  static void SetTimeShowInterIngame(float v);
  static bool CanShowAOA();
  static void SetCanShowAOA(bool v);
  static int CountShowAOA();
  static void SetCountShowAOA(int v);
  static bool CanShowMREC();
  static void SetCanShowMREC(bool v);
  static bool CanShowBannerCollapsible();
  static void SetCanShowBannerCollapsible(bool v);
  static int LevelAllowBannerCollapse();
  static void SetLevelAllowBannerCollapse(int v);
  static float TimeBannerCollapse();
  static void SetTimeBannerCollapse(float v);
  static bool CanShowNativeAds();
  static void SetCanShowNativeAds(bool v);
  static float TimeRefreshNative();
  static void SetTimeRefreshNative(float v);
  static float TimeNativeOverlay();
  static void SetTimeNativeOverlay(float v);
  static bool IsFreeContinue();
  static void SetIsFreeContinue(bool v);
  static int RewardedLevelPlayToday();
  static void SetRewardedLevelPlayToday(int v);
  static std::string LastLogin();
  static void SetLastLogin(std::string_view v);
  static bool InternetRequire();
  static void SetInternetRequire(bool v);
  static int LevelCheckInternet();
  static void SetLevelCheckInternet(int v);
  static bool IsNotification();
  static void SetIsNotification(bool v);
  static bool IsShowAdsPlay();
  static void SetIsShowAdsPlay(bool v);
  static float CameraAspectGame();
  static void SetCameraAspectGame(float v);
  static bool IsDeviceTest();
  static void SetIsDeviceTest(bool v);
  static int currentLevel();
  static void SetCurrentLevel(int v);  // values below 1 store 1

  // One remote-configuration value and the setting it is copied into. A number outside [min, max]
  // is refused: logged once per key and run, and the default is used, both when it arrives and
  // when a setting stored earlier holds it. Booleans have no range (min and max are unused).
  struct RemoteSetting {
    enum class Reading { Boolean, Count, WholeSeconds };  // Count: truncated toward zero to an int
    const char* remoteKey;
    const char* settingKey;
    Reading reading;
    double defaultValue;  // a boolean's 1 or 0
    double min, max;
  };
  // Every remote value the game copies, in the order of the copy.
  static const std::vector<RemoteSetting>& RemoteSettings();
  // The stored value of a numeric remote setting, or its default when it lies outside its range.
  static double RemoteNumber(const RemoteSetting& s);

  // Copies the remote configuration into the settings; keys it does not define keep their value.
  void GetData();

  // Analytics pass-through to `analytics`, which sends nothing until isCheckAppServices.
  void LogEvent(std::string_view eventName);
  void LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
  void LogEvent(std::string_view eventName, const EventParameters& parameters);
  void LogAdsEvent(AdsEvent eventType, const std::optional<std::string>& placement, std::string_view errorMsg);
  void SetUserProperty(std::string_view name, std::string_view value);
  void SetPropertyRetendDay(std::string_view value);
  void SetPropertyDayPlayed(std::string_view value);
  void SetPropertyLevel(std::string_view value);
  void SetPropertyAppVersion();
  void SetPropertyCoinSpend(std::string_view value);
  void SetPropertyCoinEarn(std::string_view value);

  // Level and currency events; "once-only" events are remembered in the settings store.
  void LogLevelStartWithParameter(int level);
  void LogLevelCompleteWithParameter(int level);
  void LogLevelFailWithParameter(int level);
  void LogSpendCurrency(std::string_view typeCurrency, int amountSpend, std::string_view itemName);
  void LogEarnCurrency(std::string_view typeCurrency, int amountEarn, std::string_view source);
  void LogLevelStartWithParameter(std::string_view gamename, int level);
  void LogLevelCompleteWithParameter(std::string_view gamename, int level);
  void LogLevelFailWithParameter(std::string_view gamename, int level);

  // Links: log line, skip flag (where the page leaves the app), the callback, then the action.
  void RateGame(engine::Callback onRateRewarded = nullptr);
  void ShareGame(engine::Callback onShareRewarded = nullptr);
  void PublishHighScore(int score);
  void ShowLeaderBoard();
  void ShowFacebook(engine::Callback onOpenFBRewarded = nullptr);
  void FollowTikTok(engine::Callback onOpenTKRewarded = nullptr);
  void SubcribeYoutube(engine::Callback onOpenYtbRewarded = nullptr);
  void ShowInstagram(engine::Callback onInstaRewarded = nullptr);
  void SubscribeYtb(std::string_view url, engine::Callback onSubcribedYoutube = nullptr);
  void Moregames();
  void ShowWebsite();
  void InstallGame() {}

  // Helpers.
  bool CheckAppInstallation(std::string_view bundleId) const;
  std::string GetHostNameOrAddress(int index) const;
  bool HasInternet() const;

 private:
  engine::Routine StartRoutine();
  // One clear error per missing scene reference, however often it is needed.
  void MissingReference(const char* field);
  // Parameterless forms for buttons and scene events.
  void RateGameClick() { RateGame(); }
  void ShareGameClick() { ShareGame(); }
  void ShowFacebookClick() { ShowFacebook(); }
  void FollowTikTokClick() { FollowTikTok(); }
  void SubcribeYoutubeClick() { SubcribeYoutube(); }
  void ShowInstagramClick() { ShowInstagram(); }

  std::set<std::string> reportedMissing_;
};

}  // namespace Orbelt::Bridge
