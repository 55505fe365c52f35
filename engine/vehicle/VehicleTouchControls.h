// The touch controls of the player's car: each frame they write the car's VehicleControl from the
// held buttons of the selected scheme. Scheme 0 steers with left and right arrow buttons, scheme 2
// with the steering wheel; both use the gas, brake and handbrake buttons.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/vehicle/VehicleControl.h"

namespace engine {

class CarController;
class GameObject;
class SteeringWheel;
class TouchButton;

class VehicleTouchControls : public Component {
 public:
  // After the buttons have seen this frame's pointers.
  static constexpr int kExecutionOrder = 100;

  int controllerType = 0;  // 0 arrow buttons, 2 steering wheel (TouchScheme)
  Ref<TouchButton> gasButton, brakeButton, leftButton, rightButton, handbrakeButton;
  Ref<SteeringWheel> steeringWheel;
  // Shown only with their scheme; may be absent.
  Ref<GameObject> arrowControls, wheelControls;
  // The car written; empty means the player vehicle.
  Ref<CarController> vehicle;

  static void Reflect(TypeBuilder<VehicleTouchControls>& t);

  // Selects scheme 0 or 2 and shows its controls; any other index is refused with one error.
  void ChangeController(int index);
  // What the held controls ask for now.
  VehicleControl Read() const;

  void Start() override;
  void Update() override;

 private:
  void ShowScheme();
};

}  // namespace engine
