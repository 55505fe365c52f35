// The living parts of a mission: the passengers' boarding and alighting (on the vehicle), each
// passenger's idle, seat and stand animations, and the zones that count the vehicle's wheels at
// the boarding gate and at the end point.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace engine

class PassengerWay : public engine::Component {
 public:
  using TransformList = std::vector<engine::Ref<engine::Transform>>;
  // Empty lists are taken from the children of the active objects named "Gate1Path", "Gate2Path",
  // "Gate1OutPath" and "Gate2OutPath" (the running mission's) when the vehicle starts.
  TransformList Gate1Path, Gate2Path, Gate1OutPath, Gate2OutPath;
  std::vector<engine::Ref<engine::GameObject>> passengers;
  std::vector<engine::Ref<engine::GameObject>> SittingPositionObjects;
  bool AdPsnger = false, removePsnger = false;

  static void Reflect(engine::TypeBuilder<PassengerWay>& t);
  void Start() override;
  void Update() override;

  void seat();
  void ControlAppear();
  void Out();
  engine::Routine PassengersIn(int i);
  engine::Routine PassengersOut(int i);

 private:
  void Collect();
  engine::Routine FinishLater();
  const TransformList& PathFor(engine::GameObject& passenger, bool out) const;
  bool collected_ = false;
  bool reportedSeats_ = false;
};

class PassengersScript : public engine::Component {
 public:
  int PathNo = 1;  // 2: gate 2; anything else: gate 1
  engine::Ref<engine::GameObject> Anim;
  int a = 0;
  bool idleplay = false;
  int triggerCount = 0;
  engine::AudioClipPtr voiceSound;  // said on taking a seat and on standing up at the end

  static void Reflect(engine::TypeBuilder<PassengersScript>& t);
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine Idle();
};

// A zone that keeps how many of the player vehicle's wheels stand inside it: at the passenger gate
// (kind 0) it feeds the mission controller's `wheelcount`, at the end point (kind 1)
// `FinishPointwheelCount`.
class WheelCountZone : public engine::Component {
 public:
  int kind = 0;
  engine::Vec3 size{8, 4, 8};
  int count = 0;

  static void Reflect(engine::TypeBuilder<WheelCountZone>& t);
  void FixedUpdate() override;
  void OnDisable() override;
};
