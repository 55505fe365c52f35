/*
 * Maps between world space and screen space for one camera, computing everything on each call from
 * the transform, the projection fields and the screen size. Point-to-viewport and pixel-to-ray
 * share the same half-height and aspect arithmetic, run in opposite directions, so a change to one
 * needs the mirrored change in the other.
 */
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
  // The perspective half-height grows with depth: 60 degrees at z = 10 gives tan(30°) * 10, about
  // 5.77.
  float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg2Rad) * d.z;
  // Zero, as for a perspective point level with the camera, would divide by zero below.
  if (halfHeight == 0) return {0.5f, 0.5f, d.z};
  return {d.x / (2 * halfHeight * a) + 0.5f, d.y / (2 * halfHeight) + 0.5f, d.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  int w = Screen::width(), h = Screen::height();
  // Without a screen every point is its centre, so the ray is still the view's axis.
  float vx = w > 0 ? screen.x / static_cast<float>(w) - 0.5f : 0;
  float vy = h > 0 ? screen.y / static_cast<float>(h) - 0.5f : 0;
  const Transform& t = transform();
  float a = Aspect();
  if (orthographic) {
    Vec3 local{vx * 2 * orthographicSize * a, vy * 2 * orthographicSize, nearClipPlane};
    return {t.position() + t.rotation() * local, (t.rotation() * Vec3{0, 0, 1}).Normalized()};
  }
  float halfHeight = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  // Left unnormalised with z = 1, so scaling by nearClipPlane ends exactly on the near plane.
  Vec3 dir = Vec3{vx * 2 * halfHeight * a, vy * 2 * halfHeight, 1};
  Vec3 world = t.rotation() * dir;
  return {t.position() + world * nearClipPlane, world.Normalized()};
}

Camera* Camera::main() {
  for (GameObject* o : GameObject::FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : o->GetComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace engine
