// MainMenu: the panel graph — home, career, free-mode and dinosaur panels, the city garage, the
// level pages and the side panels — and the mode hand-over written before a scene leaves the menu.
#include <string>

#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/HomeTargets.h"
#include "game/menus/MainMenu.h"
#include "game/shared/PrefContainer.h"

using engine::Prefs;
using MenuMode = MainMenu::MenuMode;

// Searches the object's components for the interface, so the menu need not know the concrete page
// class. The result is borrowed, and null when the object or the page is missing; callers check
// it.
ILevelDinoPage* MainMenu::DinoLevelPage() const {
  if (!DinoModeSelectLevelObj) return nullptr;
  for (auto& c : DinoModeSelectLevelObj->components())
    if (auto* page = dynamic_cast<ILevelDinoPage*>(c.get())) return page;
  return nullptr;
}

// ---- Called by the city garage and the career level page ----

void MainMenu::GotoLevelMenu() {
  // HomeMode was set when the garage was entered and decides what follows it. A mode without a
  // level page of its own, such as FreeMode, goes straight to Play2.
  switch (HomeMode) {
    case MenuMode::Arrivial: SeltoArrivalLevelMenu(); break;
    case MenuMode::Checkpoint: SeltoCheckPointLevelMenu(); break;
    case MenuMode::DinoFriendly:
    case MenuMode::DinoHunting: GarageToDinoLevel(); break;
    default: LoadThroughLoader("Play2"); break;
  }
}

void MainMenu::LoadLevelGO() {
  // Both keys are written before the load starts, so they are in place by the time Play2 opens.
  Prefs::SetInt("ParkingLevelID", engine::Random::Range(0, 10));
  Prefs::SetInt("OffrdMode", 0);
  LoadThroughLoader("Play2");
}

// ---- Home panel ----

void MainMenu::HometoFreeMenu() {
  ClickSound();
  // The panels, CityMode and HomeMode change together inside the callback; until it runs the home
  // panel stays as it was.
  ShowRewardedThen("hometofreemenu", [](MainMenu& m) {
    Show(m.MainMenuObj, false);
    Show(m.ModeMenuObj, true);
    Prefs::SetInt("CityMode", 4);
    m.HomeMode = MenuMode::ModeSelection;
  });
}

// HomeMode is not touched here; it is set once the player picks arrival or checkpoint on the
// career panel.
void MainMenu::HometoCArrierMode() {
  Show(MainMenuObj, false);
  Show(CarrierMode, true);
}

// Also run by the tutorial through the action that CheckTutorial installs.
void MainMenu::HomeToDinoMode() {
  Show(MainMenuObj, false);
  Show(DinoMenuObj, true);
  HomeMode = MenuMode::ModeSelection;
  ClickSound();
}

// Reopens the page that belongs to the mode just played. HomeMode must therefore be set before the
// call.
void MainMenu::LevelMenu() {
  Show(MainMenuObj, false);
  switch (HomeMode) {
    case MenuMode::DinoFriendly:
    case MenuMode::DinoHunting: GarageToDinoLevel(); break;
    case MenuMode::Checkpoint: SeltoCheckPointLevelMenu(); break;
    case MenuMode::Arrivial: SeltoArrivalLevelMenu(); break;
    // Quick play and the city free drive start from the career level page's buttons, so a
    // parking level returns there; a city free drive returns to the free-mode panel.
    case MenuMode::Parking:
      // Both career lists are switched off, so the page opens on its own buttons and not on a list
      // left from an earlier visit.
      Show(SelectionMenuObj, false);
      Show(LevelPageObj, true);
      Show(arrivalobj, false);
      Show(checkpointobj, false);
      break;
    case MenuMode::FreeMode: Show(ModeMenuObj, true); break;
    default: break;
  }
}

// ---- Career and free-mode panels ----

void MainMenu::ArrivalModetoGarageMenu() {
  Show(CarrierMode, false);
  Show(SelectionMenuObj, true);
  // HomeMode steers the menu, making GotoLevelMenu open the arrival list, while CityMode 1 is the
  // stored form. The checkpoint twin below uses 2; each pair must be changed together.
  HomeMode = MenuMode::Arrivial;
  Prefs::SetInt("CityMode", 1);
  DoorAnimReset();
  BackSound();
}

void MainMenu::CheckPointModetoGarageMenu() {
  Show(CarrierMode, false);
  Show(SelectionMenuObj, true);
  HomeMode = MenuMode::Checkpoint;
  Prefs::SetInt("CityMode", 2);
  DoorAnimReset();
  BackSound();
}

