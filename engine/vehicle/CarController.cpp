/*
 * Turns the control input into motor torque, brake torque and steering angle on up to four wheel
 * colliders. Each physics step runs the derived class's hook, then EngineStep, which refreshes the
 * readouts, picks the gear, works out one motor and one brake figure and shares them among the
 * wheels. LateUpdate then poses the wheel meshes from the colliders. Collisions take a separate
 * path: hook first, then the crash count, sound and sparkle.
 */
#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/ParticleEffect.h"

namespace engine {

namespace {

constexpr float kMsToKmh = 3.6f;

// The finite test comes first because std::clamp would let a NaN through, and it would then spread
// into the wheel torques.
float ClampInput01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Full torque through most of the range, falling to nothing at the top speed, so the car settles
// just under it instead of overshooting.
float TorqueCurve(float speedKmh, float topKmh) {
  // With topKmh 120, torque is full up to 72 km/h, half at 96 (r = 0.8, 0.2 / 0.4) and zero from
  // 120 on. A top speed of zero or less gives no torque and avoids the division.
  if (topKmh <= 0) return 0;
  float r = speedKmh / topKmh;
  if (r <= 0.6f) return 1;
  return std::clamp((1 - r) / 0.4f, 0.0f, 1.0f);
}

void SetWheel(WheelCollider* w, float motor, float brake) {
  if (!w) return;
  w->motorTorque = motor;
  w->brakeTorque = brake;
}

void FollowWheel(const Ref<WheelCollider>& wheel, const Ref<Transform>& mesh, float camberDegrees, Vec3 carForward) {
  if (!wheel || !mesh) return;
  Vec3 p;
  Quat q;
  wheel->GetWorldPose(p, q);
  // The camber multiplies from the left, so it tilts the finished wheel pose about the car's
  // forward axis and does not turn with the wheel's spin or steering.
  mesh->SetPositionAndRotation(p, Quat::AngleAxis(camberDegrees, carForward) * q);
}

}  // namespace

Rigidbody* CarController::rigid() const { return GetComponent<Rigidbody>(); }

float CarController::forwardSpeed() const {
  Rigidbody* rb = rigid();
  return rb ? Vec3::Dot(rb->velocity(), transform().forward()) : 0.0f;
}

std::vector<WheelCollider*> CarController::wheels() const {
  std::vector<WheelCollider*> out;
  for (auto* w : {frontLeftWheel.get(), frontRightWheel.get(), rearLeftWheel.get(), rearRightWheel.get()})
    if (w) out.push_back(w);
  return out;
}

// Seeding lastPosition_ here keeps the first step from counting the distance from the default
// position to the spawn point.
void CarController::Awake() {
  lastPosition_ = transform().position();
  hasLastPosition_ = true;
  OnVehicleCreated();
}

void CarController::Start() { OnVehicleStart(); }

// The hook runs first, so a control value it writes takes effect in this same step.
void CarController::FixedUpdate() {
  OnEngineStep();
  EngineStep();
}

void CarController::EngineStep() {
  Rigidbody* rb = rigid();
  speed = rb ? rb->velocity().Magnitude() * kMsToKmh : 0.0f;
  Vec3 pos = transform().position();
  if (hasLastPosition_) odometer += Vec3::Distance(pos, lastPosition_);
  lastPosition_ = pos;
  hasLastPosition_ = true;

  // Works on a copy, so the clamping below never alters the caller's control.
  VehicleControl c = canControl ? control : VehicleControl{};
  c.throttle = ClampInput01(c.throttle);
  c.brake = ClampInput01(c.brake);
  c.steer = std::isfinite(c.steer) ? std::clamp(c.steer, -1.0f, 1.0f) : 0.0f;
  float fwd = forwardSpeed();

  if (!reverseAllowed) {
    canGoReverseNow = false;
  } else if (autoReverse) {
    canGoReverseNow = true;
  } else {
    if (speed < 5 && c.brake < 0.5f) canGoReverseNow = true;
    // Comes after the line that grants permission and so overrides it: at 1.2 units per second
    // (4.32 km/h) with brake 0.3 both conditions hold and reverse stays barred. When neither
    // holds, the previous value persists, so a full-brake stop does not roll into reverse until
    // the brake eases below one half.
    if (c.brake > 0 && fwd > 1) canGoReverseNow = false;
  }

  if (direction > 0) {
    if (c.brake > 0 && canGoReverseNow && fwd < 1) direction = -1;
  } else if (!reverseAllowed || (c.throttle > 0 && fwd > -1)) {
    direction = 1;
  }

  float motor = 0, brake = 0;
  if (direction > 0) {
    if (c.throttle > 0 && fwd < -1) {
      brake = brakeTorque * c.throttle;  // rolling back while asking for forward: stop first
    } else {
      motor = engineTorque * c.throttle * TorqueCurve(std::max(fwd, 0.0f) * kMsToKmh, maxSpeed);
    }
    brake = std::max(brake, brakeTorque * c.brake);
  } else {
    // In reverse gear the pedals swap roles: throttle brakes, and the brake input drives the car
    // backwards with negative torque.
    if (c.throttle > 0) {
      brake = brakeTorque * c.throttle;
    } else {
      motor = -engineTorque * c.brake * TorqueCurve(std::max(-fwd, 0.0f) * kMsToKmh, maxReverseSpeed);
    }
  }
  if (IsEngineStopped()) motor = 0;
  brake = std::max(brake, heldBrakeTorque_);
  // Runs after the engine-stopped check, so a car whose motor was just cut also slows down. It
  // applies at full throttle too once the torque curve has reached zero.
  if (motor == 0 && brake == 0) brake = rollingBrakeTorque;

  float frontMotor = 0, rearMotor = 0;
  switch (driveType) {
    case DriveType::FrontWheels: frontMotor = motor; break;
    case DriveType::RearWheels: rearMotor = motor; break;
    // Halved because four wheels share it: 300 on each of four adds up to the same 1200 as 600 on
    // two.
    case DriveType::AllWheels: frontMotor = rearMotor = motor * 0.5f; break;
  }
  float rearBrake = c.handbrake ? std::max(brake, handbrakeTorque) : brake;
  SetWheel(frontLeftWheel.get(), frontMotor, brake);
  SetWheel(frontRightWheel.get(), frontMotor, brake);
  SetWheel(rearLeftWheel.get(), c.handbrake ? 0.0f : rearMotor, rearBrake);
  SetWheel(rearRightWheel.get(), c.handbrake ? 0.0f : rearMotor, rearBrake);

  // At 50 km/h with the default angles the blend is 0.5, giving 35 - 25 * 0.5 = 22.5 degrees at
  // full steer. A reference speed of zero or less selects the high-speed angle outright.
  float blend = highSpeedSteerAngleAtSpeed > 0 ? std::clamp(speed / highSpeedSteerAngleAtSpeed, 0.0f, 1.0f) : 1.0f;
  float angle = (steerAngle + (highSpeedSteerAngle - steerAngle) * blend) * c.steer;
  if (frontLeftWheel) frontLeftWheel->steerAngle = angle;
  if (frontRightWheel) frontRightWheel->steerAngle = angle;
}

// The stored torque is a floor that EngineStep reapplies each step. ReleaseBrakes only clears that
// floor, so the wheels keep their brake torque until the next step rewrites it.
void CarController::HoldBrakes(float torque) {
  heldBrakeTorque_ = std::isfinite(torque) ? std::max(torque, 0.0f) : 0.0f;
  for (WheelCollider* w : wheels()) w->brakeTorque = std::max(w->brakeTorque, heldBrakeTorque_);
}

void CarController::LateUpdate() {
  Vec3 f = transform().forward();
  // Tilting the top of each wheel inwards is the same angle, mirrored, on either side.
  FollowWheel(frontLeftWheel, frontLeftMesh, frontCamber, f);
  FollowWheel(frontRightWheel, frontRightMesh, -frontCamber, f);
  FollowWheel(rearLeftWheel, rearLeftMesh, rearCamber, f);
  FollowWheel(rearRightWheel, rearRightMesh, -rearCamber, f);
}

void CarController::OnCollisionEnter(Collision& collision) {
  OnContactBegin(collision);
  CrashResponse(collision);
}

void CarController::OnTriggerEnter(Collider& other) { OnTriggerEntered(other); }

void CarController::CrashResponse(Collision& collision) {
  if (collision.relativeVelocity.Magnitude() < minCrashSpeed) return;
  ++crashCount;
  if (!crashClips.empty()) PlayCrashSound();
  if (contactSparkle) {
    // Moved before Play, which records the position it is played at. Without contacts the effect
    // plays where it already is.
    if (!collision.contacts.empty()) contactSparkle->transform().SetPosition(collision.contacts.front().point);
    contactSparkle->Play();
  }
}

AudioSource* CarController::PlayCrashSound() {
  std::vector<AudioClipPtr> clips;
  for (const auto& c : crashClips)
    if (c) clips.push_back(c);
  if (clips.empty()) {
    Log::Error("{}: no crash clips to play", gameObject().name);
    return nullptr;
  }
  Engine& engine = Engine::Current();
  // Each crash gets its own holder, so a new one does not cut off an earlier sound; crashSound
  // just moves on to the latest.
  GameObject* holder = engine.CreateGameObject(crashSoundName, &transform());
  auto* source = holder->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = false;
  source->volume = crashVolume;
  source->clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  source->Play();
  crashSound = Ref<AudioSource>(source);
  engine.Destroy(holder, source->clip->length());
  return source;
}

}  // namespace engine
