/*
 * Shows or hides screen objects according to what CrossPromotionManager holds at the moment of
 * each call. Start hides both video panels and then tries the start video; the end-game video and
 * settings banner wait for their handlers, which test the master flag and then the stored switch.
 * A missing manager counts as promotion off. The manager's SetUp has to run first: until then the
 * video address is empty and the pictures are null, so the panels and images end up hidden.
 */
#include "game/services/CrossPromotionController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/render/RuntimeSprites.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "game/services/CrossPromotionManager.h"

namespace Orbelt::CrossPromotion {

using engine::Log;

engine::Ref<CrossPromotionController> CrossPromotionController::instance;
// The comma expression registers the reset during static initialisation and yields true; the
// constant exists only to trigger that.
static const bool kResetInstance =
    (engine::RunStatics::Register([] { CrossPromotionController::instance.Reset(); }), true);

namespace {
// Returns null only for a null player, so callers test the player first and then use the result
// unchecked.
engine::GameObject* Panel(engine::VideoPlayer* p) {
  if (!p) return nullptr;
  engine::Transform* parent = p->transform().parent();
  return parent ? &parent->gameObject() : &p->gameObject();
}
CrossPromotionManager* Manager() { return CrossPromotionManager::instance.get(); }

// Plays the current video on a player whose panel is shown; hides the panel without one.
void PlayOn(engine::VideoPlayer* player) {
  CrossPromotionManager* m = Manager();
  std::string url = m ? m->GetVideoURL() : std::string();
  if (url.empty()) {
    Log::Info("No Video");
    Panel(player)->SetActive(false);
    return;
  }
  Log::Info("Video");
  // The panel goes on before Play, so the player is not started inside a hidden panel.
  Panel(player)->SetActive(true);
  player->url = url;
  player->Play();
}
}  // namespace

void CrossPromotionController::Reflect(engine::TypeBuilder<CrossPromotionController>& t) {
  t.Field("sprBannerSetting", &CrossPromotionController::sprBannerSetting)
      .Field("videoPlayer", &CrossPromotionController::videoPlayer)
      .Field("videoPlayerEndGame", &CrossPromotionController::videoPlayerEndGame)
      .Handler("ShowVideo111", &CrossPromotionController::ShowVideo111)
      .Handler("ShowVideo", &CrossPromotionController::ShowVideo)
      .Handler("ShowVideoEndGame", &CrossPromotionController::ShowVideoEndGame)
      .Handler("ShowBannerInSettings", &CrossPromotionController::ShowBannerInSettings)
      .Handler("PressedCloseVideoMain", &CrossPromotionController::PressedCloseVideoMain)
      .Handler("PressedCloseVideoEndGame", &CrossPromotionController::PressedCloseVideoEndGame);
}

void CrossPromotionController::Awake() {
  // The first controller keeps the slot; a later one still works through its own handlers but is
  // not reachable through instance.
  if (!instance) instance = this;
}

void CrossPromotionController::Start() {
  // Both players are required here: with only one assigned, no panel is hidden and the start video
  // is not tried.
  if (!videoPlayer || !videoPlayerEndGame) return;
  Panel(videoPlayer.get())->SetActive(false);
  Panel(videoPlayerEndGame.get())->SetActive(false);
  ShowVideo111();
}

void CrossPromotionController::ShowVideo111() {
  if (!videoPlayer) return;
  CrossPromotionManager* m = Manager();
  if (!m || !m->EnableCrossPromotion) {
    Panel(videoPlayer.get())->SetActive(false);
  } else if (m->EnableVideoOnStart()) {
    ShowVideo();
  }
}

void CrossPromotionController::ShowVideo() {
  // Tests neither the master flag nor the start switch; ShowVideo111 is the gated way in.
  if (videoPlayer) PlayOn(videoPlayer.get());
}

void CrossPromotionController::ShowVideoEndGame() {
  // A panel already on screen is left alone, so a repeated call does not restart its video.
  if (!videoPlayerEndGame || videoPlayerEndGame->gameObject().activeInHierarchy()) return;
  CrossPromotionManager* m = Manager();
  if (!m || !m->EnableCrossPromotion) {
    Panel(videoPlayerEndGame.get())->SetActive(false);
  } else if (m->EnableVideoOnEndgame()) {
    PlayOn(videoPlayerEndGame.get());
  }
}

void CrossPromotionController::ShowBannerInSettings() {
  if (!sprBannerSetting || sprBannerSetting->gameObject().activeSelf()) return;
  CrossPromotionManager* m = Manager();
  if (!m || !m->EnableCrossPromotion) {
    sprBannerSetting->gameObject().SetActive(false);
  } else if (m->EnableBannerOnSetting()) {
    ShowBanner(sprBannerSetting.get());
  }
}

void CrossPromotionController::ShowBanner(engine::Image* image) {
  if (!image) return;
  Log::Info("Show Banner Cross");
  CrossPromotionManager* m = Manager();
  // appBanner stays null until a banner download has succeeded, so a call made before that hides
  // the image.
  if (!m || !m->appBanner) {
    Log::Info("No Banner Cross");
    image->gameObject().SetActive(false);
    return;
  }
  image->SetSprite(engine::RuntimeSprites::Add(m->appBanner));
  image->gameObject().SetActive(true);
}

void CrossPromotionController::ShowIcon(engine::Image* image) {
  if (!image) return;
  Log::Info("Show Icon");
  CrossPromotionManager* m = Manager();
  engine::Transform* parent = image->transform().parent();
  // The parent is switched together with the icon, so whatever surrounds the image disappears with
  // it; an image without a parent is switched itself.
  engine::GameObject& holder = parent ? parent->gameObject() : image->gameObject();
  if (!m || !m->appIcon) {
    Log::Info("No Icon");
    holder.SetActive(false);
    return;
  }
  image->SetSprite(engine::RuntimeSprites::Add(m->appIcon));
  holder.SetActive(true);
}

void CrossPromotionController::PressedCloseVideoMain() {
  if (videoPlayer) Panel(videoPlayer.get())->SetActive(false);
}

void CrossPromotionController::PressedCloseVideoEndGame() {
  if (videoPlayerEndGame) Panel(videoPlayerEndGame.get())->SetActive(false);
}

}  // namespace Orbelt::CrossPromotion
