#include "game/menus/MenuTypes.h"

#include "engine/core/Reflect.h"
#include "game/menus/CarSelect.h"
#include "game/menus/ChangeMaterials.h"
#include "game/menus/ExtraCoin.h"
#include "game/menus/HideLoading.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/modeScript.h"
#include "game/menus/RewardedAdController.h"
#include "game/menus/VehicleCustomization.h"

void RegisterMenuComponents() {
  engine::RegisterComponent<MainMenu>("MainMenu");
  engine::RegisterComponent<LevelSelect>("LevelSelect");
  engine::RegisterComponent<modeScript>("modeScript");
  engine::RegisterComponent<ExtraCoin>("ExtraCoin");
  engine::RegisterComponent<HideLoading>("HideLoading");
  engine::RegisterComponent<RewardedAdController>("RewardedAdController");
  engine::RegisterComponent<CarSelect>("CarSelect");
  engine::RegisterComponent<ChangeMaterials>("ChangeMaterials");
  engine::RegisterComponent<VehicleCustomization>("VehicleCustomization");
}
