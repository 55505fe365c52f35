// The city controller's side of the vehicle kit: handing the chosen car to the follow camera and the
// player registry, the garage's tuning, and what it reads from and tells the player's controller.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleCustomization.h"
#include "game/city/Drivercharacter.h"
#include "game/city/LevelManager.h"
#include "game/city/VehicleController.h"

using engine::Log;
using engine::Prefs;
using engine::VehicleCustomization;

void LevelManager::HandCarToVehicleKit() {
  engine::Transform* car = playerCar.get();
  if (!car) return;
  engine::CarController* driven = nullptr;
  if (engine::VehicleCamera* camera = vehicleCamObj.get()) {
    camera->SetTarget(&car->gameObject());
    WireCameraViews(*camera, *car);
    driven = camera->playerCar();
  } else {
    Log::Error("LevelManager: vehicleCamObj is not set; the camera does not follow the car");
    driven = car->gameObject().GetComponent<engine::CarController>();
  }
  if (!driven) {
    Log::Error("LevelManager: the car '{}' has no vehicle controller", car->gameObject().name);
    return;
  }
  engine::PlayerVehicle::Set(driven);
  VehicleCustomization::SetFrontCamber(Prefs::GetFloat("CamberF"));
  VehicleCustomization::SetRearCamber(Prefs::GetFloat("CamberR"));
  VehicleCustomization::SetFrontSuspensionDistance(Prefs::GetFloat("SuspenFront"));
  VehicleCustomization::SetRearSuspensionDistance(Prefs::GetFloat("SuspenRear"));
}

// The wheel and hood views and the driver hidden in the hood view belong to the chosen car.
void LevelManager::WireCameraViews(engine::VehicleCamera& camera, engine::Transform& car) {
  camera.wheelCam = car.Find("WheelCam");
  camera.hoodCam = car.Find("HoodCam");
  Drivercharacter* driver = car.gameObject().GetComponentInChildren<Drivercharacter>(true);
  camera.driverModel = driver ? &driver->gameObject() : nullptr;
}

void LevelManager::BindPlayerController() {
  if (engine::Transform* car = playerCar.get()) PlayerSrObj = car->gameObject().GetComponent<VehicleController>();
}

float LevelManager::PlayerSpeed() const {
  const VehicleController* car = PlayerSrObj.get();
  return car ? car->speed : 0.f;
}

void LevelManager::SetPlayerCanControl(bool canControl) {
  if (VehicleController* car = PlayerSrObj.get()) car->canControl = canControl;
}

void LevelManager::ApplyVehicleSoundSetting() {
  if (VehicleController* car = PlayerSrObj.get()) car->SoundSettingMenu();
}
