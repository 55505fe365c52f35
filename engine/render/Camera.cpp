#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"

namespace engine {

float Camera::Aspect() const {
  if (aspect > 0) return aspect;
  int w = Screen::width(), h = Screen::height();
  return (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  Vec3 d = t.rotation().Inverse() * (world - t.position());
  float a = Aspect();
  float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg2Rad) * d.z;
  if (halfHeight == 0) return {0.5f, 0.5f, d.z};
  return {d.x / (2 * halfHeight * a) + 0.5f, d.y / (2 * halfHeight) + 0.5f, d.z};
}

Camera* Camera::main() {
  for (GameObject* o : GameObject::FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : o->GetComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace engine
