// Wrapper of the social sign-in and share SDK: initialises it, signs in and shares the game's
// link. The facade holds it; results are only logged, nothing is shown to the player.
#pragma once
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace NuskMobileAds {

class SocialShareController : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<SocialShareController>& t);
  void Awake() override;

  void OnHideGame(bool isGameShown);
  void Login();
  void Share();

 private:
  void InitCallback();
};

}  // namespace NuskMobileAds
