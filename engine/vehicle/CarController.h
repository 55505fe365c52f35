// The per-vehicle controller of the kit: a drive model on four wheel colliders (engine torque curve
// with a top speed, forward and reverse gear, brakes, rear handbrake, speed-sensitive steering),
// wheel meshes that follow the wheels, and a crash response. A game's own vehicle controller derives
// from it and adds its rules through the On... hooks instead of the engine callbacks, which the kit
// keeps for itself (they are final).
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/ParticleEffect.h"
#include "engine/vehicle/VehicleControl.h"
#include "engine/vehicle/VehicleTypes.h"

namespace engine {

class AudioSource;
class Rigidbody;

class CarController : public Component {
 public:
  // Wheels (any may be absent) and the optional meshes that follow their world pose.
  Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  Ref<Transform> frontLeftMesh, frontRightMesh, rearLeftMesh, rearRightMesh;

  // Engine and brakes. Torques are per wheel.
  DriveType driveType = DriveType::RearWheels;
  float engineTorque = 600;     // at the low end of the torque curve
  float maxSpeed = 120;         // km/h, the top speed; the torque falls to 0 there
  float maxReverseSpeed = 25;   // km/h
  float brakeTorque = 2500;
  float handbrakeTorque = 5000; // rear wheels only
  float rollingBrakeTorque = 30;  // with neither throttle nor brake, so a car comes to rest
  // Steering: steerAngle at rest, easing to highSpeedSteerAngle at highSpeedSteerAngleAtSpeed km/h.
  float steerAngle = 35;
  float highSpeedSteerAngle = 10;
  float highSpeedSteerAngleAtSpeed = 100;

  // Customisation, degrees of wheel tilt; applied to the wheel meshes (see VehicleCustomization).
  float frontCamber = 0;
  float rearCamber = 0;

  // The input, written by touch controls, AI or scripts.
  VehicleControl control;
  // False: the control is ignored (the car coasts).
  bool canControl = true;
  // Reverse permission: brake input below one half while slower than 5 km/h sets it (always set with
  // autoReverse); braking while moving forward faster than 1 unit per second clears it. Braking with
  // it set and the car stopped engages reverse.
  bool canGoReverseNow = false;
  bool autoReverse = false;
  // False: the car never reverses, whatever canGoReverseNow says.
  bool reverseAllowed = true;

  // Readouts, refreshed every physics step by the kit's engine code.
  float speed = 0;      // km/h: velocity magnitude x 3.6
  float odometer = 0;   // world units driven since creation (both directions)
  int direction = 1;    // gear: 1 forward, -1 reverse

  // Crash response.
  std::vector<AudioClipPtr> crashClips;
  float crashVolume = 1;
  float minCrashSpeed = 2;        // units per second of relative velocity for a crash response
  std::string crashSoundName = "Crash Sound";
  Ref<AudioSource> crashSound;    // the last crash-sound source made by PlayCrashSound
  Ref<ParticleEffect> contactSparkle;  // played at the first contact point of a crash
  int crashCount = 0;             // crash responses so far

  static void Reflect(TypeBuilder<CarController>& t) { ReflectCarController(t); }
  // The kit's scene fields, for a derived controller's own Reflect.
  template <typename T>
  static void ReflectCarController(TypeBuilder<T>& t);

  Rigidbody* rigid() const;
  // Velocity along the car's own forward axis, units per second (negative when rolling back).
  float forwardSpeed() const;
  bool isReversing() const { return direction < 0; }
  // The wheels that exist, front left, front right, rear left, rear right.
  std::vector<WheelCollider*> wheels() const;

  // Adds a child object named crashSoundName with a one-shot source (volume crashVolume, a random
  // clip of crashClips, no loop), keeps it in crashSound and plays it; the object removes itself
  // when the clip ends. Null (one error) without clips.
  AudioSource* PlayCrashSound();

  // A brake that game code puts on every wheel and that stays on, whatever the control says, until
  // game code releases it; the kit's own braking only adds to it. Applied to the wheels at once.
  void HoldBrakes(float torque);
  void ReleaseBrakes() { heldBrakeTorque_ = 0; }
  float heldBrakeTorque() const { return heldBrakeTorque_; }

  // Kit callbacks; a derived controller uses the On... hooks instead.
  void Awake() final;
  void Start() final;
  void FixedUpdate() final;
  void LateUpdate() override;  // wheel meshes; an override must call CarController::LateUpdate()
  void OnCollisionEnter(Collision& collision) final;
  void OnTriggerEnter(Collider& other) final;

 protected:
  // At the end of the kit's creation callback.
  virtual void OnVehicleCreated() {}
  // At the end of the kit's start callback.
  virtual void OnVehicleStart() {}
  // Every physics step, before the kit's engine code reads the control.
  virtual void OnEngineStep() {}
  // When a collision begins, before the kit's crash response.
  virtual void OnContactBegin(Collision& /*collision*/) {}
  // When the car enters a trigger.
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  // True while the game has stopped the engine: the wheels get no motor torque, whatever the control.
  virtual bool IsEngineStopped() const { return false; }

  // The kit's own engine code and crash response, run by the callbacks above after the hooks.
  void EngineStep();
  void CrashResponse(Collision& collision);

 private:
  Vec3 lastPosition_;
  bool hasLastPosition_ = false;
  float heldBrakeTorque_ = 0;
};

template <typename T>
void CarController::ReflectCarController(TypeBuilder<T>& t) {
  t.Field("frontLeftWheel", &CarController::frontLeftWheel)
      .Field("frontRightWheel", &CarController::frontRightWheel)
      .Field("rearLeftWheel", &CarController::rearLeftWheel)
      .Field("rearRightWheel", &CarController::rearRightWheel)
      .Field("frontLeftMesh", &CarController::frontLeftMesh)
      .Field("frontRightMesh", &CarController::frontRightMesh)
      .Field("rearLeftMesh", &CarController::rearLeftMesh)
      .Field("rearRightMesh", &CarController::rearRightMesh)
      .Field("driveType", &CarController::driveType)
      .Field("engineTorque", &CarController::engineTorque)
      .Field("maxSpeed", &CarController::maxSpeed)
      .Field("maxReverseSpeed", &CarController::maxReverseSpeed)
      .Field("brakeTorque", &CarController::brakeTorque)
      .Field("handbrakeTorque", &CarController::handbrakeTorque)
      .Field("rollingBrakeTorque", &CarController::rollingBrakeTorque)
      .Field("steerAngle", &CarController::steerAngle)
      .Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
      .Field("highSpeedSteerAngleAtSpeed", &CarController::highSpeedSteerAngleAtSpeed)
      .Field("frontCamber", &CarController::frontCamber)
      .Field("rearCamber", &CarController::rearCamber)
      .Field("canControl", &CarController::canControl)
      .Field("autoReverse", &CarController::autoReverse)
      .Field("reverseAllowed", &CarController::reverseAllowed)
      .Field("crashClips", &CarController::crashClips)
      .Field("crashVolume", &CarController::crashVolume)
      .Field("minCrashSpeed", &CarController::minCrashSpeed)
      .Field("crashSoundName", &CarController::crashSoundName)
      .Field("contactSparkle", &CarController::contactSparkle);
}

}  // namespace engine
