/*
 * Moves the camera's own object after the frame's updates to view the followed car. LateUpdate and
 * Snap share Place and differ only in whether the third-person yaw and height ease towards the car
 * or are set at once. ChangeCamera updates the mode, the count and the driver model but does not
 * move the camera, so a new view appears at the next Place.
 */
#include "engine/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"

namespace engine {

namespace {

// Goes the shorter way round: from 350 to 10 the difference of -340 becomes +20, so t = 0.5 gives
// 360. The result is not wrapped, which makes no difference to a rotation built from it.
float LerpAngle(float from, float to, float t) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void VehicleCamera::Reflect(TypeBuilder<VehicleCamera>& t) {
  t.Field("target", &VehicleCamera::target)
      .Field("cameraMode", &VehicleCamera::cameraMode)
      .Field("cameraSwitchCount", &VehicleCamera::cameraSwitchCount)
      .Field("useWheelCameraMode", &VehicleCamera::useWheelCameraMode)
      .Field("useHoodCameraMode", &VehicleCamera::useHoodCameraMode)
      .Field("wheelCam", &VehicleCamera::wheelCam)
      .Field("hoodCam", &VehicleCamera::hoodCam)
      .Field("driverModel", &VehicleCamera::driverModel)
      .Field("switchResetCount", &VehicleCamera::switchResetCount)
      .Field("distance", &VehicleCamera::distance)
      .Field("height", &VehicleCamera::height)
      .Field("heightOffset", &VehicleCamera::heightOffset)
      .Field("rotationDamping", &VehicleCamera::rotationDamping)
      .Field("heightDamping", &VehicleCamera::heightDamping)
      .Field("topHeight", &VehicleCamera::topHeight)
      .Handler("ChangeCamera", &VehicleCamera::ChangeCamera);
}

void VehicleCamera::SetTarget(Transform* car) { target = Ref<Transform>(car); }

void VehicleCamera::SetTarget(GameObject* car) { SetTarget(car ? &car->transform() : nullptr); }

Transform* VehicleCamera::followed() const {
  if (target) return target.get();
  CarController* car = PlayerVehicle::Get();
  return car ? &car->transform() : nullptr;
}

CarController* VehicleCamera::playerCar() const {
  Transform* t = followed();
  return t ? t->gameObject().GetComponent<CarController>() : nullptr;
}

void VehicleCamera::ChangeCamera() {
  // Each pass moves the count on by one, so the skips always end in the reset.
  for (;;) {
    ++cameraSwitchCount;
    // With a reset count of 3 and no hood anchor, a step from count 1 reaches 2, skips the hood
    // view, reaches 3 and returns to third-person in the same call. A reset count below 1 is
    // treated as 1, so every call then resets.
    if (cameraSwitchCount >= std::max(switchResetCount, 1)) {
      cameraSwitchCount = 0;
      cameraMode = CameraMode::TPS;
      ShowDriver(true);
      return;
    }
    if (cameraSwitchCount == 1 && useWheelCameraMode && wheelCam) {
      cameraMode = CameraMode::WHEEL;
      return;
    }
    if (cameraSwitchCount == 2 && useHoodCameraMode && hoodCam) {
      cameraMode = CameraMode::FPS;
      ShowDriver(false);
      return;
    }
  }
}

void VehicleCamera::ShowDriver(bool shown) {
  if (driverModel) driverModel->SetActive(shown);
}

void VehicleCamera::Snap() { Place(false); }

void VehicleCamera::LateUpdate() { Place(true); }

void VehicleCamera::Place(bool damped) {
  const Transform* followedCar = followed();
  if (!followedCar) return;
  Transform& self = transform();
  const Transform& car = *followedCar;
  float dt = Time::deltaTime();
  // Undamped, the fraction is 1 and the wanted values are reached at once. Damped, it is capped at
  // 1 so a long frame cannot overshoot: rate 3 over 0.5 s would otherwise give 1.5.
  auto fraction = [&](float rate) { return damped ? std::min(rate * dt, 1.0f) : 1.0f; };

  switch (cameraMode) {
    case CameraMode::WHEEL:
    case CameraMode::FPS: {
      const Ref<Transform>& anchor = cameraMode == CameraMode::WHEEL ? wheelCam : hoodCam;
      if (anchor) {
        self.SetPositionAndRotation(anchor->position(), anchor->rotation());
        return;
      }
      break;  // no anchor: third-person
    }
    case CameraMode::TOP: {
      self.SetPosition(car.position() + Vec3{0, topHeight, 0});
      self.SetRotation(Quat::Euler(90, car.eulerAngles().y, 0));
      return;
    }
    case CameraMode::FIXED:
    case CameraMode::CINEMATIC:
      // These modes leave the position alone and only turn the camera to the car.
      self.LookAt(car.position() + Vec3{0, heightOffset, 0});
      return;
    case CameraMode::TPS: break;
  }

  float wantedYaw = car.eulerAngles().y;
  float yaw = LerpAngle(self.eulerAngles().y, wantedYaw, fraction(rotationDamping));
  // Eases from the camera's present height, so it must be read before the position is rewritten:
  // at 4 with 2 wanted and a fraction of 0.25, y becomes 3.5.
  float y = self.position().y;
  float wantedY = car.position().y + height;
  y = y + (wantedY - y) * fraction(heightDamping);
  Vec3 pos = car.position() - Quat::Euler(0, yaw, 0) * Vec3::forward() * distance;
  pos.y = y;
  self.SetPosition(pos);
  self.LookAt(car.position() + Vec3{0, heightOffset, 0});
}

}  // namespace engine
