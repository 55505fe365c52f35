/*
 * Starts the social SDK when the component wakes and exposes Login and Share as handlers. Each
 * request hands the SDK a callback, and the outcome arrives there rather than as a return value.
 */
#include "game/services/SocialShareController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/services/SocialService.h"
#include "game/services/CommunityLinks.h"

using engine::Log;
using engine::SocialService;

namespace NuskMobileAds {

void SocialShareController::Reflect(engine::TypeBuilder<SocialShareController>& t) {
  t.Handler("Login", &SocialShareController::Login).Handler("Share", &SocialShareController::Share);
}

void SocialShareController::Awake() {
  // The SDK may be initialised already, for instance by an earlier copy of this component; then
  // only the activation is needed.
  if (SocialService::IsInitialized()) {
    SocialService::ActivateApp();
    return;
  }
  // The SDK answers on a later frame; this component may be gone by then.
  engine::Ref<SocialShareController> self(this);
  SocialService::Init([self] { if (self) self->InitCallback(); },
                      [self](bool shown) { if (self) self->OnHideGame(shown); });
}

void SocialShareController::InitCallback() {
  // The callback firing does not prove success, so the state is asked for again.
  if (SocialService::IsInitialized()) SocialService::ActivateApp();
  else Log::Error("Failed to Initialize the Social SDK");
}

void SocialShareController::OnHideGame(bool isGameShown) {
  // Sets the scale to 1 whatever it was before; a false argument changes nothing.
  if (isGameShown) engine::Time::SetTimeScale(1);
}

void SocialShareController::Login() {
  SocialService::LogInWithPublishPermissions({}, [](const engine::SocialLoginResult& result) {
    if (result.loggedIn) Log::Info(result.userId);
    else Log::Info("Canceled Login");
  });
}

void SocialShareController::Share() {
  engine::SharedLink link{CommunityLinks::kVideoSiteHome, "Velk Page messeage", "Here a link to website", ""};
  SocialService::ShareLink(link, [](const engine::SocialShareResult& result) {
    // A cancelled share with no error text logs the bare prefix.
    if (result.cancelled || !result.error.empty()) Log::Info("Share link Error: " + result.error);
    else if (!result.postId.empty()) Log::Info(result.postId);
    else Log::Info("Share succeed");
  });
}

}  // namespace NuskMobileAds
