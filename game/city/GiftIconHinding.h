// A trigger on the city free-drive route that takes one gift hint off the HUD when the player's
// car passes it: the child checkpointNo + 5 of gifticonsbaseObj.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
template <typename T>
class TypeBuilder;
}  // namespace engine

class GiftIconHinding : public engine::Component {
 public:
  // The child index of the hint for checkpoint 0.
  static constexpr int kFirstHint = 5;

  engine::Ref<engine::GameObject> gifticonsbaseObj;
  int checkpointNo = 0;

  static void Reflect(engine::TypeBuilder<GiftIconHinding>& t);

  void OnTriggerEnter(engine::Collider& other) override;
};
