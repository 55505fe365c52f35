#include "engine/vehicle/MiniMapController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
struct MiniMapState {
  std::function<int()> defaultTargetIndex;
};
}  // namespace

void MiniMapController::Reflect(TypeBuilder<MiniMapController>& t) {
  t.Field("m_Target", &MiniMapController::m_Target)
      .Field("AllCars", &MiniMapController::AllCars)
      .Field("mapCamera", &MiniMapController::mapCamera)
      .Field("iconRoot", &MiniMapController::iconRoot)
      .Field("iconMultiplier", &MiniMapController::iconMultiplier)
      .Field("compassMode", &MiniMapController::compassMode)
      .Field("compassSize", &MiniMapController::compassSize)
      .Field("iconsUpright", &MiniMapController::iconsUpright)
      .Field("followTarget", &MiniMapController::followTarget);
}

Vec2 MiniMapController::halfSize() const {
  if (!iconRoot) return {};
  Rect r = iconRoot->rect();
  return {r.width * 0.5f, r.height * 0.5f};
}

Vec2 MiniMapController::WorldToIcon(Vec3 world) const {
  if (!mapCamera || !iconRoot) return {};
  Vec3 vp = mapCamera->WorldToViewportPoint(world);
  Vec2 half = halfSize();
  return {(vp.x - 0.5f) * 2 * half.x, (vp.y - 0.5f) * 2 * half.y};
}

float MiniMapController::yaw() const {
  return (mapCamera ? mapCamera->transform() : transform()).eulerAngles().y;
}

void MiniMapController::SetDefaultTargetIndexSource(std::function<int()> source) {
  Engine::Current().Module<MiniMapState>().defaultTargetIndex = std::move(source);
}

void MiniMapController::Awake() {
  if (m_Target) return;
  auto& source = Engine::Current().Module<MiniMapState>().defaultTargetIndex;
  if (!source) return;
  int i = source();
  if (i >= 0 && i < static_cast<int>(AllCars.size()) && AllCars[static_cast<size_t>(i)])
    m_Target = Ref<Transform>(&AllCars[static_cast<size_t>(i)]->transform());
}

void MiniMapController::Update() {
  if (!followTarget || !m_Target || !mapCamera) return;
  Transform& cam = mapCamera->transform();
  Vec3 at = m_Target->position();
  cam.SetPosition({at.x, cam.position().y, at.z});
}

}  // namespace engine
