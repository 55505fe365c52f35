// Opens the game's store page and the publisher's community pages (the facade's link operations
// and scene buttons call it).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/services/CommunityLinks.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace NuskMobileAds {

class CommunityController : public engine::Component {
 public:
  std::string url;  // the store page, known once the component has started
  std::string urlYoutube = CommunityLinks::kVideoChannel;
  std::string urlTiktok = CommunityLinks::kShortVideoPage;

  static void Reflect(engine::TypeBuilder<CommunityController>& t);
  void Start() override;

  void RateGame();
  void OpenFacebook();
  void OpenYoutube();
  void OpenTiktok();
  void OpenInstagram();
  void MoreGame();
};

}  // namespace NuskMobileAds
