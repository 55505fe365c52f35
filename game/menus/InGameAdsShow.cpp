/*
 * Keeps the ad hooks callable by name: the two banner handlers pass through ShowBanner to the
 * RewardedAdController, and the other registered handlers have empty bodies. The scene jump and
 * the refresh routine stand apart from that path.
 */
#include "game/menus/InGameAdsShow.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "game/menus/RewardedAdController.h"

InGameAdsShow::InGameAdsShow() {
  // The number is padded to two digits, from ingame_slot_01 to ingame_slot_16.
  for (int i = 1; i <= 16; ++i) unitList.push_back(fmt::format("ingame_slot_{:02}", i));
}

void InGameAdsShow::Reflect(engine::TypeBuilder<InGameAdsShow>& t) {
  t.Field("delay", &InGameAdsShow::delay)
      .Handler("ShowGarageBanner", &InGameAdsShow::ShowGarageBanner)
      .Handler("ShowGamePlayBanner", &InGameAdsShow::ShowGamePlayBanner)
      .Handler("LoadAds", &InGameAdsShow::LoadAds)
      .Handler("ShowModeimageAds", &InGameAdsShow::ShowModeimageAds)
      .Handler("RefreshInGameAds", &InGameAdsShow::RefreshInGameAds);
}

void InGameAdsShow::moveToNextScene() {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (active && active->buildIndex == 0) engine::SceneManager::LoadScene(1);
}

void InGameAdsShow::ShowGarageBanner() { ShowBanner("ShowGarageBanner"); }

void InGameAdsShow::ShowGamePlayBanner() { ShowBanner("ShowGamePlayBanner"); }

void InGameAdsShow::ShowBanner(const char* from) {
  // Without a controller the request is logged and dropped; `from` only names the handler in that
  // line.
  if (!RewardedAdController::Instance) {
    engine::Log::Error("InGameAdsShow.{}: there is no RewardedAdController", from);
    return;
  }
  RewardedAdController::Instance->ShowBanner();
}

engine::Routine InGameAdsShow::RefreshRepeatInGameAds() {
  co_await engine::Wait::Seconds(delay);
  // With the default delay of 1, lines appear after about 1, 71 and 141 seconds.
  while (true) {
    engine::Log::Info("In-game ads refreshed");
    co_await engine::Wait::Seconds(70);
  }
}
