#include "game/hud/CameraController.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/hud/InputManager.h"

void CameraController::Reflect(engine::TypeBuilder<CameraController>& t) {
  t.Field("target", &CameraController::target)
      .Field("_lerpRate", &CameraController::_lerpRate)
      .Field("_xRotation", &CameraController::_xRotation)
      .Field("_yYRotation", &CameraController::_yYRotation);
}

void CameraController::Start() {
  if (listener_) return;
  // The event outlives scenes: the handle makes a listener of a destroyed camera a no-op even
  // before OnDestroy removes it.
  engine::Ref<CameraController> self(this);
  listener_ = InputManager::MouseMoved.AddListener([self](float x, float y) {
    if (CameraController* c = self.get()) c->Rotate(x, y);
  });
}

void CameraController::OnDestroy() {
  if (listener_) InputManager::MouseMoved.RemoveListener(listener_);
  listener_ = 0;
}

void CameraController::Rotate(float xMovement, float yMovement) {
  _xRotation += xMovement;
  _yYRotation += yMovement;
}

void CameraController::Update() {
  const float r = std::clamp(_lerpRate, 0.0f, 1.0f);
  _xRotation -= _xRotation * r;
  _yYRotation -= _yYRotation * r;
  engine::Transform& self = transform();
  self.Rotate(engine::Vec3{0, _xRotation, 0});
  if (target) self.LookAt(*target);
}
