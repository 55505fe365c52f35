// The off-road mission controller of "level all": switches on mission n's objects, runs its
// countdown and star bands, watches the fail conditions, offers one rewarded continue per reason,
// and on arrival stores the result and fills the complete box.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/music/MusicPanelOwner.h"
#include "game/city/VehicleControllerTargets.h"
#include "game/offroad/MissionTable.h"
#include "game/shared/RewardTargets.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
class Transform;
class VehicleCamera;
class VehicleTouchControls;
template <typename T>
class TypeBuilder;
}  // namespace engine
class VehicleController;
class LoadedSongs;
class MusicPlaySR;
class PauseScript;
class completeScript;

class MountainLevelManager : public engine::Component, public IMissionVehicleTarget, public IOffroadRewards, public IMusicPanelOwner {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;

  inline static engine::Ref<MountainLevelManager> _levelManagerInstance;

  engine::Ref<engine::Image> helthbar;
  std::vector<ObjRef> Level, Endpos;  // Level1..Level20 and Endpos1..Endpos20, by mission - 1
  float TimeValue1 = 0, TimeValue2 = 0, TimeValue3 = 0, miliseconds = 0, OriginalValue = 0;
  ObjRef nextButton;
  TextRef TimeValueShow1;
  bool _Completein_1TimeSlot = true, _Completein_2TimeSlot = false, _Completein_3TimeSlot = false;
  bool _Finish = false, _DownFall = false;
  engine::Ref<VehicleController> playerscript;
  ObjRef SteeringwheelObj, Player;
  ObjRef Acceleration, Break, Left, Right;
  ObjRef Comfertbar, horn, pause, speedtext, timeBase, Controls;
  int wheelcount = 0, FinishPointwheelCount = 0;
  bool _MovePassengers = false, passengerKilled = false, workerKilled = false, civiliankilled = false;
  ObjRef CompleteBox, FailBox2;
  std::vector<ObjRef> failContinue;  // 0 time up, 1 worker killed, 2 crashed, 3 fell off the hill
  TextRef distanceShow, timetakenshow, levelRewardShow, PassengerComfertBonusshow, TimeBonus, TotalValueShow;
  TextRef LevelFailText, ReasonFail, SuggestionFail;
  bool _LevelChk = false;
  int StarValue = 0, levelRewardValue = 0, PassengerComfertBonus = 0, TimeBonusValue = 0, TotalBonus = 0;
  bool DoubleRewards = false;
  ObjRef ClaimButton;
  engine::AsyncOperationPtr ao;
  ObjRef _loadingScreen;
  TextRef levelnoShow;
  ObjRef LastPosition;
  TextRef SpeedvalueTxt;
  bool TimeFail = false, crashFail = false, workerKillFail = false, DownHillFail = false;
  ObjRef Car1, Car2, Car3;
  int carno = 0;
  engine::Ref<engine::VehicleTouchControls> mobileButtonScript;
  engine::Ref<engine::VehicleCamera> vehicleCamObj;
  ObjRef musicCanvas, playpause, musictutorial, loadingMusicObj, textcanvas;
  engine::Ref<engine::Button> playmusicBtn;
  engine::Ref<engine::Image> playpauseBtn;
  std::string play, pauseimg;  // the sprites of playpauseBtn
  engine::Ref<LoadedSongs> loadedsongObj;
  engine::Ref<MusicPlaySR> musciSRObj;
  engine::Ref<engine::AudioSource> Bgmusic, selectedMusic;  // of the objects named "Music" and "MusicSelection"
  ObjRef pauseSRObj;
  engine::Ref<completeScript> completeSR;
  int Val = 0;
  float t1 = 0;
  std::string minl, secl, min, sec;

  static void Reflect(engine::TypeBuilder<MountainLevelManager>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Continue() override;
  void GrantDoubleRewards() override;
  void labelShow();
  void DonotContinue();
  void LoadAsynchronously(std::string levelName);
  void musicWork();
  void musicBAcktoGamePlay();
  void PlaySelectedMusic1() override;

  // IMusicPanelOwner
  engine::Ref<engine::Button>& MusicCloseButton() override { return playmusicBtn; }
  engine::GameObject* MusicLoadingOverlay() const override { return loadingMusicObj.get(); }
  engine::GameObject* MusicNotice() const override { return textcanvas.get(); }
  MusicPlaySR* MusicPlayer() const override;
  void playpauseSelection();

  // The step of one frame of a running mission, after the wheel counters.
  void TimeManagement(float dt);
  void CompleteCondition();
  void PassengerComfertBonusCalCulation();
  void FailwithContinue();
  void failCondition();
  // The reason the fail box names, in its order; None when nothing failed.
  offroad::FailReason FailBoxReason() const;
  float HealthFill() const;

  // IMissionVehicleTarget
  engine::Image* HealthBar() override { return helthbar.get(); }
  bool MovePassengers() const override { return _MovePassengers; }
  void SetDownFall() override { _DownFall = true; }
  void SetPassengerKilled() override { passengerKilled = true; }
  void SetWorkerKilled() override { workerKilled = true; }
  void SetCivilianKilled() override { civiliankilled = true; }

  // The mission number in play: the page's choice, 1..20, or 0 when none is valid.
  static int MissionNumber();

 private:
  void HudVisible(bool visible);
  void HandleBackKey();
  bool AnyOutcomeShows() const;
  void MoveToLastPosition();
  PauseScript* Pause() const;
  float VehicleSpeed() const;

  int missionNo_ = 0;  // read once at start; 0 runs no mission checks
};
