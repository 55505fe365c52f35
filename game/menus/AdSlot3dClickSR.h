// Taps on the world-space ad slots: a press of the primary pointer button casts a ray from this
// object's camera and, when it hits a slot object known by name, opens that slot's ad.
#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menus/RegisterMy3DGameObj.h"

namespace engine {
template <typename T>
class TypeBuilder;
class Camera;
}  // namespace engine

class AdSlot3dClickSR : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;  // this object's camera, taken at start
  engine::Ref<RegisterMy3DGameObj> inGameAdsObj;
  engine::Ref<RegisterMy3DGameObj> inGameAdsObjad;
  engine::Ref<RegisterMy3DGameObj> inGameAdsObjad1;
  engine::Ref<RegisterMy3DGameObj> inGameAdsObjad2;
  engine::Ref<RegisterMy3DGameObj> inGameAdsObjad3;

  static void Reflect(engine::TypeBuilder<AdSlot3dClickSR>& t);

  void Start() override;
  void Update() override;

  // The slot a hit object of this name opens; null for any other name.
  RegisterMy3DGameObj* SlotNamed(std::string_view name) const;
};
