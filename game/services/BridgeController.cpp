// The facade's start, its ad entry points with their gating, and the test mode.
#include "game/services/BridgeController.h"

#include "engine/core/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/CommunityController.h"
#include "game/services/FPSDisplay.h"
#include "game/services/MediationManager.h"
#include "game/services/MobileAdsController.h"
#include "game/services/NativeInterAds.h"
#include "game/services/SocialShareController.h"

using engine::Callback;
using engine::InvokeCallback;
using engine::Log;
using engine::Time;

namespace Orbelt::Bridge {

engine::Ref<BridgeController> BridgeController::instance;
// Registers a reset of the static reference, so that it does not carry over from one run to the
// next.
static const bool kResetInstance = (engine::RunStatics::Register([] { BridgeController::instance.Reset(); }), true);

namespace {
// The fingers on the screen come from the engine's input unless a test sets its own reader.
std::vector<engine::Vec2> ReadInputTouches() {
  std::vector<engine::Vec2> v;
  for (int i = 0; i < engine::Input::touchCount(); ++i) v.push_back(engine::Input::GetTouch(i).position);
  return v;
}
// Held as an engine module rather than a plain static, so each engine has its own reader and a
// test's replacement stays with the engine it was set on.
struct TouchReaderState {
  BridgeController::TouchReader reader = ReadInputTouches;
};
TouchReaderState& Touches() { return engine::Engine::Current().Module<TouchReaderState>(); }
}  // namespace

void BridgeController::SetTouchReader(TouchReader reader) { Touches().reader = std::move(reader); }

namespace {
BridgeController::NoticeHandler& RewardedNotice() {
  static BridgeController::NoticeHandler handler;
  return handler;
}
}  // namespace

void BridgeController::SetRewardedNotReadyNotice(NoticeHandler handler) { RewardedNotice() = std::move(handler); }

// Handler names are not always method names: "RateGame", "ShareGame" and the social links are
// bound to the private Click forms, which call the real method without a reward callback.
void BridgeController::Reflect(engine::TypeBuilder<BridgeController>& t) {
  t.Field("testGame", &BridgeController::testGame)
      .Field("cam", &BridgeController::cam)
      .Field("analytics", &BridgeController::analytics)
      .Field("DirectAds", &BridgeController::DirectAds)
      .Field("AdsManager", &BridgeController::AdsManager)
      .Field("Communnity", &BridgeController::Communnity)
      .Field("SocialShare", &BridgeController::SocialShare)
      .Handler("ShowBanner", &BridgeController::ShowBanner)
      .Handler("HideBanner", &BridgeController::HideBanner)
      .Handler("ShowMRECs", &BridgeController::ShowMRECs)
      .Handler("HideMRECs", &BridgeController::HideMRECs)
      .Handler("HideAllAds", &BridgeController::HideAllAds)
      .Handler("HideBannerCollapsible", &BridgeController::HideBannerCollapsible)
      .Handler("ShowBannerCollapsible", &BridgeController::ShowBannerCollapsible)
      .Handler("ShowNativeOverlay", &BridgeController::ShowNativeOverlay)
      .Handler("ChangeTestMode", &BridgeController::ChangeTestMode)
      .Handler("GetData", &BridgeController::GetData)
      .Handler("RateGame", &BridgeController::RateGameClick)
      .Handler("ShareGame", &BridgeController::ShareGameClick)
      .Handler("PublishHighScore", &BridgeController::PublishHighScore)
      .Handler("ShowLeaderBoard", &BridgeController::ShowLeaderBoard)
      .Handler("ShowFacebook", &BridgeController::ShowFacebookClick)
      .Handler("FollowTikTok", &BridgeController::FollowTikTokClick)
      .Handler("SubcribeYoutube", &BridgeController::SubcribeYoutubeClick)
      .Handler("ShowInstagram", &BridgeController::ShowInstagramClick)
      .Handler("Moregames", &BridgeController::Moregames)
      .Handler("ShowWebsite", &BridgeController::ShowWebsite)
      .Handler("InstallGame", &BridgeController::InstallGame);
}

void BridgeController::Awake() {
  // The first instance wins. A later one removes its whole game object and leaves the static
  // reference alone, so references held to the first stay good across scene loads.
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void BridgeController::Start() {
  // A duplicate is only waiting for its destroy at the end of the frame.
  if (instance.get() != this) return;
  StartCoroutine(StartRoutine());
}

// Counts the launch, stores the camera aspect and starts the ad timers at once, then sleeps until
// the first touch, which decides the test mode.
engine::Routine BridgeController::StartRoutine() {
  // The saturating sum keeps the launch counter from wrapping round at the top of the int range.
  int n = engine::SaturatingAdd(engine::Prefs::GetInt("Amount_Open", 0), 1);
  amountOpen = n;
  engine::Prefs::SetInt("Amount_Open", n);

  if (cam) {
    // Both sides are cast before dividing; as integers 1080 / 1920 would give 0 instead of 0.5625.
    SetCameraAspectGame(static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()));
    Log::Error(" aspect : {}", CameraAspectGame());
  }

  // Starting the timers at the present time means the interval checks first pass one full interval
  // after this start.
  lastTimeShowAd = lastTimeShowAdIngame = lastTimeShowNativeOverlay = Time::time();

  std::vector<engine::Vec2> touches;
  // The reader is looked up again on every poll, so one set later still takes effect, and an empty
  // one counts as no fingers. The captured list lives in the coroutine's frame and keeps the
  // touches of the frame that ended the wait.
  co_await engine::Wait::Until([&touches] {
    auto& reader = Touches().reader;
    if (reader) touches = reader();
    return !touches.empty();
  });

  int half = engine::Screen::height() / 2;
  int upper = 0;
  for (const engine::Vec2& t : touches)
    if (t.y > half) ++upper;
  // The stored flag is cleared first because ChangeTestMode toggles it: from false, exactly three
  // fingers in the upper half turn the mode on. Two or four there leave it off, and fingers in the
  // lower half do not count. On a 1920 pixel screen a finger at y 960 is not yet in the upper
  // half.
  SetIsDeviceTest(false);
  if (upper == 3) ChangeTestMode();
}

void BridgeController::MissingReference(const char* field) {
  // The insertion succeeds only for a name not seen before, which limits the error to one per name
  // for this component.
  if (reportedMissing_.insert(field).second)
    Log::Error("BridgeController on '{}': {} is not set; its calls are skipped", gameObject().name, field);
}

// ---- Interstitials ----

void BridgeController::ShowInterstitial(std::string_view placement, Callback onClosed, Callback onDone,
                                        bool alwayShowInters) {
  Log::Info("=====Interstitial Show success!=====");
  // Test mode shows no ad but runs both callbacks at once, so a screen waiting for either of them
  // goes on.
  if (testGame) {
    InvokeCallback(onClosed);
    InvokeCallback(onDone);
    return;
  }
  // One reason is enough: no ad shown yet while OpenAdsOnAwake is set, an ad ready with the
  // interval over, or enough levels played. With a required count of 3, a PlayCount of 3 passes.
  // The caller's flag overrides all of them. Passing here only permits an attempt, as a network
  // must still have an ad.
  bool show = (!startShow && OpenAdsOnAwake()) || IsInterReady() || PlayCount >= TotalLevelPlayToShowInter();
  show = show || alwayShowInters;
  (void)LevelAllowInter();  // read by the gate, without effect
  if (!show) {
    InvokeCallback(onClosed);
    return;
  }
  // The mediation is asked first and the direct network second. The callbacks are moved into
  // whichever takes the show, so the branches must stay exclusive. Setting startShow ends the
  // first-ad exception above; this method changes neither PlayCount nor lastTimeShowAd.
  if (AdsManager && AdsManager->IsInterstitialAvailable()) {
    startShow = true;
    AdsManager->ShowInterstitial(placement, std::move(onClosed), std::move(onDone));
  } else if (DirectAds && DirectAds->IsInterAdsReady()) {
    startShow = true;
    DirectAds->ShowInterAds(placement, std::move(onClosed), std::move(onDone));
  } else {
    // With no ad from either network the caller is released before the overlay is tried, and
    // onDone does not run because nothing was shown.
    InvokeCallback(onClosed);
    ShowNativeOverlay();
  }
}

void BridgeController::ShowInterstitialAOA(std::string_view placement, Callback onClosed, Callback onDone,
                                           bool /*alwayShowInters*/) {
  if (!CanShowAds()) return;
  // Uses the same network order as ShowInterstitial, but asks for neither the interval nor the
  // play count and leaves startShow as it is.
  if (AdsManager && AdsManager->IsInterstitialAvailable())
    AdsManager->ShowInterstitial(placement, std::move(onClosed), std::move(onDone));
  else if (DirectAds && DirectAds->IsInterAdsReady())
    DirectAds->ShowInterAds(placement, std::move(onClosed), std::move(onDone));
  else
    InvokeCallback(onClosed);
}

bool BridgeController::CheckStatusShowInter() const {
  return (AdsManager && AdsManager->IsInterstitialAvailable()) || (DirectAds && DirectAds->IsInterAdsReady());
}

bool BridgeController::IsFullScreenAdShowing() const {
  return (AdsManager && AdsManager->IsFullScreenAdShowing()) || (DirectAds && DirectAds->IsFullScreenAdShowing());
}

bool BridgeController::IsInterReady() const { return CheckStatusShowInter() && CheckTimeShowInter(); }

// The limit is inclusive: with an interval of 30 and the last ad at 100, the answer turns true at
// 130. Switching ads off makes it false whatever the time.
bool BridgeController::CheckTimeShowInter() const {
  return CanShowAds() && Time::time() - lastTimeShowAd >= TimeIntersitial();
}

// ---- Rewarded ----

void BridgeController::ShowRewarded(std::string_view placement, Callback onRewarded, Callback onFailed) {
  Log::Info("=====Rewarded Show success!===== | placement: {}", placement);
  if (testGame) {
    InvokeCallback(onRewarded);
    return;
  }
  if (!AdsManager) {
    MissingReference("AdsManager");
    return;
  }
  // A button whose video is not there says so instead of doing nothing.
  if (!AdsManager->IsRewardVideoAvailable() && RewardedNotice()) RewardedNotice()(kRewardedNotReadyText);
  AdsManager->ShowRewarded(placement, std::move(onRewarded), std::move(onFailed));
}

bool BridgeController::IsRewardReady() const { return AdsManager && AdsManager->IsRewardVideoAvailable(); }

// ---- Banner and MREC ----

void BridgeController::ShowBanner() {
  if (testGame) return;
  if (!CanShowAds()) {
    // With ads switched off a request to show becomes a hide, which also takes down a banner that
    // was already up.
    HideBanner();
    return;
  }
  Log::Error("=====Banner Show success!=====");
  canShowBanner = true;
  if (AdsManager) AdsManager->ShowBanner();
  else MissingReference("AdsManager");
}

void BridgeController::HideBanner() {
  if (testGame) return;
  canShowBanner = false;
  if (AdsManager) AdsManager->HideBanner();
  else MissingReference("AdsManager");
  if (onBannerState && !onBannerState->empty()) onBannerState->Invoke(false);
  Log::Error("=====Banner Hide success!=====");
}

void BridgeController::ShowMRECs() {
  // IsMRECsAdsReady is false without an AdsManager, and that check is what allows the unguarded
  // call below.
  if (testGame || !CanShowMREC() || !IsMRECsAdsReady()) return;
  Log::Error("=====Mrec Show success!=====");
  AdsManager->ShowMRECsAds();
}

void BridgeController::HideMRECs(bool /*activeBanner*/) {
  if (!IsMRECsShowing) return;
  Log::Error("=====Mrec Hide success!=====");
  if (AdsManager) AdsManager->HideMRECsAds();
  else MissingReference("AdsManager");
}

bool BridgeController::IsMRECsAdsReady() const { return AdsManager && AdsManager->IsMRECsAdsReady(); }

// The order matters: HideBannerCollapsible brings the ordinary banner back when ads are allowed,
// so HideBanner has to come last to leave the screen empty.
void BridgeController::HideAllAds() {
  HideBannerCollapsible();
  HideMRECs(false);
  HideBanner();
}

void BridgeController::HideBannerCollapsible() {
  if (testGame) return;
  if (DirectAds) DirectAds->HideBanner();
  else MissingReference("DirectAds");
  Log::Error("=====Banner Collap Hide!=====");
  // The ordinary banner takes the place of the collapsible one. It is asked for directly from the
  // manager, not through ShowBanner, so canShowBanner keeps its value.
  if (CanShowAds()) {
    if (AdsManager) AdsManager->ShowBanner();
    else MissingReference("AdsManager");
  }
  if (IsMRECsShowing) HideMRECs(false);
}

bool BridgeController::CheckTimeShowBannerCollap() {
  if (!CanShowAds()) return false;
  Log::Error("Time Banner : {}", TimeBannerCollapse());
  // The first request passes without waiting and sets the flag, which is why this check is not
  // const. Later ones need the interval since lastTimeShowBannerCollap, which is not moved here.
  if (!startShowBanner || Time::time() - lastTimeShowBannerCollap >= TimeBannerCollapse()) {
    startShowBanner = true;
    return true;
  }
  return false;
}

// ---- Native overlay ----

void BridgeController::ShowNativeOverlay() {
  if (testGame || !isShowNativeOverlay) return;
  Log::Error("=====NativeOverlay Show success!=====");
  // The first overlay skips the interval check; later ones need ads allowed and the interval since
  // lastTimeShowNativeOverlay.
  if (!startShowNativeOverlay || CheckTimeShownativeOverlay()) {
    startShowNativeOverlay = true;
    if (auto* overlay = Orbelt::Native::NativeInterAds::instance.get()) overlay->DisplayNativeAds(true);
    else MissingReference("NativeInterAds.instance");
  }
}

bool BridgeController::CheckTimeShownativeOverlay() const {
  return CanShowAds() && Time::time() - lastTimeShowNativeOverlay >= TimeNativeOverlay();
}

// ---- Test support and fixed helpers ----

void BridgeController::ChangeTestMode() {
  bool on = !IsDeviceTest();
  SetIsDeviceTest(on);
  FPSDisplay* overlay = GetComponent<FPSDisplay>();
  if (on) {
    if (overlay) overlay->SetEnabled(true);
    else gameObject().AddComponent<FPSDisplay>();
  } else if (overlay) {
    // The display is disabled rather than removed, so the next switch to test mode finds it and
    // enables it again.
    overlay->SetEnabled(false);
  }
}

// The three log helpers stay silent outside test mode unless the caller forces the line.
void BridgeController::Debug_Log(std::string_view text, bool alwayShowLog) {
  if (alwayShowLog || IsDeviceTest()) Log::Info(text);
}
void BridgeController::Debug_LogWarning(std::string_view text, bool alwayShowLog) {
  if (alwayShowLog || IsDeviceTest()) Log::Warning(text);
}
void BridgeController::Debug_LogError(std::string_view text, bool alwayShowLog) {
  if (alwayShowLog || IsDeviceTest()) Log::Error(text);
}

bool BridgeController::CheckLevelShowAds(int /*level*/) const { return true; }
bool BridgeController::IsCheckLevelShowInter() const { return PlayCount >= TotalLevelPlayToShowInter(); }
// Shows no ad: the reward callback runs at once and onFailed is ignored.
void BridgeController::ShowIntersitialRewardedAd(Callback onRewarded, Callback /*onFailed*/) {
  InvokeCallback(onRewarded);
}

}  // namespace Orbelt::Bridge
