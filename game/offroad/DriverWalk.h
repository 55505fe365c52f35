// The driver on foot before a mission: he stands by the vehicle's door, the player walks him with
// an on-screen stick (or the arrow keys), and the door button seats him. While he is out the vehicle
// takes no input.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

// An on-screen stick: dragging away from its centre gives a direction of length up to 1 (screen up
// is +y); let go, it reads 0. Scripts hold it at a compass heading with `Heading` and let it go with
// `Release`.
class WalkJoystick : public engine::Selectable {
 public:
  float radius = 120;  // pixels of drag for a full push
  engine::Ref<engine::GameObject> knob;  // drawn where the stick is pushed, up to knobTravel from the middle
  float knobTravel = 90;

  static void Reflect(engine::TypeBuilder<WalkJoystick>& t);
  engine::Vec2 value() const;
  void Heading(float degrees);  // 0 up, 90 right: a full push that way
  void Release();

  void OnPointerDown(engine::Vec2 screenPoint) override;
  void OnDrag(engine::Vec2 screenPoint) override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Vec2 value_{};
  bool held_ = false, scripted_ = false;
};

// On the walking stick's object. On its first frame it takes the scene's "Driver" out of the
// vehicle to the vehicle's "DoorStep" point and gives him a trigger collider and a kinematic body
// (the door takes both away again); each frame after that the stick walks him, facing the way he
// walks, relative to the camera `view`. Switched off (the door hides the stick) he stops.
class DriverWalk : public engine::Component {
 public:
  engine::Ref<engine::GameObject> view;  // the camera the stick's up is read against
  float speed = 2.2f;                     // m/s at a full push

  static void Reflect(engine::TypeBuilder<DriverWalk>& t);
  void Update() override;
  void OnDisable() override;

  // Whether the driver of the running scene is out walking (the vehicle then takes no input).
  static bool IsWalking();
  engine::GameObject* driver() const { return driver_.get(); }

 private:
  bool StepOut();
  void SetWalking(bool walking);
  engine::Ref<engine::GameObject> driver_;
  bool out_ = false, walking_ = false;
};
