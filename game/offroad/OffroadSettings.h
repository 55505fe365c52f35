// What the off-road scenes read from the settings store, with stored values outside their range
// clamped (one error, and the clamped value stored so it is not reported again), and how they hand
// the vehicle to the kit.
#pragma once

namespace engine {
class GameObject;
class VehicleCamera;
class VehicleTouchControls;
}  // namespace engine

namespace offroad {

bool IsChallange();  // "MODE" "Challange": a mission
bool IsFree();       // "MODE" "Free": the free drive

// "SELECTED_BUS" 1..6; 0 when nothing is stored (the first template, no bonuses).
int SelectedBus();
// "MISSION" 0..19.
int StoredMission();
// The mission in play: the page's static choice when it is 1..20, else the stored "Levelno"
// (clamped to 1..20 when stored outside), else 0 with one error.
int ValidLevelNo();

// The camera follows the vehicle, the kit takes it as the player's, and the garage's camber and
// suspension apply to it.
void HandVehicleToKit(engine::GameObject* vehicle, engine::VehicleCamera* camera);
// "controll" 2 selects the steering wheel, 1 the arrow buttons; other values change nothing.
void ApplyControlScheme(engine::VehicleTouchControls* controls);

}  // namespace offroad
