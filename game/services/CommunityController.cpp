/*
 * Sends the player to outside pages through Application::OpenURL. The store address is built in
 * Start from the app's identifier, while the other addresses are constants or fields with constant
 * defaults.
 */
#include "game/services/CommunityController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/device/Device.h"

namespace NuskMobileAds {

void CommunityController::Reflect(engine::TypeBuilder<CommunityController>& t) {
  // Handlers are registered under text names, so renaming one here breaks whatever refers to it by
  // name. The store address is left out because Start computes it.
  t.Field("urlYoutube", &CommunityController::urlYoutube)
      .Field("urlTiktok", &CommunityController::urlTiktok)
      .Handler("RateGame", &CommunityController::RateGame)
      .Handler("OpenFacebook", &CommunityController::OpenFacebook)
      .Handler("OpenYoutube", &CommunityController::OpenYoutube)
      .Handler("OpenTiktok", &CommunityController::OpenTiktok)
      .Handler("OpenInstagram", &CommunityController::OpenInstagram)
      .Handler("MoreGame", &CommunityController::MoreGame);
}

void CommunityController::Start() {
  // The pattern is a pointer constant, so fmt::runtime parses it at run time; "{0}" takes the
  // identifier.
  url = fmt::format(fmt::runtime(CommunityLinks::kStorePage), engine::Application::identifier());
}

void CommunityController::RateGame() {
  // Empty until Start has run: an earlier call only logs a warning.
  if (url.empty()) {
    engine::Log::Warning("Unable to open URL, invalid OS");
    return;
  }
  engine::Application::OpenURL(url);
}

void CommunityController::OpenFacebook() { engine::Application::OpenURL(CommunityLinks::kPublisherPage); }
void CommunityController::OpenYoutube() { engine::Application::OpenURL(urlYoutube); }
void CommunityController::OpenTiktok() { engine::Application::OpenURL(urlTiktok); }
void CommunityController::OpenInstagram() { engine::Application::OpenURL(CommunityLinks::kPhotoNetwork); }
void CommunityController::MoreGame() { engine::Application::OpenURL(CommunityLinks::kDeveloperPage); }

}  // namespace NuskMobileAds
