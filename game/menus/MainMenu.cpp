// MainMenu: registration, first-run defaults, the entry panel at scene start, the per-step coin
// labels, the back key, and the helpers the handlers share.
#include "game/menus/MainMenu.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/city/LevelManager.h"
#include "game/menus/HomeTargets.h"
#include "game/services/AdSteps.h"
#include "game/services/BridgeController.h"
#include "game/shared/BackKey.h"
#include "game/shared/SceneLoader.h"
#include "game/shared/SoundController.h"
#include "game/shared/PrefContainer.h"
#include "game/shared/UnLockModeChecker.h"

using engine::Log;
using engine::Prefs;
using Orbelt::Bridge::BridgeController;

// Binds members and handlers to the names used to look them up as text. Renaming a C++ member is
// harmless while its string here stays the same; changing the string breaks whatever refers to it
// by that name.
void MainMenu::Reflect(engine::TypeBuilder<MainMenu>& t) {
  t.Field("HomeMode", &MainMenu::HomeMode)
      .Field("MainMenuObj", &MainMenu::MainMenuObj)
      .Field("CarrierMode", &MainMenu::CarrierMode)
      .Field("ModeMenuObj", &MainMenu::ModeMenuObj)
      .Field("DinoMenuObj", &MainMenu::DinoMenuObj)
      .Field("SelectionMenuObj", &MainMenu::SelectionMenuObj)
      .Field("LevelPageObj", &MainMenu::LevelPageObj)
      .Field("arrivalobj", &MainMenu::arrivalobj)
      .Field("checkpointobj", &MainMenu::checkpointobj)
      .Field("DinoModeSelectLevelObj", &MainMenu::DinoModeSelectLevelObj)
      .Field("InfomenuObj", &MainMenu::InfomenuObj)
      .Field("CashStoreObj", &MainMenu::CashStoreObj)
      .Field("SettingMenuObj", &MainMenu::SettingMenuObj)
      .Field("ExitMenuObj", &MainMenu::ExitMenuObj)
      .Field("gdprObj", &MainMenu::gdprObj)
      .Field("moreCoinEarnprompt", &MainMenu::moreCoinEarnprompt)
      .Field("colorListObj", &MainMenu::colorListObj)
      .Field("MusicON", &MainMenu::MusicON)
      .Field("MusicOFF", &MainMenu::MusicOFF)
      .Field("vehicleON", &MainMenu::vehicleON)
      .Field("vehicleOFF", &MainMenu::vehicleOFF)
      .Field("wheelSteerON", &MainMenu::wheelSteerON)
      .Field("wheelSteerOFF", &MainMenu::wheelSteerOFF)
      .Field("ArrowSteerON", &MainMenu::ArrowSteerON)
      .Field("ArrowSteerOFF", &MainMenu::ArrowSteerOFF)
      .Field("collectStarTxtAR", &MainMenu::collectStarTxtAR)
      .Field("collectStarTxtCK", &MainMenu::collectStarTxtCK)
      .Field("collectedStarsValueAR", &MainMenu::collectedStarsValueAR)
      .Field("collectedStarsValueCK", &MainMenu::collectedStarsValueCK)
      .Field("CoinValueforArrive", &MainMenu::CoinValueforArrive)
      .Field("CoinValueforFree", &MainMenu::CoinValueforFree)
      .Field("exitBg", &MainMenu::exitBg)
      .Field("exitSp", &MainMenu::exitSp)
      .Field("modes", &MainMenu::modes)
      .Field("selectedMode", &MainMenu::selectedMode)
      .Field("SelGarageObj", &MainMenu::SelGarageObj)
      .Field("rewardedAdsObj", &MainMenu::rewardedAdsObj)
      .Handler("GotoLevelMenu", &MainMenu::GotoLevelMenu)
      .Handler("LoadLevelGO", &MainMenu::LoadLevelGO)
      .Handler("SetStartVal", &MainMenu::SetStartVal)
      .Handler("HometoFreeMenu", &MainMenu::HometoFreeMenu)
      .Handler("HometoCArrierMode", &MainMenu::HometoCArrierMode)
      .Handler("HomeToDinoMode", &MainMenu::HomeToDinoMode)
      .Handler("ShowVideoMain", &MainMenu::ShowVideoMain)
      .Handler("LevelMenu", &MainMenu::LevelMenu)
      .Handler("ArrivalModetoGarageMenu", &MainMenu::ArrivalModetoGarageMenu)
      .Handler("CheckPointModetoGarageMenu", &MainMenu::CheckPointModetoGarageMenu)
      .Handler("CarrierToOffRoadGarage", &MainMenu::CarrierToOffRoadGarage)
      .Handler("FreeModetoOffroadGarage", &MainMenu::FreeModetoOffroadGarage)
      .Handler("FreeModetoCityGarage", &MainMenu::FreeModetoCityGarage)
      .Handler("CArrierModetoHome", &MainMenu::CArrierModetoHome)
      .Handler("FreeModetoHomeMenu", &MainMenu::FreeModetoHomeMenu)
      .Handler("DinoModeToGarage", &MainMenu::DinoModeToGarage)
      .Handler("RandomDinoMode", &MainMenu::RandomDinoMode)
      .Handler("DinoModeToHome", &MainMenu::DinoModeToHome)
      .Handler("GarageSelectionBack", &MainMenu::GarageSelectionBack)
      .Handler("GarageToDinoMode", &MainMenu::GarageToDinoMode)
      .Handler("GarageMenutoFreeModeMenu", &MainMenu::GarageMenutoFreeModeMenu)
      .Handler("SeltoHomeMenu", &MainMenu::SeltoHomeMenu)
      .Handler("SeltoArrivalLevelMenu", &MainMenu::SeltoArrivalLevelMenu)
      .Handler("SeltoCheckPointLevelMenu", &MainMenu::SeltoCheckPointLevelMenu)
      .Handler("GarageToDinoLevel", &MainMenu::GarageToDinoLevel)
      .Handler("LeveltoSelMenu", &MainMenu::LeveltoSelMenu)
      .Handler("SelectDinoLevelToGarage", &MainMenu::SelectDinoLevelToGarage)
      .Handler("LeveltoMountainDrive", &MainMenu::LeveltoMountainDrive)
      .Handler("InfoMenu", &MainMenu::InfoMenu)
      .Handler("SettingMenu", &MainMenu::SettingMenu)
      .Handler("CashStoreShow", &MainMenu::CashStoreShow)
      .Handler("CashStoreHide", &MainMenu::CashStoreHide)
      .Handler("CustomizationMenu", &MainMenu::CustomizationMenu)
      .Handler("ExitMenu", &MainMenu::ExitMenu)
      .Handler("cancelMenu", &MainMenu::cancelMenu)
      .Handler("quietgame", &MainMenu::quietgame)
      .Handler("gameSoundToOFF", &MainMenu::gameSoundToOFF)
      .Handler("gameSoundToON", &MainMenu::gameSoundToON)
      .Handler("vehicleSoundToOFF", &MainMenu::vehicleSoundToOFF)
      .Handler("vehicleSoundToON", &MainMenu::vehicleSoundToON)
      .Handler("VibrationToOFF", &MainMenu::VibrationToOFF)
      .Handler("VibrationToON", &MainMenu::VibrationToON)
      .Handler("ControllMenu", &MainMenu::ControllMenu)
      .Handler("Facebook", &MainMenu::Facebook)
      .Handler("Youtube", &MainMenu::Youtube)
      .Handler("OnSelectMode", &MainMenu::OnSelectMode)
      .Handler("SelectCareer", &MainMenu::SelectCareer)
      .Handler("SelectFreemode", &MainMenu::SelectFreemode)
      .Handler("SelectRandom", &MainMenu::SelectRandom)
      .Handler("SelectDino", &MainMenu::SelectDino)
      .Handler("OnClickButtonNext", &MainMenu::OnClickButtonNext)
      .Handler("CheckTutorial", &MainMenu::CheckTutorial)
      .Handler("LoadLevel", &MainMenu::LoadLevel)
      .Handler("VehicleSel", &MainMenu::VehicleSel);
}

