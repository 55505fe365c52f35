#include "game/hud/follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/hud/EditorFieldAttributes.h"
#include "game/shared/CityLevel.h"

namespace {

float LerpAngle(float from, float to, float t) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void follow::Reflect(engine::TypeBuilder<follow>& t) {
  t.Field("playerCar", &follow::playerCar)
      .Field("playerRigid", &follow::playerRigid)
      .Field("cam", &follow::cam)
      .Field("distance", &follow::distance)
      .Field("height", &follow::height)
      .Field("heightOffset", &follow::heightOffset)
      .Field("heightDamping", &follow::heightDamping)
      .Field("rotationDamping", &follow::rotationDamping)
      .Field("useSmoothRotation", &follow::useSmoothRotation)
      .Attribute<CustomToggleAttribute>("Smooth rotation")
      .Field("minimumFOV", &follow::minimumFOV)
      .Attribute<SeparatorAttribute>("Field of view")
      .Attribute<MinMaxRangeAttribute>(1.0f, 179.0f)
      .Field("maximumFOV", &follow::maximumFOV)
      .Attribute<MinMaxRangeAttribute>(1.0f, 179.0f)
      .Field("maximumTilt", &follow::maximumTilt)
      .Field("tiltAngle", &follow::tiltAngle);
}

engine::Transform* follow::Car() {
  if (!playerCar) {
    // The city scene picks its car at run time, so the scene cannot name it.
    if (ICityLevel* level = CityLevels::Running()) playerCar = level->PlayerCar();
  }
  return playerCar.get();
}

float follow::Speed() const { return playerRigid ? playerRigid->velocity().Magnitude() : 0.0f; }

bool follow::OtherViewShown() const {
  const auto* view = gameObject().GetComponent<engine::VehicleCamera>();
  return view && view->enabled() && view->cameraMode != engine::CameraMode::TPS;
}

void follow::Update() {
  engine::Transform* car = Car();
  if (!car) return;
  if (!playerRigid || rigidOf_ != car) {
    playerRigid = car->gameObject().GetComponent<engine::Rigidbody>();
    rigidOf_ = car;
  }
  const float dt = engine::Time::deltaTime();
  tiltAngle = engine::Lerp(tiltAngle, 0.0f, std::min(2 * dt, 1.0f));
  if (!cam) cam = gameObject().GetComponent<engine::Camera>();
  if (cam) cam->fieldOfView = minimumFOV + (maximumFOV - minimumFOV) * std::min(3 * Speed() / 150, 1.0f);
}

void follow::LateUpdate() {
  engine::Transform* car = Car();
  if (!car || !playerRigid || OtherViewShown()) {
    placed_ = false;
    return;
  }
  const float dt = engine::Time::deltaTime();
  const float speed = Speed();
  if (useSmoothRotation) rotationDamping = 3 * std::min(3 * speed / 40, 1.0f);

  float wantedYaw = car->eulerAngles().y;
  if (car->InverseTransformDirection(playerRigid->velocity()).z * 3 < -10) wantedYaw += 180;

  engine::Transform& self = transform();
  // The first placement, and one after the car was put somewhere else (a level start, a reset),
  // starts behind the car: at rest the damping is 0 and the camera would never come round.
  const bool snap = !placed_ || engine::Vec3::Distance(car->position(), lastCar_) > 3 * distance;
  lastCar_ = car->position();
  const float fromYaw = snap ? wantedYaw : yaw_;
  const float fromHeight = snap ? car->position().y + height + std::min(3 * speed / 20, 1.0f) - 1 : height_;
  const float yaw = LerpAngle(fromYaw, wantedYaw, std::min(rotationDamping * dt, 1.0f));
  engine::Vec3 pos = car->position() - engine::Quat::Euler(0, yaw, 0) * engine::Vec3::forward() * distance;
  const float wantedHeight = car->position().y + height + std::min(3 * speed / 20, 1.0f) - 1;
  pos.y = engine::Lerp(fromHeight, wantedHeight, std::min(heightDamping * dt, 1.0f));
  self.SetPosition(pos);
  self.LookAt(car->position() + engine::Vec3{0, heightOffset, 0});
  engine::Vec3 e = self.eulerAngles();
  e.z = std::clamp(tiltAngle, -10.0f, 10.0f);
  self.SetEulerAngles(e);
  placed_ = true;
  yaw_ = yaw;
  height_ = pos.y;
}