void MainMenu::CarrierToOffRoadGarage() {
  // The lock guards just this career route. Once past it, the free-mode function does the work, so
  // HomeMode ends up as FreeMode here too.
  if (!PrefContainer::IsUnlockOffRoad()) {
    Notice("Play 3 level checkpoint to unlock");
    return;
  }
  FreeModetoOffroadGarage();
}

void MainMenu::FreeModetoOffroadGarage() {
  // Tested before anything is hidden or stored, so a build without the scene leaves the panel and
  // the preferences unchanged.
  if (!SceneInBuild("GarageScene")) return;
  Show(ModeMenuObj, false);
  // LeveltoMountainDrive loads the same scene with the same CityMode 5, so the text in MODE is
  // what tells the two entries apart in the preferences.
  Prefs::SetString("MODE", "Free");
  Prefs::SetInt("CityMode", 5);
  BackSound();
  HomeMode = MenuMode::FreeMode;
  LoadThroughLoader("GarageScene");
}

void MainMenu::FreeModetoCityGarage() {
  Show(ModeMenuObj, false);
  Show(SelectionMenuObj, true);
  // FreeMode makes GotoLevelMenu load Play2 and GarageSelectionBack return to the free-mode panel.
  // CityMode is not written here, so the 4 stored by HometoFreeMenu stays in force.
  HomeMode = MenuMode::FreeMode;
  DoorAnimReset();
  BackSound();
}

void MainMenu::CArrierModetoHome() {
  ShowInterstitialThen("placement", [](MainMenu& m) {
    Show(m.CarrierMode, false);
    Show(m.MainMenuObj, true);
    m.ShowVideoMain();
  });
}

void MainMenu::FreeModetoHomeMenu() {
  // The panel swap and the HomeMode reset sit in one callback, so the mode does not change while
  // the old panel is still showing.
  ShowInterstitialThen("freemodetohomemenu", [](MainMenu& m) {
    Show(m.ModeMenuObj, false);
    Show(m.MainMenuObj, true);
    m.ShowVideoMain();
    m.HomeMode = MenuMode::MainMenu;
    BackSound();
    Show(m.moreCoinEarnprompt, false);
  });
}

// ---- Dinosaur panel ----

void MainMenu::DinoModeToGarage(std::string mode) {
  MenuMode target = MenuMode::DinoFriendly;
  int cityMode = 6;
  // Any text except "Friendly" counts as hunting and must pass the unlock check. "Friendly" keeps
  // the defaults, DinoFriendly and 6.
  if (mode != "Friendly") {
    if (!PrefContainer::IsUnlockDinoHunting()) {
      Notice("Play 3 level friendly to unlock");
      return;
    }
    target = MenuMode::DinoHunting;
    cityMode = 7;
  }
  if (!SceneInBuild("Dino")) return;  // its level page and levels live there
  // State changes start here, after both refusals, so a locked mode or a missing scene leaves the
  // menu as it was.
  HomeMode = target;
  BackSound();
  Show(DinoMenuObj, false);
  Show(SelectionMenuObj, true);
  DoorAnimReset();
  Prefs::SetInt("CityMode", cityMode);
}

void MainMenu::DinoModeToHome() {
  ShowInterstitialThen("dinomodetohomemenu", [](MainMenu& m) {
    Show(m.DinoMenuObj, false);
    Show(m.MainMenuObj, true);
    m.ShowVideoMain();
    m.HomeMode = MenuMode::MainMenu;
    BackSound();
    Show(m.moreCoinEarnprompt, false);
  });
}

// ---- City garage and level pages ----

void MainMenu::GarageSelectionBack() {
  ShowInterstitialThen("garageback", [](MainMenu& m) {
    Show(m.moreCoinEarnprompt, false);
    // HomeMode tells which panel led to the garage. Arrival and checkpoint fall to the default and
    // return to the career panel.
    switch (m.HomeMode) {
      case MenuMode::DinoFriendly:
      case MenuMode::DinoHunting: m.GarageToDinoMode(); break;
      case MenuMode::FreeMode: m.GarageMenutoFreeModeMenu(); break;
      default: m.SeltoHomeMenu(); break;
    }
  });
}

void MainMenu::GarageToDinoMode() {
  Show(SelectionMenuObj, false);
  Show(DinoMenuObj, true);
  // The specific dinosaur mode is dropped, since the player is choosing again.
  HomeMode = MenuMode::ModeSelection;
}

