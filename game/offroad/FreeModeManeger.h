// The off-road free drive of "freemode": an untimed roam with gifts; a fall, a road worker run
// over or a wrecked vehicle offers a rewarded continue as often as the player wants, and declining
// shows the distance and the coins earned ((int)(km x 80), doubled by a rewarded video), paid once
// when the player leaves.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/city/VehicleControllerTargets.h"
#include "game/offroad/OffroadDrive.h"

namespace engine {
template <typename T>
class TypeBuilder;
}  // namespace engine

class FreeModeManeger : public engine::Component, public OffroadDrive, public IOffRoadFreeVehicleTarget {
 public:
  inline static engine::Ref<FreeModeManeger> _Instance;

  TextRef DistanceValue, CashValue;
  bool UpdateControl = false;
  ObjRef HealthBAse;
  ObjRef PauseBox, SoundOn, Soundoff, steeringOn, SteeringOff, ButtonOn, ButtonOff;
  ObjRef FreePrompt;
  int rewardPoint = 0;

  static void Reflect(engine::TypeBuilder<FreeModeManeger>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Continue() override;
  void labelShow() override;
  void PauseToContinue();
  void Retry();
  void Home();
  void ArrowSelection();
  void SteeringSelection();
  void SoundControl();
  void Check();
  void musicBAcktoGamePlay();
  void mypause();
  void FailwithContinue();
  void failCondition() override;

  // Adds `rewardPoint` to "Tcoins" the first time only: every way out pays the result once.
  void PayRewardOnce();
  // The coins of a distance: (int)(km x 80), doubled after the double reward.
  static int RewardFor(float km, bool doubled);

  engine::Image* HealthBar() override { return helthbar.get(); }
  void SetDownFall() override { _DownFall = true; }
  void SetWorkerKilled() override { workerKilled = true; }

 private:
  engine::Routine StartRoutine();
  void HudVisible(bool visible);
  bool BackKeyBlocked() const;
  bool paid_ = false;
};
