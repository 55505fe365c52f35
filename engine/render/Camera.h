// A view into the world: projection settings and the world-to-viewport mapping that the follow
// camera and the minimap use. The renderer draws the screen from the main camera (see Renderer.h).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

// A half-line in world space; direction is unit length.
struct Ray {
  Vec3 origin;
  Vec3 direction;
};

class Camera : public Component {
 public:
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height, world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float aspect = 0;            // width / height; 0 follows the screen
  int cullingMask = -1;        // the layers it draws: bit n for objects on layer n (all by default)

  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("aspect", &Camera::aspect)
        .Field("cullingMask", &Camera::cullingMask);
  }

  float Aspect() const;
  // x, y in 0..1 across the view (0, 0 bottom left), z the distance in front of the camera.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // The ray through a screen point (pixels from the bottom-left corner), starting on the near plane.
  Ray ScreenPointToRay(Vec2 screen) const;
  // The first active and enabled camera on an object tagged "MainCamera"; null without one.
  static Camera* main();
};

}  // namespace engine