void MainMenu::GarageMenutoFreeModeMenu() {
  Show(moreCoinEarnprompt, false);
  Show(SelectionMenuObj, false);
  Show(ModeMenuObj, true);
  // Puts back the value HometoFreeMenu stored, in case another mode has replaced it since.
  Prefs::SetInt("CityMode", 4);
  HomeMode = MenuMode::ModeSelection;
  BackSound();
}

// Leads to the career panel, one step short of the home panel, although HomeMode already becomes
// MainMenu.
void MainMenu::SeltoHomeMenu() {
  Show(SelectionMenuObj, false);
  Show(CarrierMode, true);
  HomeMode = MenuMode::MainMenu;
  ClickSound();
}

// Turns on its own list and leaves the checkpoint list alone; LeveltoSelMenu hides both on the way
// back, which keeps them from overlapping.
void MainMenu::SeltoArrivalLevelMenu() {
  Show(SelectionMenuObj, false);
  Show(LevelPageObj, true);
  Show(arrivalobj, true);
  ClickSound();
}

void MainMenu::SeltoCheckPointLevelMenu() {
  Show(SelectionMenuObj, false);
  Show(LevelPageObj, true);
  Show(checkpointobj, true);
  ClickSound();
}

// Shared by GotoLevelMenu and LevelMenu. The page draws itself through DisplayLevelDino; if it is
// missing, the garage is still hidden and nothing replaces it.
void MainMenu::GarageToDinoLevel() {
  Show(SelectionMenuObj, false);
  if (ILevelDinoPage* page = DinoLevelPage()) page->DisplayLevelDino(true);
  ClickSound();
}

void MainMenu::LeveltoSelMenu() {
  ShowInterstitialThen("leveltoselmenu", [](MainMenu& m) {
    // Either list may be open, so both are hidden without asking which one it was.
    Show(m.LevelPageObj, false);
    Show(m.SelectionMenuObj, true);
    Show(m.arrivalobj, false);
    Show(m.checkpointobj, false);
    BackSound();
  });
}

void MainMenu::SelectDinoLevelToGarage() {
  ShowInterstitialThen("selectdinoleveltogarage", [](MainMenu& m) {
    Show(m.DinoModeSelectLevelObj, false);
    // The page is looked up through its object's component list, so it is still found after that
    // object has been hidden.
    if (ILevelDinoPage* page = m.DinoLevelPage()) page->DisplayLevelDino(false);
    Show(m.SelectionMenuObj, true);
    BackSound();
  });
}

void MainMenu::LeveltoMountainDrive() {
  if (!SceneInBuild("GarageScene")) return;
  Show(LevelPageObj, false);
  // The spelling is the stored value; code that reads MODE has to compare with exactly this text.
  Prefs::SetString("MODE", "Challange");
  Prefs::SetInt("CityMode", 5);
  BackSound();
  HomeMode = MenuMode::LevelSelection;
  LoadThroughLoader("GarageScene");
}

// ---- Side panels ----

void MainMenu::InfoMenu() {
  // Flips the panel's current state, so the same button opens and closes it.
  if (InfomenuObj) InfomenuObj->SetActive(!InfomenuObj->activeSelf());
}

void MainMenu::SettingMenu() {
  if (SettingMenuObj) {
    if (SettingMenuObj->activeSelf()) {
      SettingMenuObj->SetActive(false);
    } else {
      SettingMenuObj->SetActive(true);
      // The settings ad is requested on opening only, after the panel is active. Without an ad
      // target the panel works as usual.
      if (IHomeNativeAds* ads = HomeTargets::NativeAds()) ads->ShowNativeAdSetting(true);
    }
  }
  ClickSound();
}

// VehicleSel also comes here when the player cannot afford a vehicle. The earn-coins prompt is
// hidden so that it does not stay up with the store.
void MainMenu::CashStoreShow() {
  Show(CashStoreObj, true);
  Show(moreCoinEarnprompt, false);
  ClickSound();
}

void MainMenu::CashStoreHide() {
  // The store stays open until the interstitial step runs this callback.
  ShowInterstitialThen("cashstorehide", [](MainMenu& m) {
    Show(m.CashStoreObj, false);
    BackSound();
  });
}

void MainMenu::CustomizationMenu() {
  if (colorListObj) colorListObj->SetActive(!colorListObj->activeSelf());
  ClickSound();
}
