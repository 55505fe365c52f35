#include "game/city/CityTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/city/BrakableItems.h"
#include "game/city/CheckPointManger.h"
#include "game/city/CheckPointSR.h"
#include "game/city/Drivercharacter.h"
#include "game/city/FinishLine.h"
#include "game/city/GiftIconHinding.h"
#include "game/city/HealItem.h"
#include "game/city/LevelManager.h"
#include "game/city/ScreenShot.h"
#include "game/city/TimerShow.h"
#include "game/city/VehicleController.h"
#include "game/hud/HudTypes.h"
#include "game/music/MusicTypes.h"
#include "game/traffic/TrafficTypes.h"
#include "game/walkers/WalkerTypes.h"

void RegisterCityComponents() {
  RegisterHudComponents();
  RegisterWalkerComponents();
  RegisterMusicComponents();
  RegisterTrafficComponents();
  engine::RegisterComponent<LevelManager>("LevelManager");
  engine::RegisterComponent<VehicleController>("VehicleController");
  engine::RegisterComponent<Drivercharacter>("Drivercharacter");
  engine::RegisterComponent<CheckPointManger>("CheckPointManger");
  engine::RegisterComponent<CheckPointSR>("CheckPointSR");
  engine::RegisterComponent<FinishLine>("FinishLine");
  engine::RegisterComponent<TimerShow>("TimerShow");
  engine::RegisterComponent<HealItem>("HealItem");
  engine::RegisterComponent<BrakableItems>("BrakableItems");
  engine::RegisterComponent<GiftIconHinding>("GiftIconHinding");
  engine::RegisterComponent<ScreenShot>("ScreenShot");
  // The minimap's default target is per engine.
  if (engine::Engine::HasCurrent()) VehicleController::InstallMiniMapDefaultTarget();
}