void MainMenu::Awake() {
  // The garage's request belongs to one run; a new engine starts without it.
  static const bool resetRegistered =
      (engine::RunStatics::Register([] { HomeTargets::isFromMountainDrive = false; }), true);
  (void)resetRegistered;
  if (!instance) instance = this;

  engine::GameObject* music = engine::GameObject::Find("Music");
  myaudio = music ? music->GetComponent<engine::AudioSource>() : nullptr;
  engine::AudioListener::SetVolume(1);
  engine::AudioListener::SetPause(false);

  if (Prefs::GetInt("FirstRun", 0) != 3) {
    Prefs::SetInt("FirstRun", 3);
    Prefs::SetInt("ArrivalLevelNum", 1);
    Prefs::SetInt("CkPointLevelNum", 1);
    Prefs::SetInt("ParkingLevelNum", 1);
    Prefs::SetInt("controll", 1);
    Prefs::SetInt("Car0", 3);
    Prefs::SetInt("Tcoins", 500);
    Prefs::SetInt("GMusic", 0);
    Prefs::SetInt("VSound", 0);
    Prefs::SetInt("vibration", 0);
    Prefs::SetInt("Quality", 2);
  }
  // A random dinosaur level was a one-off; the next dinosaur level is the player's own again.
  PrefContainer::ClearDinoPlayOnceLevel();
}

