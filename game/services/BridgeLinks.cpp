// The facade's link operations and small helpers. Each link logs, sets the app-open skip flag
// when the page leaves the app, runs the caller's callback (so a reward for following a page is
// granted at the click, whatever happens to the page) and then acts.
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/services/BridgeController.h"
#include "game/services/CommunityController.h"
#include "game/services/ConnectInternetManager.h"
#include "game/services/InAppReviewManager.h"

using engine::Callback;
using engine::InvokeCallback;
using engine::Log;

namespace Orbelt::Bridge {

void BridgeController::RateGame(Callback onRateRewarded) {
  Log::Info("=====Rate Success=====");
  ShouldSkipAppOpenAd = true;
  InvokeCallback(onRateRewarded);
  if (auto* review = NuskMobileAds::InAppReviewManager::Instance.get()) review->RequestReview();
  else MissingReference("InAppReviewManager.Instance");
}

void BridgeController::ShareGame(Callback onShareRewarded) {
  Log::Info("=====Share Success=====");
  InvokeCallback(onShareRewarded);
}

void BridgeController::PublishHighScore(int score) { Log::Info("=====Publish Score:{}Success=====", score); }

void BridgeController::ShowLeaderBoard() { Log::Info("=====Show Leaderboard success!====="); }

void BridgeController::ShowFacebook(Callback onOpenFBRewarded) {
  Log::Info("=====Show Facebook Success=====");
  ShouldSkipAppOpenAd = true;
  InvokeCallback(onOpenFBRewarded);
  if (Communnity) Communnity->OpenFacebook();
  else MissingReference("Communnity");
}

void BridgeController::FollowTikTok(Callback onOpenTKRewarded) {
  Log::Info("=====Show TikTok Success=====");
  ShouldSkipAppOpenAd = true;
  InvokeCallback(onOpenTKRewarded);
  if (Communnity) Communnity->OpenTiktok();
  else MissingReference("Communnity");
}

void BridgeController::SubcribeYoutube(Callback onOpenYtbRewarded) {
  Log::Info("=====Show Youtube Success=====");
  ShouldSkipAppOpenAd = true;
  InvokeCallback(onOpenYtbRewarded);
  if (Communnity) Communnity->OpenYoutube();
  else MissingReference("Communnity");
}

void BridgeController::ShowInstagram(Callback onInstaRewarded) {
  Log::Info("=====Show Instagram Success=====");
  ShouldSkipAppOpenAd = true;
  InvokeCallback(onInstaRewarded);
  if (Communnity) Communnity->OpenInstagram();
  else MissingReference("Communnity");
}

void BridgeController::SubscribeYtb(std::string_view /*url*/, Callback onSubcribedYoutube) {
  Log::Info("=====Subcribe Youtube Success=====");
  ShouldSkipAppOpenAd = true;
  InvokeCallback(onSubcribedYoutube);
  if (Communnity) Communnity->OpenYoutube();
  else MissingReference("Communnity");
}

void BridgeController::Moregames() {
  Log::Info("=====Show Moregames success!=====");
  ShouldSkipAppOpenAd = true;
}

void BridgeController::ShowWebsite() {
  Log::Info("=====Show Website success!=====");
  ShouldSkipAppOpenAd = true;
}

bool BridgeController::CheckAppInstallation(std::string_view bundleId) const {
  // No package manager to ask on this platform: the only app known to be installed is this one.
  return !bundleId.empty() && bundleId == engine::Application::identifier();
}

std::string BridgeController::GetHostNameOrAddress(int index) const {
  constexpr int n = static_cast<int>(std::tuple_size_v<decltype(urls)>);
  // A negative index counts from the end instead of indexing before the array.
  std::string host = urls[static_cast<size_t>(((index % n) + n) % n)];
  constexpr std::string_view kPrefix = "https://";
  if (host.starts_with(kPrefix)) host.erase(0, kPrefix.size());
  return host;
}

bool BridgeController::HasInternet() const {
  if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) return true;
  auto* monitor = Quorvyn::ConnectInternetManager::instance.get();
  return monitor && monitor->isOnline;
}

}  // namespace Orbelt::Bridge
