/*
 * Reads the stored mode, bus, mission and control choices, pulls numbers that lie out of range
 * back to the nearest limit, and passes a vehicle with its garage tuning to the driving kit.
 * ClampStored is the shared path for the range checks. ValidLevelNo also writes level::levelno, so
 * a stored mission becomes the current one.
 */
#include "game/offroad/OffroadSettings.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleCustomization.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/offroad/MissionPage.h"

using engine::Log;
using engine::Prefs;

namespace offroad {

namespace {

// The write-back makes the next read pass the range test. A stored 25 with a range of 1..20 logs
// one error, stores 20 and returns 20.
int ClampStored(const char* key, int lo, int hi) {
  int v = Prefs::GetInt(key);
  if (v >= lo && v <= hi) return v;
  int clamped = std::clamp(v, lo, hi);
  Log::Error("The stored \"{}\" {} is outside {}..{}; {} is used", key, v, lo, hi, clamped);
  Prefs::SetInt(key, clamped);
  return clamped;
}

}  // namespace

bool IsChallange() { return Prefs::GetString("MODE") == "Challange"; }
bool IsFree() { return Prefs::GetString("MODE") == "Free"; }

int SelectedBus() {
  // 0 is a legal answer here, so it is split off first; ClampStored would raise it to 1 and log an
  // error.
  if (!Prefs::HasKey("SELECTED_BUS") || Prefs::GetInt("SELECTED_BUS") == 0) return 0;
  return ClampStored("SELECTED_BUS", 1, 6);
}

int StoredMission() { return ClampStored("MISSION", 0, 19); }

int ValidLevelNo() {
  if (level::levelno >= 1 && level::levelno <= 20) return level::levelno;
  if (Prefs::HasKey("Levelno")) {
    // Keeping the result in level::levelno lets later calls return at the first test.
    level::levelno = ClampStored("Levelno", 1, 20);
    return level::levelno;
  }
  Log::Error("No mission is chosen (number {}): the mission scene runs without a vehicle", level::levelno);
  return 0;
}

void HandVehicleToKit(engine::GameObject* vehicle, engine::VehicleCamera* camera) {
  if (!vehicle) return;
  engine::CarController* driven = vehicle->GetComponent<engine::CarController>();
  if (camera) camera->SetTarget(vehicle);
  // The player's vehicle is set before the camber and suspension calls, which take no vehicle
  // argument.
  if (driven) engine::PlayerVehicle::Set(driven);
  engine::VehicleCustomization::SetFrontCamber(Prefs::GetFloat("CamberF"));
  engine::VehicleCustomization::SetRearCamber(Prefs::GetFloat("CamberR"));
  engine::VehicleCustomization::SetFrontSuspensionDistance(Prefs::GetFloat("SuspenFront"));
  engine::VehicleCustomization::SetRearSuspensionDistance(Prefs::GetFloat("SuspenRear"));
}

void ApplyControlScheme(engine::VehicleTouchControls* controls) {
  if (!controls) return;
  int scheme = Prefs::GetInt("controll");
  if (scheme == 2) controls->ChangeController(static_cast<int>(engine::TouchScheme::SteeringWheel));
  else if (scheme == 1) controls->ChangeController(static_cast<int>(engine::TouchScheme::Arrows));
}

}  // namespace offroad
