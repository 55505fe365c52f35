// A health pick-up of the city levels: it bobs and turns, marks itself on the minimap, and when the
// player's car drives through it refills the city health bar once and disappears with its icon.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/city/IItemIngame.h"

namespace engine {
class BoxCollider;
class Collider;
class Image;
class MiniMapController;
class ParticleEffect;
class RectTransform;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace engine

class HealItem : public engine::Component, public IItemIngame {
 public:
  engine::Ref<engine::GameObject> healObject;
  engine::Ref<engine::ParticleEffect> effectHealing;
  engine::Ref<engine::BoxCollider> boxCollider;  // its own, taken at creation
  // Copied under the minimap's icon root for the icon.
  engine::Ref<engine::GameObject> iconTemplate;
  engine::Ref<engine::Transform> Target;  // own transform when unset
  engine::Vec3 OffSet;
  std::string Icon;  // sprite name, when set
  float Size = 20;
  bool isInteractable = true;
  bool OffScreen = true;
  float BorderOffScreen = 0.01f;
  float OffScreenSize = 10;

  // Set when the icon is made.
  engine::Ref<engine::Image> Graphic;
  engine::Ref<engine::RectTransform> RectRoot;
  engine::Ref<engine::GameObject> cacheItem;
  engine::Ref<engine::MiniMapController> MiniMap;

  static void Reflect(engine::TypeBuilder<HealItem>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;

  // Heals the city car to full, once per scene load.
  void Impact() override;

  // Places the icon over Target for a frame of dt seconds: position, edge pinning, compass pinning,
  // the eased size and the turn. The icon starts at its template's size.
  void PlaceIcon(float dt);

 private:
  void CreateIcon(engine::MiniMapController& map);
  bool picked_ = false;
};
