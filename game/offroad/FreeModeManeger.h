// The off-road free drive of "freemode": an untimed roam with gifts; a fall, a road worker run
// over or a wrecked vehicle offers a rewarded continue as often as the player wants, and declining
// shows the distance and the coins earned ((int)(km x 80), doubled by a rewarded video), paid once
// when the player leaves.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/music/MusicPanelOwner.h"
#include "game/city/VehicleControllerTargets.h"
#include "game/shared/RewardTargets.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
class VehicleCamera;
class VehicleTouchControls;
template <typename T>
class TypeBuilder;
}  // namespace engine
class VehicleController;
class LoadedSongs;
class MusicPlaySR;

class FreeModeManeger : public engine::Component, public IOffRoadFreeVehicleTarget, public IOffroadRewards, public IMusicPanelOwner {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  inline static engine::Ref<FreeModeManeger> _Instance;

  engine::Ref<engine::Image> helthbar;
  engine::Ref<engine::Text> TimeValueShow1, DistanceValue, CashValue, SpeedvalueTxt;
  bool _DownFall = false, workerKilled = false, _Finish = false, UpdateControl = false, DoubleRewards = false;
  int wheelcount = 0, FinishPointwheelCount = 0;
  engine::Ref<VehicleController> playerscript;
  ObjRef Player;
  ObjRef horn, pause, speedtext, timeBase, HealthBAse, Controls;
  ObjRef FailBox2;
  std::vector<ObjRef> failContinue;  // 1 worker killed, 2 wrecked, 3 fell off the hill
  ObjRef ClaimButton, _loadingScreen, LastPosition;
  engine::Ref<engine::VehicleCamera> vehicleCamObj;
  ObjRef PauseBox, SoundOn, Soundoff, steeringOn, SteeringOff, ButtonOn, ButtonOff;
  ObjRef Car1, FreePrompt;
  engine::Ref<engine::VehicleTouchControls> mobileButtonScript;
  ObjRef musicCanvas, playpause, musictutorial, loadingMusicObj, textcanvas;
  engine::Ref<engine::Button> playmusicBtn;
  engine::Ref<engine::Image> playpauseBtn;
  std::string play, pauseimg;  // the sprites of playpauseBtn
  engine::Ref<LoadedSongs> loadedsongObj;
  engine::Ref<MusicPlaySR> musciSRObj;
  engine::Ref<engine::AudioSource> Bgmusic, selectedMusic;
  float t1 = 0;
  std::string minl, secl;
  int rewardPoint = 0;

  static void Reflect(engine::TypeBuilder<FreeModeManeger>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Continue() override;
  void GrantDoubleRewards() override;
  void labelShow();
  void DonotContinue();
  void PauseToContinue();
  void Retry();
  void Home();
  void ArrowSelection();
  void SteeringSelection();
  void SoundControl();
  void Check();
  void musicWork();
  void musicBAcktoGamePlay();
  void playpauseSelection();
  void PlaySelectedMusic1() override;

  // IMusicPanelOwner
  engine::Ref<engine::Button>& MusicCloseButton() override { return playmusicBtn; }
  engine::GameObject* MusicLoadingOverlay() const override { return loadingMusicObj.get(); }
  engine::GameObject* MusicNotice() const override { return textcanvas.get(); }
  MusicPlaySR* MusicPlayer() const override;
  void mypause();
  void FailwithContinue();
  void failCondition();

  // Adds `rewardPoint` to "Tcoins" the first time only: every way out pays the result once.
  void PayRewardOnce();
  // The coins of a distance: (int)(km x 80), doubled after the double reward.
  static int RewardFor(float km, bool doubled);
  float HealthFill() const;

  engine::Image* HealthBar() override { return helthbar.get(); }
  void SetDownFall() override { _DownFall = true; }
  void SetWorkerKilled() override { workerKilled = true; }

 private:
  engine::Routine StartRoutine();
  void HudVisible(bool visible);
  bool BackKeyBlocked() const;
  void FindVehicle();
  bool paid_ = false;
};
