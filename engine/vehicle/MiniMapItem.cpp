#include "engine/vehicle/MiniMapItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/MiniMapController.h"

namespace engine {

void MiniMapItem::Reflect(TypeBuilder<MiniMapItem>& t) {
  t.Field("iconTemplate", &MiniMapItem::iconTemplate)
      .Field("Target", &MiniMapItem::Target)
      .Field("OffSet", &MiniMapItem::OffSet)
      .Field("Icon", &MiniMapItem::Icon)
      .Field("Size", &MiniMapItem::Size)
      .Field("isInteractable", &MiniMapItem::isInteractable)
      .Field("OffScreen", &MiniMapItem::OffScreen)
      .Field("BorderOffScreen", &MiniMapItem::BorderOffScreen)
      .Field("OffScreenSize", &MiniMapItem::OffScreenSize)
      .Handler("ShowItem", &MiniMapItem::ShowItem)
      .Handler("HideItem", &MiniMapItem::HideItem);
}

void MiniMapItem::Start() {
  started_ = true;
  if (!Target) Target = Ref<Transform>(&transform());
  if (Attach()) return;
  // A map that is only switched off for now (a tutorial's intro) is waited for without a word.
  MiniMapController* any = FindObjectOfType<MiniMapController>(true);
  if (!any || !any->iconRoot) Log::Warning("You need a MiniMap in scene for use MiniMap Items.");
}

bool MiniMapItem::Attach() {
  mapsSeen_ = MiniMapController::EnabledCount();
  MiniMapController* map = FindObjectOfType<MiniMapController>();
  if (!map || !map->iconRoot) return false;
  map_ = Ref<MiniMapController>(map);
  Transform* root = &map->iconRoot->transform();
  GameObject* icon = iconTemplate ? Instantiate(*iconTemplate, root) : Engine::Current().CreateGameObject("MiniMapIcon", root);
  icon->SetActive(true);
  auto* rect = icon->GetComponent<RectTransform>();
  if (!rect) rect = icon->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  auto* image = icon->GetComponent<Image>();
  if (!image) image = icon->AddComponent<Image>();
  if (!Icon.empty()) image->SetSprite(Icon);
  image->raycastTarget = isInteractable;
  icon_ = Ref<GameObject>(icon);
  size_ = Size * map->iconMultiplier;
  Place(0);
  UpdateIconShown();
  return true;
}

void MiniMapItem::Update() {
  if (!map_ && !icon_ && mapsSeen_ != MiniMapController::EnabledCount()) Attach();
  Place(Time::deltaTime());
}

void MiniMapItem::Place(float dt) {
  if (!map_ || !icon_ || !Target) return;
  const MiniMapController& map = *map_;
  Vec3 t = Target->position();
  // The target's height is dropped, so only OffSet can lift the mapped point off the ground plane.
  Vec2 p = map.WorldToIcon(Vec3{t.x, 0, t.z} + OffSet);
  Vec2 half = map.halfSize();
  onEdge_ = false;
  if (OffScreen) {
    // Floored at zero because std::clamp needs its lower bound not above its upper, which a border
    // wider than the half size would break.
    float maxX = std::max(half.x - BorderOffScreen, 0.0f), maxY = std::max(half.y - BorderOffScreen, 0.0f);
    p.x = std::clamp(p.x, -maxX, maxX);
    p.y = std::clamp(p.y, -maxY, maxY);
    onEdge_ = std::fabs(p.x) == maxX || std::fabs(p.y) == maxY;
  }
  if (map.compassMode && map.m_Target) {
    Vec2 d = map.WorldToIcon(t) - map.WorldToIcon(map.m_Target->position());
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // An item at the followed target's own map position has no direction, and dividing by its
    // length would fail.
    if (len > 0) {
      Vec2 n{d.x / len, d.y / len};
      // compassSize acts as a diameter: 100 with direction (0.6, 0.8) pins the icon at (30.5,
      // 40.5).
      Vec2 pin{map.compassSize * n.x / 2 + 0.5f, map.compassSize * n.y / 2 + 0.5f};
      if (std::fabs(p.x) >= std::fabs(pin.x)) {
        p = pin;
        onEdge_ = true;
      }
    }
  }
  position_ = p;
  float wanted = (onEdge_ ? OffScreenSize : Size) * map.iconMultiplier;
  // Closes a share of the gap: going from 20 to 10 with dt 0.025 the factor is 0.2, giving 18. The
  // clamp stops long frames from overshooting.
  size_ += (wanted - size_) * std::clamp(8 * dt, 0.0f, 1.0f);

  if (auto* rect = icon_->GetComponent<RectTransform>()) {
    rect->anchoredPosition = position_;
    rect->sizeDelta = {size_, size_};
  }
  if (!map.iconsUpright)
    icon_->transform().SetLocalRotation(Quat::Euler(0, 0, map.yaw() - Target->eulerAngles().y));
}

void MiniMapItem::ShowItem() {
  hidden_ = false;
  UpdateIconShown();
}

void MiniMapItem::HideItem() {
  hidden_ = true;
  UpdateIconShown();
}

void MiniMapItem::OnEnable() { UpdateIconShown(); }

void MiniMapItem::OnDisable() { UpdateIconShown(); }

void MiniMapItem::OnDestroy() {
  // The icon hangs under the map's root, not under this object, so it has to be destroyed
  // explicitly.
  if (icon_) Destroy(icon_.get());
}

// Calls made before Start find no icon, but hidden_ is kept and Start applies it.
void MiniMapItem::UpdateIconShown() {
  if (icon_) icon_->SetActive(!hidden_ && isActiveAndEnabled());
}

}  // namespace engine
