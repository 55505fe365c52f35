// A UI rectangle that shows what a camera sees (a map or a mirror): the world is drawn from that
// camera into the rectangle while the camera is active and enabled.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

namespace engine {

class CameraView : public Component {
 public:
  Ref<Camera> camera;

  static void Reflect(TypeBuilder<CameraView>& t) { t.Field("camera", &CameraView::camera); }
};

}  // namespace engine
