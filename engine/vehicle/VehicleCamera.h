// The follow camera: moves its own object after the frame's updates to view the target car from one
// of the CameraMode views. ChangeCamera() steps through third-person, wheel and hood views, skipping
// a view that is switched off or has no anchor.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/vehicle/VehicleTypes.h"

namespace engine {

class CarController;
class GameObject;
class Transform;

class VehicleCamera : public Component {
 public:
  Ref<Transform> target;  // the car; while unset, the player vehicle (PlayerVehicle)
  CameraMode cameraMode = CameraMode::TPS;
  int cameraSwitchCount = 0;
  bool useWheelCameraMode = true;
  bool useHoodCameraMode = true;
  Ref<Transform> wheelCam;  // anchor of the wheel view, on the car; may be absent
  Ref<Transform> hoodCam;   // anchor of the hood view, on the car; may be absent
  // Shown in the third-person and wheel views, hidden in the hood view; may be absent.
  Ref<GameObject> driverModel;
  // The switch count at which ChangeCamera() returns to third-person: 3 cycles TPS, wheel, hood;
  // 2 cycles TPS, wheel.
  int switchResetCount = 3;

  // Third-person view.
  float distance = 6;
  float height = 2;
  float heightOffset = 0.75f;
  float rotationDamping = 3;
  float heightDamping = 2;
  // Top view height above the car.
  float topHeight = 30;

  static void Reflect(TypeBuilder<VehicleCamera>& t);

  void SetTarget(Transform* car);
  void SetTarget(GameObject* car);
  // What the camera follows now: target, else the player vehicle; null without either.
  Transform* followed() const;
  // The kit controller on what the camera follows, null without one.
  CarController* playerCar() const;

  // One step of the view switch (see the header comment). Virtual so a game can add its rules.
  virtual void ChangeCamera();
  // Shows or hides the driver model; virtual for games that mark the driver differently.
  virtual void ShowDriver(bool shown);

  // Places the camera for the current mode at once, without damping.
  void Snap();
  void LateUpdate() override;

 private:
  void Place(bool damped);
};

}  // namespace engine
