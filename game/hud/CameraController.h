// A camera that turns by the player's drags and then faces its target: the drag adds yaw, which
// fades back toward none at _lerpRate a frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class Transform;
}

class CameraController : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float _lerpRate = 0.1f;
  float _xRotation = 0;
  float _yYRotation = 0;

  static void Reflect(engine::TypeBuilder<CameraController>& t);

  void Rotate(float xMovement, float yMovement);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;  // 0: not listening
};
