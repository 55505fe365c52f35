/*
 * Fills the engine's component registry with the driving classes, pairing each type with a string,
 * and then sets up the minimap's default target if there is a current engine. It creates no
 * component itself and only makes the types known, so it has to run before anything asks for one
 * of them by name. A new driving class needs both its header in the include list and an entry in
 * the function.
 */
#include "game/driving/DrivingTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/driving/AiDog.h"
#include "game/driving/AiHuman.h"
#include "game/driving/AiHumanSpawner.h"
#include "game/driving/AICarScript.h"
#include "game/driving/AIWheelScript.h"
#include "game/driving/BIkeRotation.h"
#include "game/driving/BrakableItems.h"
#include "game/driving/BrakingSectorScript.h"
#include "game/driving/CameraController.h"
#include "game/driving/CameraTumble.h"
#include "game/driving/CarDoorAnimation.h"
#include "game/driving/EmptyCameras.h"
#include "game/driving/ForEditor.h"
#include "game/driving/GearControl.h"
#include "game/driving/InputManager.h"
#include "game/driving/MinimapSR.h"
#include "game/driving/ScreenShot.h"
#include "game/driving/follow.h"
#include "game/driving/horn.h"
#include "game/driving/mipmapopenScript.h"
#include "game/driving/CheckPointManger.h"
#include "game/driving/CheckPointSR.h"
#include "game/driving/Drivercharacter.h"
#include "game/driving/FinishLine.h"
#include "game/driving/TimerShow.h"
#include "game/driving/GiftIconHinding.h"
#include "game/driving/HealItem.h"
#include "game/driving/LevelManager.h"
#include "game/driving/LoadedSongs.h"
#include "game/driving/MusicButtons.h"
#include "game/driving/MusicPlaySR.h"
#include "game/driving/Permission_Adder.h"
#include "game/driving/SongPicker.h"
#include "game/driving/PathScripts.h"
#include "game/driving/Respawn.h"
#include "game/driving/SensorSR.h"
#include "game/driving/TrafficMarkers.h"
#include "game/driving/TrafficSound.h"
#include "game/driving/VehicleController.h"

// The compiler does not tie a string to its template argument: a renamed class keeps its old
// registered name until the string is edited too, and a mistyped string still builds. Only the
// last step depends on a current engine; called without one, the function still registers the
// names and leaves the default target uninstalled.
void RegisterDrivingComponents() {
  engine::RegisterComponent<LevelManager>("LevelManager");
  engine::RegisterComponent<VehicleController>("VehicleController");
  // This class adds nothing to Component, yet it needs its own entry, because a marker is told
  // apart by its type alone.
  engine::RegisterComponent<Drivercharacter>("Drivercharacter");
  // The string repeats the class's spelling letter for letter, as do GiftIconHinding, BIkeRotation
  // and topVeiwCamera below. Tidying only the string would part the registered name from the
  // class.
  engine::RegisterComponent<CheckPointManger>("CheckPointManger");
  engine::RegisterComponent<CheckPointSR>("CheckPointSR");
  engine::RegisterComponent<FinishLine>("FinishLine");
  engine::RegisterComponent<TimerShow>("TimerShow");
  engine::RegisterComponent<HealItem>("HealItem");
  engine::RegisterComponent<BrakableItems>("BrakableItems");
  engine::RegisterComponent<GiftIconHinding>("GiftIconHinding");
  engine::RegisterComponent<InputManager>("InputManager");
  engine::RegisterComponent<CameraController>("CameraController");
  engine::RegisterComponent<CameraTumble>("CameraTumble");
  engine::RegisterComponent<follow>("follow");
  engine::RegisterComponent<MinimapSR>("MinimapSR");
  engine::RegisterComponent<mipmapopenScript>("mipmapopenScript");
  // Cam1, Cam2 and topVeiwCamera share the header EmptyCameras.h and have no members; being
  // separate types, they take separate entries.
  engine::RegisterComponent<Cam1>("Cam1");
  engine::RegisterComponent<Cam2>("Cam2");
  engine::RegisterComponent<topVeiwCamera>("topVeiwCamera");
  engine::RegisterComponent<CarDoorAnimation>("CarDoorAnimation");
  engine::RegisterComponent<horn>("horn");
  engine::RegisterComponent<GearControl>("GearControl");
  engine::RegisterComponent<BIkeRotation>("BIkeRotation");
  engine::RegisterComponent<ForEditor>("ForEditor");
  engine::RegisterComponent<ScreenShot>("ScreenShot");
  engine::RegisterComponent<AiHuman>("AiHuman");
  engine::RegisterComponent<AiDog>("AiDog");
  engine::RegisterComponent<AiHumanSpawner>("AiHumanSpawner");
  engine::RegisterComponent<LoadedSongs>("LoadedSongs");
  engine::RegisterComponent<MusicPlaySR>("MusicPlaySR");
  // CloseBtn and ResetBtn have no header of their own name in the include list; they come from one
  // with another name, as do AICarZones and AutoStand.
  engine::RegisterComponent<CloseBtn>("CloseBtn");
  engine::RegisterComponent<ResetBtn>("ResetBtn");
  engine::RegisterComponent<SongPicker>("SongPicker");
  engine::RegisterComponent<Permission_Adder>("Permission_Adder");
  engine::RegisterComponent<AICarScript>("AICarScript");
  engine::RegisterComponent<PathScripts>("PathScripts");
  engine::RegisterComponent<SensorSR>("SensorSR");
  engine::RegisterComponent<Respawn>("Respawn");
  engine::RegisterComponent<AIWheelScript>("AIWheelScript");
  engine::RegisterComponent<BrakingSectorScript>("BrakingSectorScript");
  engine::RegisterComponent<AICarZones>("AICarZones");
  engine::RegisterComponent<AutoStand>("AutoStand");
  engine::RegisterComponent<TrafficSound>("TrafficSound");
  // The minimap's default target is per engine.
  if (engine::Engine::HasCurrent()) VehicleController::InstallMiniMapDefaultTarget();
}