void MainMenu::Start() {
  bool musicOn = Prefs::GetInt("GMusic", 0) == 0;
  if (myaudio) myaudio->SetEnabled(musicOn);
  Show(MusicON, musicOn);
  Show(MusicOFF, !musicOn);

  bool vehicleOff = Prefs::GetInt("VSound", 0) == 1;
  Show(vehicleON, !vehicleOff);
  Show(vehicleOFF, vehicleOff);

  if (Prefs::GetInt("BuyCoinFrom", 0) == 1) {
    HometoFreeMenu();
    Prefs::SetInt("BuyCoinFrom", 0);
  }

  SetStartVal();
  FindRewardedAdsObj();

  int cityMode = Prefs::GetInt("CityMode", 0);
  if (HomeTargets::isFromMountainDrive) {
    if (Prefs::GetString("MODE") == "Challange") HometoCArrierMode();
    else HometoFreeMenu();
    HomeTargets::isFromMountainDrive = false;
  } else if (Prefs::GetInt("pauseLevel", 0) == 1 &&
             (cityMode == 1 || cityMode == 2 || cityMode == 3 || cityMode == 4 || cityMode == 6 || cityMode == 7)) {
    static constexpr MenuMode kPageOf[] = {MenuMode::MainMenu, MenuMode::Arrivial,  MenuMode::Checkpoint,
                                           MenuMode::Parking,  MenuMode::FreeMode,  MenuMode::MainMenu,
                                           MenuMode::DinoFriendly, MenuMode::DinoHunting};
    HomeMode = kPageOf[cityMode];
    Prefs::SetInt("pauseLevel", 0);
    LevelMenu();
  } else {
    Show(MainMenuObj, true);
    ShowVideoMain();
    HomeTargets::isFromMountainDrive = false;
  }

  LevelManager::isFromPlayMenu = false;
  ShowControlMarks();

  // Back from the tutorial's goal (step 4, LeadToDinoMode): its last step opens the dinosaur panel
  // and ends the tutorial.
  if (PrefContainer::IsInTutorial() && PrefContainer::StepTutorial() == 4) CheckTutorial();
}

void MainMenu::FixedUpdate() {
  // The balance is read from the preferences at each fixed step, so code that changes "Tcoins"
  // does not have to tell the menu. A missing key shows as 0.
  std::string coins = std::to_string(Prefs::GetInt("Tcoins", 0));
  if (CoinValueforArrive) CoinValueforArrive->text = coins;
  if (CoinValueforFree) CoinValueforFree->text = coins;
}

void MainMenu::Update() {
  if (!BackKey::Pressed()) return;
  // A failure while closing a panel must never take the menu down with it.
  try {
    OnBackKey();
  } catch (...) {
  }
}

// One press closes or leaves one panel, the first open one in this order. Side panels are tested
// before the pages they can cover: with both InfomenuObj and LevelPageObj open, only InfoMenu
// runs. The exit dialog comes up when none of the listed panels is open, and while gdprObj is open
// as the last case the key does nothing.
void MainMenu::OnBackKey() {
  if (IsOpen(InfomenuObj)) InfoMenu();
  else if (IsOpen(CashStoreObj)) CashStoreHide();
  else if (IsOpen(SettingMenuObj)) SettingMenu();
  else if (IsOpen(SelectionMenuObj)) GarageSelectionBack();
  else if (IsOpen(LevelPageObj)) LeveltoSelMenu();
  else if (IsOpen(CarrierMode)) CArrierModetoHome();
  else if (IsOpen(ModeMenuObj)) FreeModetoHomeMenu();
  else if (!IsOpen(gdprObj)) ExitMenu();
}

