// The off-road mission controller of "level all": switches on mission n's objects, runs its
// countdown and star bands, watches the fail conditions, offers one rewarded continue per reason,
// and on arrival stores the result and fills the complete box.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/city/VehicleControllerTargets.h"
#include "game/offroad/MissionTable.h"
#include "game/offroad/OffroadDrive.h"

namespace engine {
template <typename T>
class TypeBuilder;
}  // namespace engine
class PauseScript;
class completeScript;

class MountainLevelManager : public engine::Component, public OffroadDrive, public IMissionVehicleTarget {
 public:
  inline static engine::Ref<MountainLevelManager> _levelManagerInstance;

  std::vector<ObjRef> Level, Endpos;  // Level1..Level20 and Endpos1..Endpos20, by mission - 1
  float TimeValue1 = 0, TimeValue2 = 0, TimeValue3 = 0, miliseconds = 0, OriginalValue = 0;
  ObjRef nextButton;
  bool _Completein_1TimeSlot = true, _Completein_2TimeSlot = false, _Completein_3TimeSlot = false;
  ObjRef SteeringwheelObj;
  ObjRef Acceleration, Break, Left, Right;
  ObjRef Comfertbar;
  bool _MovePassengers = false, passengerKilled = false, civiliankilled = false;
  ObjRef CompleteBox;
  TextRef distanceShow, timetakenshow, levelRewardShow, PassengerComfertBonusshow, TimeBonus, TotalValueShow;
  TextRef LevelFailText, ReasonFail, SuggestionFail;
  bool _LevelChk = false;
  int StarValue = 0, levelRewardValue = 0, PassengerComfertBonus = 0, TimeBonusValue = 0, TotalBonus = 0;
  engine::AsyncOperationPtr ao;
  TextRef levelnoShow;
  bool TimeFail = false, crashFail = false, workerKillFail = false, DownHillFail = false;
  ObjRef Car2, Car3;
  int carno = 0;
  ObjRef pauseSRObj;
  engine::Ref<completeScript> completeSR;
  int Val = 0;
  std::string min, sec;

  static void Reflect(engine::TypeBuilder<MountainLevelManager>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Continue() override;
  void labelShow() override;
  void LoadAsynchronously(std::string levelName);
  void musicBAcktoGamePlay();

  // The step of one frame of a running mission, after the wheel counters.
  void TimeManagement(float dt);
  void CompleteCondition();
  void PassengerComfertBonusCalCulation();
  void FailwithContinue();
  void failCondition() override;
  // The reason the fail box names, in its order; None when nothing failed.
  offroad::FailReason FailBoxReason() const;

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
  PauseScript* Pause() const;
  float VehicleSpeed() const;

  int missionNo_ = 0;  // read once at start; 0 runs no mission checks
};
