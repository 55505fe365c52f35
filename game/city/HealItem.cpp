#include "game/city/HealItem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/MiniMapController.h"
#include "engine/vehicle/ParticleEffect.h"
#include "game/city/LevelManager.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kTurnPerFrame = 0.5f;  // degrees about the vertical axis
constexpr float kSizeEasing = 8;       // fraction of the way per second
}  // namespace

void HealItem::Reflect(engine::TypeBuilder<HealItem>& t) {
  t.Field("healObject", &HealItem::healObject)
      .Field("effectHealing", &HealItem::effectHealing)
      .Field("iconTemplate", &HealItem::iconTemplate)
      .Field("Target", &HealItem::Target)
      .Field("OffSet", &HealItem::OffSet)
      .Field("Icon", &HealItem::Icon)
      .Field("Size", &HealItem::Size)
      .Field("isInteractable", &HealItem::isInteractable)
      .Field("OffScreen", &HealItem::OffScreen)
      .Field("BorderOffScreen", &HealItem::BorderOffScreen)
      .Field("OffScreenSize", &HealItem::OffScreenSize);
}

void HealItem::Awake() { boxCollider = GetComponent<engine::BoxCollider>(); }

void HealItem::Start() {
  engine::Tweens::MoveBy(transform(), Vec3{0, 1, 0}, 1)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);

  engine::MiniMapController* map = engine::FindObjectOfType<engine::MiniMapController>();
  if (!map) {
    Log::Warning("You need a MiniMap in scene for use MiniMap Items.");
    return;
  }
  // A broken icon must not stop the pick-up from working.
  try {
    CreateIcon(*map);
  } catch (const std::exception& e) {
    Log::Error("HealItem on '{}': its minimap icon could not be made ({})", gameObject().name, e.what());
  }
}

void HealItem::CreateIcon(engine::MiniMapController& map) {
  if (!map.iconRoot) {
    Log::Error("HealItem on '{}': the minimap has no icon root, so the pick-up has no icon", gameObject().name);
    return;
  }
  if (!iconTemplate) {
    Log::Error("HealItem on '{}': iconTemplate is not set, so the pick-up has no icon", gameObject().name);
    return;
  }
  GameObject* icon = engine::Instantiate(*iconTemplate, &map.iconRoot->transform());
  if (!icon) return;
  icon->SetActive(true);
  auto* rect = icon->GetComponent<engine::RectTransform>();
  if (!rect) rect = icon->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  auto* image = icon->GetComponent<engine::Image>();
  if (!image) image = icon->AddComponent<engine::Image>();
  if (!Icon.empty()) image->SetSprite(Icon);
  image->raycastTarget = isInteractable;
  if (!Target) Target = engine::Ref<engine::Transform>(&transform());
  Graphic = image;
  RectRoot = map.iconRoot;
  cacheItem = icon;
  MiniMap = &map;
}

void HealItem::Update() {
  transform().Rotate(Vec3::up(), kTurnPerFrame, engine::Space::World);
  PlaceIcon(engine::Time::deltaTime());
}

void HealItem::PlaceIcon(float dt) {
  engine::MiniMapController* map = MiniMap.get();
  GameObject* icon = cacheItem.get();
  engine::Transform* target = Target.get();
  if (!map || !icon || !target) return;
  auto* rect = icon->GetComponent<engine::RectTransform>();
  if (!rect) return;

  Vec3 at = target->position();
  Vec2 p = map->WorldToIcon(Vec3{at.x, 0, at.z} + OffSet);
  Vec2 half = map->halfSize();
  const float right = half.x - BorderOffScreen, top = half.y - BorderOffScreen;
  if (OffScreen) {
    p.x = std::min(std::max(p.x, -right), right);
    p.y = std::min(std::max(p.y, -top), top);
  }
  // The left edge is measured past the border, so an icon pinned there keeps its normal size.
  bool onEdge = p.x == right || p.y == top || p.x == -half.x - BorderOffScreen || p.y == BorderOffScreen - half.y;

  if (map->compassMode && map->m_Target) {
    const engine::Transform& view = map->mapCamera ? map->mapCamera->transform() : map->transform();
    Vec3 d = view.InverseTransformDirection(target->position() - map->m_Target->position());
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 0) {
      Vec2 pin{map->compassSize * (d.x / len) / 2 + 0.5f, map->compassSize * (d.y / len) / 2 + 0.5f};
      if (std::fabs(p.x) >= std::fabs(pin.x)) {
        p = pin;
        onEdge = true;
      }
    }
  }

  float wanted = (onEdge ? OffScreenSize : Size) * map->iconMultiplier;
  float size = rect->sizeDelta.x;
  size += (wanted - size) * std::clamp(kSizeEasing * dt, 0.0f, 1.0f);
  rect->anchoredPosition = p;
  rect->sizeDelta = {size, size};
  if (!map->iconsUpright)
    icon->transform().SetLocalRotation(engine::Quat::Euler(0, 0, map->yaw() - target->eulerAngles().y));
}

void HealItem::OnTriggerEnter(engine::Collider& other) {
  if (picked_ || !other.CompareTag("Player")) return;
  Impact();
  if (GameObject* icon = cacheItem.get()) icon->SetActive(false);
}

void HealItem::Impact() {
  if (picked_) return;
  picked_ = true;
  if (engine::ParticleEffect* effect = effectHealing.get()) effect->Play();
  LevelManager* level = LevelManager::StaticInstance.get();
  if (level && level->HeathBar) level->HeathBar->fillAmount = 1;
  else Log::Error("HealItem on '{}': there is no city health bar to refill", gameObject().name);
  if (engine::BoxCollider* trigger = boxCollider.get()) trigger->SetEnabled(false);
  if (GameObject* shown = healObject.get()) shown->SetActive(false);
}

void HealItem::OnDestroy() {
  if (GameObject* icon = cacheItem.get()) engine::Destroy(icon);
}
