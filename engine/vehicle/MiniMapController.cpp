#include "engine/vehicle/MiniMapController.h"

#include <atomic>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
struct MiniMapState {
  std::function<int()> defaultTargetIndex;
};
std::atomic<uint64_t> enabledCount{0};
}  // namespace

void MiniMapController::OnEnable() { ++enabledCount; }

uint64_t MiniMapController::EnabledCount() { return enabledCount.load(); }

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
  const RectTransform* root = iconRoot.get();
  if (!root) return {};
  auto frame = static_cast<uint64_t>(Time::frameCount());
  int w = Screen::width(), h = Screen::height();
  // A change of root or screen size within the same frame also forces a fresh measurement.
  if (cache_.frame != frame || cache_.root != root || cache_.screenW != w || cache_.screenH != h) {
    Rect r = root->rect();
    cache_.half = {r.width * 0.5f, r.height * 0.5f};
    cache_.frame = frame;
    cache_.root = root;
    cache_.screenW = w;
    cache_.screenH = h;
  }
  return cache_.half;
}

Vec2 MiniMapController::WorldToIcon(Vec3 world) const {
  if (!mapCamera || !iconRoot) return {};
  Vec3 vp = mapCamera->WorldToViewportPoint(world);
  Vec2 half = halfSize();
  // The viewport runs from 0 to 1, so x = 0.75 with a half width of 100 lands at 0.25 * 2 * 100 =
  // 50 right of centre.
  return {(vp.x - 0.5f) * 2 * half.x, (vp.y - 0.5f) * 2 * half.y};
}

float MiniMapController::yaw() const {
  Quat r = (mapCamera ? mapCamera->transform() : transform()).rotation();
  // The cache starts at (2, 2, 2, 2), which no unit rotation equals, so the first call computes
  // the yaw.
  if (std::memcmp(&r, &cache_.yawOf, sizeof r) != 0) {  // bit for bit: -0 and 0 may turn differently
    cache_.yawOf = r;
    cache_.yaw = r.EulerAngles().y;
  }
  return cache_.yaw;
}

void MiniMapController::SetDefaultTargetIndexSource(std::function<int()> source) {
  Engine::Current().Module<MiniMapState>().defaultTargetIndex = std::move(source);
}

void MiniMapController::Awake() {
  if (m_Target) return;
  auto& source = Engine::Current().Module<MiniMapState>().defaultTargetIndex;
  // Calling an empty std::function would throw.
  if (!source) return;
  int i = source();
  if (i >= 0 && i < static_cast<int>(AllCars.size()) && AllCars[static_cast<size_t>(i)])
    m_Target = Ref<Transform>(&AllCars[static_cast<size_t>(i)]->transform());
}

void MiniMapController::Update() {
  if (!followTarget || !m_Target || !mapCamera) return;
  Transform& cam = mapCamera->transform();
  Vec3 at = m_Target->position();
  // Only x and z follow; the camera keeps its own height.
  cam.SetPosition({at.x, cam.position().y, at.z});
}

}  // namespace engine
