// A thing marked on the minimap: when it starts it makes its icon under the map's icon root, and
// each frame it places the icon over Target, pinned to the map's edge when the target is outside
// (OffScreen). Disabling the component or HideItem() hides the icon. A map that is off when the item
// starts is not used: the item looks again, each frame, once some map has come on since.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {

class GameObject;
class MiniMapController;
class RectTransform;
class Transform;

class MiniMapItem : public Component {
 public:
  Ref<GameObject> iconTemplate;  // copied for the icon; a plain image without one
  Ref<Transform> Target;         // own transform when unset
  Vec3 OffSet;
  std::string Icon;              // sprite name of the icon, when set
  float Size = 20;
  bool isInteractable = true;
  bool OffScreen = true;
  float BorderOffScreen = 0.01f;
  float OffScreenSize = 10;

  static void Reflect(TypeBuilder<MiniMapItem>& t);

  GameObject* icon() const { return icon_.get(); }
  // The icon's placement as last computed (centred units of the icon root).
  Vec2 iconPosition() const { return position_; }
  float iconSize() const { return size_; }
  bool onEdge() const { return onEdge_; }

  void ShowItem();
  void HideItem();
  bool hidden() const { return hidden_; }

  // Placement for this frame: position, edge pinning and the size target; the size eases by dt.
  void Place(float dt);

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateIconShown();
  // Makes the icon under a map that is on; false when there is none.
  bool Attach();
  Ref<GameObject> icon_;
  Ref<MiniMapController> map_;
  Vec2 position_;
  float size_ = 0;
  bool onEdge_ = false;
  bool hidden_ = false;
  bool started_ = false;
  uint64_t mapsSeen_ = 0;  // MiniMapController::EnabledCount() at the last look
};

}  // namespace engine
