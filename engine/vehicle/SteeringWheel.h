// An on-screen steering wheel: dragging turns it about its centre up to maximumSteeringAngle either
// way; released, it turns back to the middle at releaseSpeed degrees per second.
#pragma once
#include "engine/core/Reflect.h"
#include "engine/ui/Selectable.h"

namespace engine {

class SteeringWheel : public Selectable {
 public:
  float maximumSteeringAngle = 200;  // degrees
  float releaseSpeed = 300;          // degrees per second

  static void Reflect(TypeBuilder<SteeringWheel>& t) {
    ReflectSelectable(t);
    t.Field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
        .Field("releaseSpeed", &SteeringWheel::releaseSpeed)
        .Handler("SetAngle", &SteeringWheel::SetAngle);
  }

  // Degrees, positive clockwise (to the right).
  float angle() const { return angle_; }
  // -1..1
  float input() const;
  bool isHeld() const { return held_ || scriptHeld_; }
  // Holds the wheel at this angle (clamped) from a script; NaN releases it.
  void SetAngle(float degrees);

  void OnPointerDown(Vec2 screenPoint) override;
  void OnDrag(Vec2 screenPoint) override;
  void OnDisable() override;
  void Update() override;

 private:
  float PointerAngle(Vec2 screenPoint) const;
  float angle_ = 0;
  float grabAngle_ = 0;   // pointer angle at the last down or drag
  bool held_ = false;
  bool scriptHeld_ = false;
};

}  // namespace engine
