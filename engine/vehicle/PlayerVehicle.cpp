/*
 * Keeps one reference to the player's car in the current engine's module state, so getting,
 * setting and reaching its control all act on whichever engine is current.
 */
#include "engine/vehicle/PlayerVehicle.h"

#include "engine/core/Engine.h"
#include "engine/vehicle/CarController.h"

namespace engine {

namespace {
struct PlayerVehicleState {
  Ref<CarController> car;
};
PlayerVehicleState& State() { return Engine::Current().Module<PlayerVehicleState>(); }
}  // namespace

CarController* PlayerVehicle::Get() { return State().car.get(); }

void PlayerVehicle::Set(CarController* car) { State().car = Ref<CarController>(car); }

VehicleControl* PlayerVehicle::Control() {
  CarController* car = Get();
  return car ? &car->control : nullptr;
}

}  // namespace engine
