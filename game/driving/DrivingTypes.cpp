#include "game/driving/DrivingTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/driving/CheckPointManger.h"
#include "game/driving/CheckPointSR.h"
#include "game/driving/Drivercharacter.h"
#include "game/driving/LevelManager.h"
#include "game/driving/VehicleController.h"

void RegisterDrivingComponents() {
  engine::RegisterComponent<LevelManager>("LevelManager");
  engine::RegisterComponent<VehicleController>("VehicleController");
  engine::RegisterComponent<Drivercharacter>("Drivercharacter");
  engine::RegisterComponent<CheckPointManger>("CheckPointManger");
  engine::RegisterComponent<CheckPointSR>("CheckPointSR");
  // The minimap's default target is per engine.
  if (engine::Engine::HasCurrent()) VehicleController::InstallMiniMapDefaultTarget();
}
