/*
 * Ties the text names of the menu, garage, ad and reward components to their C++ classes in the
 * engine's component registry. It is a single function with no state of its own; the program calls
 * it once its registry is to be filled, and before anything looks these components up by name.
 */
#include "game/menus/MenuTypes.h"

#include "engine/core/Reflect.h"
#include "game/menus/AdSlot3dClickSR.h"
#include "game/menus/ChoiceMark.h"
#include "game/menus/CarSelect.h"
#include "game/menus/GaragePage.h"
#include "game/menus/ChangeMaterials.h"
#include "game/menus/ExitControl.h"
#include "game/menus/ExtraCoin.h"
#include "game/menus/InfoScript.h"
#include "game/menus/HideLoading.h"
#include "game/menus/InGameAdsShow.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/LoadingTips.h"
#include "game/menus/MainMenu.h"
#include "game/menus/modeScript.h"
#include "game/menus/RegisterMy3DGameObj.h"
#include "game/menus/RegisterMyGameObj.h"
#include "game/menus/RewardedAdController.h"
#include "game/menus/SettingScript.h"
#include "game/menus/StartPromp.h"
#include "game/menus/UiControllerScript.h"
#include "game/menus/earnCoin.h"
#include "game/menus/VehicleCustomization.h"

// A new menu component needs its header above and a line here. The template takes the class
// itself, so a forward declaration is not a substitute for the header.
void RegisterMenuComponents() {
  // The text is a separate literal that the compiler does not check against the class. Renaming a
  // class does not change the name it is registered under, and a misspelled one still builds.
  engine::RegisterComponent<MainMenu>("MainMenu");
  engine::RegisterComponent<ChoiceMark>("ChoiceMark");
  engine::RegisterComponent<LevelSelect>("LevelSelect");
  engine::RegisterComponent<modeScript>("modeScript");
  engine::RegisterComponent<ExtraCoin>("ExtraCoin");
  engine::RegisterComponent<HideLoading>("HideLoading");
  engine::RegisterComponent<RewardedAdController>("RewardedAdController");
  engine::RegisterComponent<CarSelect>("CarSelect");
  engine::RegisterComponent<GaragePage>("GaragePage");
  // This class has no header of its own name in the list above; it arrives through one of the
  // other menu headers.
  engine::RegisterComponent<GarageuiController>("GarageuiController");
  engine::RegisterComponent<ChangeMaterials>("ChangeMaterials");
  engine::RegisterComponent<VehicleCustomization>("VehicleCustomization");
  engine::RegisterComponent<StartPromp>("StartPromp");
  engine::RegisterComponent<LoadingTips>("LoadingTips");
  engine::RegisterComponent<InGameAdsShow>("InGameAdsShow");
  engine::RegisterComponent<AdSlot3dClickSR>("AdSlot3dClickSR");
  engine::RegisterComponent<RegisterMyGameObj>("RegisterMyGameObj");
  engine::RegisterComponent<RegisterMy3DGameObj>("RegisterMy3DGameObj");
  engine::RegisterComponent<SettingScript>("SettingScript");
  engine::RegisterComponent<UiControllerScript>("UiControllerScript");
  engine::RegisterComponent<earnCoin>("earnCoin");
  engine::RegisterComponent<ExitControl>("ExitControl");
  engine::RegisterComponent<InfoScript>("InfoScript");
}
