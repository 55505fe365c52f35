// The full-map view: a panel showing an orthographic camera high over the city, over the whole map
// (view 3) or over the car at two zooms (views 1 and 2). Play stands still while it is open.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}

class mipmapopenScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> FullMapPanel;
  engine::Ref<engine::Camera> FullMapCamera;
  float CamValue2x = 2387.074f;
  float CamValue4x = 1193.537f;
  float FullMap = 855;
  float FullMapHeight = 250;
  engine::Vec3 CamPos;
  engine::Ref<engine::GameObject> cameraposformap;
  // Optional icons on the map picture (children of the rectangle showing FullMapCamera, centred in
  // it): where the car is, and the running level's finish. Hidden when off the picture.
  engine::Ref<engine::RectTransform> playerMarker;
  engine::Ref<engine::RectTransform> targetMarker;

  static void Reflect(engine::TypeBuilder<mipmapopenScript>& t);

  void FullMapActive(bool Active);
  void FullMapSwitchView(int number);
  bool isOpen() const { return open_; }

  // Another screen that resumes play (the pause menu opened by the back key over the map) must not
  // let the city run under the open map.
  void LateUpdate() override;

 private:
  void Place(engine::Vec3 over, float size);
  void Mark(engine::RectTransform* marker, const engine::Transform* at);
  bool open_ = false;
};
