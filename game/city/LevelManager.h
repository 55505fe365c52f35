// The controller of the city scene "Play2" (Arrival, CheckPoint, Parking and city free drive): sets
// up the chosen level and car, places the car at its start, runs the speed readout and the distance
// culling of traffic and pedestrians, and handles the back key, the pause menu, help panels, sound and
// control toggles and the in-level music panel. Other city components reach it through StaticInstance.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/music/MusicPanelOwner.h"
#include "game/shared/CityLevel.h"
#include "game/city/PlayMode.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Rigidbody;
class Routine;
class Text;
class Transform;
class VehicleCamera;
class VehicleTouchControls;
template <typename T>
class TypeBuilder;
}  // namespace engine

class FinishLine;
class LoadedSongs;
class MusicPlaySR;
class VehicleController;

class LevelManager : public engine::Component, public IMusicPanelOwner, public ICityLevel {
 public:
  // The first controller created; a later one takes it only once the old one is gone.
  inline static engine::Ref<LevelManager> StaticInstance;
  // Set whenever a city scene starts; the home menu clears it.
  inline static bool isFromPlayMenu = false;

  using ObjRef = engine::Ref<engine::GameObject>;
  using ObjList = std::vector<ObjRef>;

  bool isReadytoGo = false;
  ObjRef Tutorial;
  ObjRef levcomptObj;
  ObjRef pauseMenuObj;
  ObjRef levFailedObjwithContinue;
  ObjRef levFailedObj2;
  ObjRef buttonsLevFailed;
  ObjRef FreeFailwithContinue;
  ObjRef FreeFail2;
  int ContinueCount = 0;
  ObjList Controller;
  ObjRef loadingObj;
  engine::Ref<engine::Transform> playerCar;
  bool isPauseMenu = false;
  bool isLevelComplete = false;
  bool isLevelFailed = false;
  engine::Ref<VehicleController> PlayerSrObj;
  ObjRef SettingMenuObj;
  ObjList carAIZone1;
  ObjList humanAIList;
  float startTime = 0;
  ObjRef MusicON, MusicOFF;
  ObjRef vehicleON, vehicleOFF;
  ObjRef wheelSteerON, wheelSteerOFF, ArrowSteerON, ArrowSteerOFF;
  ObjList AllCars;
  ObjList ArrivalLevels, CheckPTLevels, ParkingLevels;
  ObjRef checkPTManagerObj, checkPTManagerObjParking;
  std::vector<engine::Ref<engine::Transform>> PlayerPosArrival, PlayerPosCheckPT, PlayerPosParking;
  // Entries 1..6 are the free-drive start points; entry 0 is never used.
  std::vector<engine::Ref<engine::Transform>> PlayerPosFree;
  engine::Ref<engine::Text> speedtxt, speedtxt2;
  ObjList AllStars;
  std::vector<engine::Ref<engine::Text>> finishTXT;
  std::vector<engine::Ref<engine::Text>> jobdoneTXTObj;
  ObjList Jobsdone;
  engine::Ref<FinishLine> finishlineObj;
  int Bonusvalue = 0;
  // Road blocks of the Arrival levels 3..9, entry = level id - 3.
  ObjList roadblocks;
  ObjRef besttimeUI;
  ObjRef FreemodeTimer;
  ObjRef MinimapObj;
  engine::Vec3 targetPosition;
  float LevelDist = 0;
  engine::Ref<FinishLine> gameFinishedObj;
  ObjRef ArrivalHelp, CheckPTHelp;
  ObjRef ArrowObjARR, ArrowObjCK;
  ObjRef dbrewardBtn;
  engine::Ref<engine::Image> levelBtnImg;
  std::string modeSP;
  ObjRef HealthBase;
  ObjRef ResetButton;
  engine::Ref<engine::Image> HeathBar;
  bool updateManage = false;
  engine::Ref<engine::Text> DistanceValue, CashValue;
  ObjRef FreePrompt;
  ObjRef GiftSet;
  ObjRef LevelButton;
  ObjRef musicCanvas;
  ObjRef musictutorial, textcanvas, loadingMusicObj;
  engine::Ref<engine::Button> playmusicBtn;
  ObjRef NextBtnquickmode;
  engine::Ref<MusicPlaySR> musciSRObj;
  PlayMode playmode = PlayMode::Arrivial;
  engine::Ref<engine::VehicleTouchControls> mobileButtonScript;
  engine::Ref<engine::VehicleCamera> vehicleCamObj;
  ObjRef taptoMAp;
  engine::Ref<engine::AudioSource> Bgmusic;
  engine::Ref<engine::AudioSource> selectedMusic;
  engine::Ref<engine::Image> playpauseBtn;
  std::string play, pause;
  ObjRef playpause;
  ObjRef GiftIcon;
  engine::Ref<LoadedSongs> loadedsongObj;
  ObjRef doublerdfreemodeBtn;
  // The object of the scene's reward dispatcher; its hooks are reached by message.
  ObjRef rewardedAdsObj;
  int doubleV = 0;
  int rewardPoint = 0;
  ObjRef CrashDialog;
  ObjList healthItemsArrival, healthItemsCheckPoint;
  ObjRef levelPauseButton;
  ObjRef levelFailFade;
  bool canTakeDamaged = true;
  bool canCountTime = false;
  float timeShowInterCountDown = 0;

