/*
 * Makes the off-road component classes known to the engine's registry under fixed text names,
 * together with the tween components, in a single call.
 */
#include "game/offroad/OffroadTypes.h"

#include "engine/core/Reflect.h"
#include "engine/tween/PathMove.h"
#include "game/offroad/DriverWalk.h"
#include "game/offroad/FreeModeManeger.h"
#include "game/offroad/MissionPage.h"
#include "game/offroad/MountainLevelManager.h"
#include "game/offroad/OffroadBoxes.h"
#include "game/offroad/Passengers.h"
#include "game/offroad/RoadTriggers.h"
#include "game/offroad/tuktukManage.h"

void RegisterOffroadComponents() {
  // A caller of this function gets the engine's tween components too and need not register them
  // separately.
  engine::RegisterTweenComponents();
  // Each text repeats its class name letter for letter, odd spellings included. It is a plain
  // string, so renaming a class does not change it.
  engine::RegisterComponent<MountainLevelManager>("MountainLevelManager");
  engine::RegisterComponent<tuktukManage>("tuktukManage");
  engine::RegisterComponent<PassengerWay>("PassengerWay");
  engine::RegisterComponent<PassengersScript>("PassengersScript");
  engine::RegisterComponent<WheelCountZone>("WheelCountZone");
  engine::RegisterComponent<walkworker>("walkworker");
  engine::RegisterComponent<tollOpenTrigger>("tollOpenTrigger");
  engine::RegisterComponent<doorAction>("doorAction");
  engine::RegisterComponent<WalkJoystick>("WalkJoystick");
  engine::RegisterComponent<DriverWalk>("DriverWalk");
  engine::RegisterComponent<PauseScript>("PauseScript");
  engine::RegisterComponent<completeScript>("completeScript");
  engine::RegisterComponent<FailScript>("FailScript");
  engine::RegisterComponent<fallDown>("fallDown");
  engine::RegisterComponent<FreeModeManeger>("FreeModeManeger");
  engine::RegisterComponent<level>("level");
}
