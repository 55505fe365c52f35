/*
 * Turns the held buttons or the steering wheel into one VehicleControl and stores it in the chosen
 * car every frame. Read gathers the input of the current scheme without changing anything, and
 * Update picks the car and writes the result. ShowScheme runs at start and after each accepted
 * change of scheme, so the visible controls match controllerType.
 */
#include "engine/vehicle/VehicleTouchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/TouchButton.h"
#include "engine/vehicle/VehicleTypes.h"

namespace engine {

namespace {
bool Held(const Ref<TouchButton>& b) { return b && b->isPressed(); }
}  // namespace

void VehicleTouchControls::Reflect(TypeBuilder<VehicleTouchControls>& t) {
  t.Field("controllerType", &VehicleTouchControls::controllerType)
      .Field("gasButton", &VehicleTouchControls::gasButton)
      .Field("brakeButton", &VehicleTouchControls::brakeButton)
      .Field("leftButton", &VehicleTouchControls::leftButton)
      .Field("rightButton", &VehicleTouchControls::rightButton)
      .Field("handbrakeButton", &VehicleTouchControls::handbrakeButton)
      .Field("steeringWheel", &VehicleTouchControls::steeringWheel)
      .Field("arrowControls", &VehicleTouchControls::arrowControls)
      .Field("wheelControls", &VehicleTouchControls::wheelControls)
      .Field("vehicle", &VehicleTouchControls::vehicle)
      .Handler("ChangeController", &VehicleTouchControls::ChangeController);
}

void VehicleTouchControls::ChangeController(int index) {
  // Index 1 is refused too, as the enumeration has no scheme with that value.
  if (index != static_cast<int>(TouchScheme::Arrows) && index != static_cast<int>(TouchScheme::SteeringWheel)) {
    Log::Error("VehicleTouchControls: no touch controller {} (0 arrow buttons, 2 steering wheel)", index);
    return;
  }
  controllerType = index;
  ShowScheme();
}

VehicleControl VehicleTouchControls::Read() const {
  VehicleControl c;
  // Scheme 2 without a wheel object falls back to the arrow buttons. Both arrows held cancel out:
  // 1 - 1 = 0.
  if (controllerType == static_cast<int>(TouchScheme::SteeringWheel) && steeringWheel)
    c.steer = steeringWheel->input();
  else
    c.steer = (Held(rightButton) ? 1.0f : 0.0f) - (Held(leftButton) ? 1.0f : 0.0f);
  c.throttle = Held(gasButton) ? 1.0f : 0.0f;
  c.brake = Held(brakeButton) ? 1.0f : 0.0f;
  c.handbrake = Held(handbrakeButton);
  return c;
}

void VehicleTouchControls::Start() { ShowScheme(); }

void VehicleTouchControls::Update() {
  CarController* car = vehicle ? vehicle.get() : PlayerVehicle::Get();
  // Replaces the whole struct even when nothing is pressed, so values written to this car earlier
  // in the frame are lost.
  if (car) car->control = Read();
}

void VehicleTouchControls::ShowScheme() {
  bool wheel = controllerType == static_cast<int>(TouchScheme::SteeringWheel);
  if (arrowControls) arrowControls->SetActive(!wheel);
  if (wheelControls) wheelControls->SetActive(wheel);
}

}  // namespace engine