  static void Reflect(engine::TypeBuilder<LevelManager>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Pause menu.
  void PauseMenu1();
  void ResumeMenu();
  void PausetoHome();
  void ToLevelPage();
  void toHideControllMenu();
  void toShowHideenControllMenu();

  // Help, hints and toggles.
  void ReadytoStartMenu();
  void OFFReminder();
  void TurnOffTut();
  void OKFor_mapPrompt();
  void OptionMenu();
  void ControllMenu();
  void RePositionPlayer();
  void gameSoundToOFF();
  void gameSoundToON();
  void vehicleSoundToOFF();
  void vehicleSoundToON();

  // In-level music panel.
  void musicWork();
  void musicBAcktoGamePlay();
  void PlaySelectedMusic1() override;
  void playpauseSelection();

  // IMusicPanelOwner
  engine::Ref<engine::Button>& MusicCloseButton() override { return playmusicBtn; }
  engine::GameObject* MusicLoadingOverlay() const override { return loadingMusicObj.get(); }
  engine::GameObject* MusicNotice() const override { return textcanvas.get(); }
  MusicPlaySR* MusicPlayer() const override;

  // ICityLevel
  engine::Transform* PlayerCar() const override { return playerCar.get(); }
  const ObjList& Cars() const override { return AllCars; }
  void AddWalker(engine::GameObject& walker) override { humanAIList.emplace_back(&walker); }
  void RemoveWalker(const engine::GameObject& walker) override;
  const engine::Transform* Finish() const override;

  // Damage, crash and revive.
  void DecreaseHealth(float amount) override;
  void OnClickButtonRevive();
  void OnClickButtonRetry();
  void OnClickButtonHome();
  void ResumeCrashedMenu();

  // Finish, results and exits.
  void LevelCompleteMenu();
  void DonotContinue();
  void NextLev();
  void RetryLev();
  void BacktoHome();
  void LevComptBacktoHome();
  void DoubleRewardShow();

  // City free drive.
  void DoNotContinueFreeMode();
  void ContinueFreeMode();
  void DoubleRewardFree();

  // The level id key of the running mode ("ArrivalLevelID", "CkPointLevelID", "ParkingLevelID"),
  // empty in free drive.
  std::string LevelIdKey() const;
  // The stored level id of the running mode (0 in free drive).
  int LevelId() const;

  // The health bar's fill (1 without a bar).
  float HealthFill() const;
  // The health watch of the finish line: the crash dialog of the career, the crash panel of free drive.
  void OpenCrashDialog();
  void OpenFreeDriveCrashPanel();

 private:
  // The close step runs once, and only while this controller still exists.
  void ShowInterstitialThen(const char* placement, std::function<void(LevelManager&)> onClosed);
  void SetUpMode(int cityMode);
  void SetUpCar();
  void SetUpHelpPanel();
  void SetUpLevel();
  // The level list of the running mode (null in free drive), and whether it has the stored id.
  const ObjList* CurrentLevels() const;
  bool HasCurrentLevel() const;
  void ApplyControlScheme(int scheme);
  // Camera target, player-vehicle registration and the garage's camber and suspension.
  void HandCarToVehicleKit();
  void BindPlayerController();
  float PlayerSpeed() const;
  void SetPlayerCanControl(bool canControl);
  void ApplyVehicleSoundSetting();
  void PlaceCarAtStart();
  void CullByDistance();
  void HandleBackKey();
  bool BackKeyBlocked() const;
  void ShowResetButtonOutsideFreeDrive();
  engine::Rigidbody* PlayerBody() const;
  void SetPlayerFrozen(bool frozen);
  engine::Routine NoDamageWindow();
  engine::Routine DamageInterstitialCheck();
  engine::Routine ShowFailButtonsLater();
  // Statistics of a finished or failed level, added when leaving for the home scene.
  void AddPlayStatistics();
  static void WireCameraViews(engine::VehicleCamera& camera, engine::Transform& car);
  void SwitchBackGroundMusic(bool on);
  // Shown from the moment an exit starts its scene load: the back key then leaves the level alone.
  void ShowLoadingPanel();
  void PayRewardPoint();
  // The level reward of the result panel: stars x 500 + unlocked count x 100, or 1500 in Parking.
  int LevelReward(int stars) const;
};