// Scheme 1 is arrows and 2 is the wheel. For 1, ArrowSteerON and wheelSteerOFF are shown and the
// other two hidden; for 2 it is the reverse. Any other value, such as the 0 of a missing key,
// leaves the marks as the scene set them.
void MainMenu::ShowControlMarks() {
  int scheme = Prefs::GetInt("controll", 0);
  if (scheme != 1 && scheme != 2) return;
  bool arrows = scheme == 1;
  Show(wheelSteerON, !arrows);
  Show(wheelSteerOFF, arrows);
  Show(ArrowSteerON, arrows);
  Show(ArrowSteerOFF, !arrows);
}

// Copies the totals into the labels, so a total of 12 reads "12/30". The labels do not follow the
// totals by themselves: after a total changes this has to run again. The 30 is fixed text in both
// lines.
void MainMenu::SetStartVal() {
  if (collectStarTxtAR) collectStarTxtAR->text = std::to_string(collectedStarsValueAR) + "/30";
  if (collectStarTxtCK) collectStarTxtCK->text = std::to_string(collectedStarsValueCK) + "/30";
}

// The native ad is requested only when both link preferences hold 1; a missing one counts as 0 and
// ends the call.
void MainMenu::ShowVideoMain() {
  if (Prefs::GetInt("fbook", 0) != 1 || Prefs::GetInt("Ytube", 0) != 1) return;
  if (IHomeNativeAds* ads = HomeTargets::NativeAds()) ads->ShowNativeAdHome(true);
}

// Searches by component name, so this code needs no header for that type. The walk does not stop
// at a match; the test on found keeps the first object when several qualify.
void MainMenu::FindRewardedAdsObj() {
  engine::GameObject* found = nullptr;
  engine::Engine::Current().ForEachObject([&](engine::GameObject& o) {
    if (!found && o.GetComponent("RewardedAdController")) found = &o;
  });
  // Without one in the scene the object set in the scene (if any) stays.
  if (found) rewardedAdsObj = found;
}

// ---- Shared helpers ----

void MainMenu::Show(const engine::Ref<engine::GameObject>& panel, bool active) {
  // Panels are optional: an unset reference is skipped, which lets callers show or hide without
  // testing first.
  if (panel) panel->SetActive(active);
}

// Uses the state in the hierarchy, not the panel's own flag, so a panel switched on under a hidden
// parent counts as closed and the back key passes over it.
bool MainMenu::IsOpen(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

void MainMenu::ClickSound() {
  // Without a sound controller the click is silent and the calling handler goes on.
  if (SoundController* sound = SoundController::Static.get()) sound->PlayButtonClickSound();
}

void MainMenu::BackSound() {
  if (SoundController* sound = SoundController::Static.get()) sound->playBackSound();
}

void MainMenu::LoadThroughLoader(const char* sceneName) {
  // Without a loader the request is dropped and the current scene stays.
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadScene(sceneName);
}

// Also shows the notice on failure, so a caller only has to return. It must be asked before a
// handler writes preferences or switches panels, or a refused entry would leave those changes
// behind.
bool MainMenu::SceneInBuild(const char* sceneName) {
  if (engine::SceneManager::BuildIndexOf(sceneName) >= 0) return true;
  Notice("Coming soon!");
  return false;
}

void MainMenu::Notice(const char* text) {
  if (UnLockModeChecker* checker = UnLockModeChecker::Instance()) checker->DisplayTextNotice(text);
}

// The menu is passed to the callback as an argument, so the callback does not need to capture
// this.
void MainMenu::ShowInterstitialThen(const char* placement, std::function<void(MainMenu&)> onClosed) {
  AfterInterstitial(*this, placement, std::move(onClosed));
}

void MainMenu::ShowRewardedThen(const char* placement, std::function<void(MainMenu&)> onRewarded) {
  // With no facade, as with no ad ready: the entry stays closed.
  AfterRewarded(*this, placement, std::move(onRewarded));
}

void MainMenu::DoorAnimReset() {
  // The message is sent by name, so the text must match the garage's handler exactly.
  if (SelGarageObj) SelGarageObj->SendMessage("doorAnimReset");
}
