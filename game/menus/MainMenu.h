// The controller of the home scene: first-run defaults, the panel to open when the scene starts,
// the panel graph behind the menu's buttons, the mode hand-over written before a garage or play
// scene loads, the mode tiles, the settings toggles, the social-link coins, the exit dialog and
// the back key. The career and dinosaur level pages reach it through `instance`.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneEvent.h"
#include "game/shared/RewardTargets.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

class ILevelDinoPage;

class MainMenu : public engine::Component, public IHomeMenuRewards {
 public:
  // In memory only; CarSelection and MountainDrive are never assigned by code.
  enum class MenuMode {
    MainMenu = 0,
    CarSelection = 1,
    LevelSelection = 2,
    Arrivial = 3,
    Checkpoint = 4,
    Parking = 5,
    FreeMode = 6,
    ModeSelection = 7,
    MountainDrive = 8,
    DinoFriendly = 9,
    DinoHunting = 10,
  };
  // The mode tiles of the home panel.
  enum class GameMode { Career = 0, Freemode = 1, Random = 2, Dino = 3 };
  // One row per mode tile, filled in the scene: {"mode": 0, "highlightBG": {"ref": id},
  // "onClickAction": [calls]}.
  struct ModeButtonMapping {
    GameMode mode = GameMode::Career;
    engine::Ref<engine::GameObject> highlightBG;
    engine::SceneEvent onClickAction;
  };

  inline static engine::Ref<MainMenu> instance;

  MenuMode HomeMode = MenuMode::MainMenu;

  // Panels.
  engine::Ref<engine::GameObject> MainMenuObj, CarrierMode, ModeMenuObj, DinoMenuObj, SelectionMenuObj;
  engine::Ref<engine::GameObject> LevelPageObj, arrivalobj, checkpointobj, DinoModeSelectLevelObj;
  engine::Ref<engine::GameObject> InfomenuObj, CashStoreObj, SettingMenuObj, ExitMenuObj, gdprObj;
  engine::Ref<engine::GameObject> moreCoinEarnprompt, colorListObj;

  // Marks of the settings toggles, and the menu music (the object named "Music").
  engine::Ref<engine::GameObject> MusicON, MusicOFF, vehicleON, vehicleOFF;
  engine::Ref<engine::GameObject> wheelSteerON, wheelSteerOFF, ArrowSteerON, ArrowSteerOFF;
  engine::Ref<engine::AudioSource> myaudio;

  // Career star totals, summed by the career level select.
  engine::Ref<engine::Text> collectStarTxtAR, collectStarTxtCK;
  int collectedStarsValueAR = 0;
  int collectedStarsValueCK = 0;

  engine::Ref<engine::Text> CoinValueforArrive, CoinValueforFree;

  // The exit dialog's picture and the five sprites it is drawn from.
  engine::Ref<engine::Image> exitBg;
  std::vector<std::string> exitSp;

  std::vector<ModeButtonMapping> modes;
  GameMode selectedMode = GameMode::Career;

  // The city garage (its doorAnimReset) and the scene's reward dispatcher (its ShowDefaultAd).
  engine::Ref<engine::GameObject> SelGarageObj;
  engine::Ref<engine::GameObject> rewardedAdsObj;

  static void Reflect(engine::TypeBuilder<MainMenu>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Called by the city garage once a car is chosen.
  void GotoLevelMenu();
  // Quick play and city free mode from the career level page: a random parking level.
  void LoadLevelGO();
  void SetStartVal();
  bool IsUnLockMode() const { return true; }

  // Home panel.
  void HometoFreeMenu() override;
  void HometoCArrierMode();
  void HomeToDinoMode();
  void ShowVideoMain();
  void LevelMenu();

  // Career and free-mode panels.
  void ArrivalModetoGarageMenu();
  void CheckPointModetoGarageMenu();
  void CarrierToOffRoadGarage();
  void FreeModetoOffroadGarage();
  void FreeModetoCityGarage();
  void CArrierModetoHome();
  void FreeModetoHomeMenu();

  // Dinosaur panel.
  void DinoModeToGarage(std::string mode);
  void RandomDinoMode();
  void DinoModeToHome();

  // City garage and level pages.
  void GarageSelectionBack();
  void GarageToDinoMode();
  void GarageMenutoFreeModeMenu();
  void SeltoHomeMenu();
  void SeltoArrivalLevelMenu();
  void SeltoCheckPointLevelMenu();
  void GarageToDinoLevel();
  void LeveltoSelMenu();
  void SelectDinoLevelToGarage();
  void LeveltoMountainDrive() override;

  // Side panels.
  void InfoMenu();
  void SettingMenu();
  void CashStoreShow();
  void CashStoreHide();
  void CustomizationMenu();

  // Exit dialog.
  void ExitMenu();
  void cancelMenu();
  void quietgame();

  // Settings toggles.
  void gameSoundToOFF();
  void gameSoundToON();
  void vehicleSoundToOFF();
  void vehicleSoundToON();
  void VibrationToOFF();
  void VibrationToON();
  void ControllMenu();

  // Social links: 500 coins once each.
  void Facebook();
  void Youtube();

  // Mode tiles.
  void OnSelectMode(GameMode mode);
  void SelectCareer() { OnSelectMode(GameMode::Career); }
  void SelectFreemode() { OnSelectMode(GameMode::Freemode); }
  void SelectRandom() { OnSelectMode(GameMode::Random); }
  void SelectDino() { OnSelectMode(GameMode::Dino); }
  void OnClickButtonNext();

  void CheckTutorial();
  // A scene of the build list, at once and without the loading screen.
  void LoadLevel(int index);
  // The older vehicle shortcut: car 0, or the bus and the truck bought with coins.
  void VehicleSel(int index);

  // The back key's choice among the open panels (run on its release).
  void OnBackKey();

 private:
  static void Show(const engine::Ref<engine::GameObject>& panel, bool active);
  static bool IsOpen(const engine::Ref<engine::GameObject>& panel);
  static void ClickSound();
  static void BackSound();
  static void LoadThroughLoader(const char* sceneName);
  static void Notice(const char* text);
  // False, with the "coming soon" notice, when the build list does not hold the scene an entry leads
  // to: the entry then changes nothing.
  static bool SceneInBuild(const char* sceneName);
  void ShowInterstitialThen(const char* placement, std::function<void(MainMenu&)> onClosed);
  void ShowRewardedThen(const char* placement, std::function<void(MainMenu&)> onRewarded);
  void DoorAnimReset();
  void ShowControlMarks();
  ILevelDinoPage* DinoLevelPage() const;
  void FindRewardedAdsObj();
};

namespace engine {
template <>
struct FieldCodec<MainMenu::ModeButtonMapping> {
  static bool Read(const nlohmann::json& j, MainMenu::ModeButtonMapping& v, FieldContext& ctx);
  static void Remap(MainMenu::ModeButtonMapping& v, const Remapper& r);
};
}  // namespace engine
