// The older earn-coins box: each of its three links pays "COIN" once, on the first press, and
// opens its page on every press.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class earnCoin : public engine::Component {
 public:
  engine::Ref<engine::GameObject> EarnCoinBox;  // slides in with its TweenPosition
  engine::Ref<engine::GameObject> EArnObject;   // shown while the box is open
  engine::Ref<engine::GameObject> privacy;      // hidden while the box is open

  static void Reflect(engine::TypeBuilder<earnCoin>& t);

  void EarnCoin();
  void Cross();
  void GameDownLOadCoin();
  void youtube();
  void FbookCoin();

 private:
  // Pays `coins` when `key` is still 0 and marks it paid, then opens the page and closes the box.
  void LinkReward(const char* key, int coins, const std::string& page, const char* link);
};
