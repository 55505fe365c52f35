// A breakable city prop: when the player's car runs into it, it vanishes a little later and comes
// back at its start place some seconds after that.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
struct Collision;
}  // namespace engine

class BrakableItems : public engine::Component {
 public:
  // Game seconds from the hit to hiding, and from hiding to coming back.
  static constexpr float kHideDelay = 5;
  static constexpr float kReturnDelay = 10;

  engine::Ref<engine::Rigidbody> carObj;
  bool iscolling = false;  // hit and waiting to come back
  engine::Vec3 carPosition;

  void Start() override;
  void OnCollisionEnter(engine::Collision& collision) override;

 private:
  void HideForAWhile();
  void ComeBack();
};
