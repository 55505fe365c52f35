// The chase camera of the city car: stays `distance` behind the car and `height` above it, turns
// after it with damping that grows with speed, widens its field of view with speed, and swings to
// the front while the car reverses fast. It is the third-person view: while the vehicle camera on
// the same object shows another view (wheel, hood), that view places the camera.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class Camera;
class Rigidbody;
class Transform;
}  // namespace engine

class follow : public engine::Component {
 public:
  // After the vehicle camera, so that in the third-person view this one has the last word.
  static constexpr int kExecutionOrder = 10;

  engine::Ref<engine::Transform> playerCar;  // unset: the city level's car
  engine::Ref<engine::Rigidbody> playerRigid;
  engine::Ref<engine::Camera> cam;
  float distance = 6;
  float height = 2;
  float heightOffset = 0.75f;
  float heightDamping = 2;
  float rotationDamping = 3;
  bool useSmoothRotation = true;
  float minimumFOV = 50;
  float maximumFOV = 70;
  float maximumTilt = 15;
  float tiltAngle = 0;

  static void Reflect(engine::TypeBuilder<follow>& t);

  void Update() override;
  void LateUpdate() override;

 private:
  engine::Transform* Car();
  float Speed() const;
  bool OtherViewShown() const;
  engine::Transform* rigidOf_ = nullptr;  // the car playerRigid was taken from
  // The pose this camera gave itself last frame: another camera script on the object may have moved
  // it since, and the damping goes on from here. Unset after a frame in another view.
  bool placed_ = false;
  float yaw_ = 0, height_ = 0;
  engine::Vec3 lastCar_;
};
