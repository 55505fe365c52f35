// Puts the cross-promotion media into a screen: the start and end-game videos, the settings banner
// and icons. Placed in a screen with everything switched off, it only hides its video panels.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class VideoPlayer;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace Orbelt::CrossPromotion {

class CrossPromotionController : public engine::Component {
 public:
  static engine::Ref<CrossPromotionController> instance;

  engine::Ref<engine::Image> sprBannerSetting;
  engine::Ref<engine::VideoPlayer> videoPlayer;         // its parent is the start video panel
  engine::Ref<engine::VideoPlayer> videoPlayerEndGame;  // its parent is the end-game video panel

  static void Reflect(engine::TypeBuilder<CrossPromotionController>& t);
  void Awake() override;
  void Start() override;

  void ShowVideo111();
  void ShowVideo();
  void ShowVideoEndGame();
  void ShowBannerInSettings();
  void ShowBanner(engine::Image* image);
  void ShowIcon(engine::Image* image);
  void PressedCloseVideoMain();
  void PressedCloseVideoEndGame();
};

}  // namespace Orbelt::CrossPromotion
