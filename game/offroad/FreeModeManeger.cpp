#include "game/offroad/FreeModeManeger.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/music/LoadedSongs.h"
#include "game/music/MusicPlaySR.h"
#include "game/city/VehicleController.h"
#include "game/offroad/OffroadCommon.h"
#include "game/offroad/OffroadSettings.h"
#include "game/services/AdSteps.h"
#include "game/shared/BackKey.h"
#include "game/shared/SceneLoader.h"

using engine::Prefs;
using offroad::IsShown;
using offroad::Show;

void FreeModeManeger::Reflect(engine::TypeBuilder<FreeModeManeger>& t) {
  ReflectShared(t);
  t.Field("DistanceValue", &FreeModeManeger::DistanceValue)
      .Field("CashValue", &FreeModeManeger::CashValue)
      .Field("HealthBAse", &FreeModeManeger::HealthBAse)
      .Field("PauseBox", &FreeModeManeger::PauseBox)
      .Field("SoundOn", &FreeModeManeger::SoundOn)
      .Field("Soundoff", &FreeModeManeger::Soundoff)
      .Field("steeringOn", &FreeModeManeger::steeringOn)
      .Field("SteeringOff", &FreeModeManeger::SteeringOff)
      .Field("ButtonOn", &FreeModeManeger::ButtonOn)
      .Field("ButtonOff", &FreeModeManeger::ButtonOff)
      .Field("FreePrompt", &FreeModeManeger::FreePrompt)
      .Handler("Continue", &FreeModeManeger::Continue)
      .Handler("PauseToContinue", &FreeModeManeger::PauseToContinue)
      .Handler("Retry", &FreeModeManeger::Retry)
      .Handler("Home", &FreeModeManeger::Home)
      .Handler("ArrowSelection", &FreeModeManeger::ArrowSelection)
      .Handler("SteeringSelection", &FreeModeManeger::SteeringSelection)
      .Handler("SoundControl", &FreeModeManeger::SoundControl)
      .Handler("Check", &FreeModeManeger::Check)
      .Handler("musicBAcktoGamePlay", &FreeModeManeger::musicBAcktoGamePlay)
      .Handler("mypause", &FreeModeManeger::mypause);
}

void FreeModeManeger::Awake() {
  MusicPanelOwners::freeDrive = engine::Ref<engine::Component>(this);
  // The stored flag makes the prompt appear on the first visit only; it is written before the
  // prompt is shown, so closing the game with the prompt open does not bring it back.
  if (Prefs::GetInt("offroadPrompt") == 0) {
    Prefs::SetInt("offroadPrompt", 1);
    Show(FreePrompt, true);
  }
  _Instance = this;
  RewardTargets::freeDrive = this;
}

// Each pointer is cleared only while it still names this object, so a manager that registered
// itself in the meantime keeps its place.
void FreeModeManeger::OnDestroy() {
  if (_Instance.get() == this) _Instance.Reset();
  if (RewardTargets::freeDrive == this) RewardTargets::freeDrive = nullptr;
}

void FreeModeManeger::Start() { StartCoroutine(StartRoutine()); }

engine::Routine FreeModeManeger::StartRoutine() {
  Show(playpause, false);
  co_await engine::Wait::Seconds(1.0f);
  FindVehicle();
  ClearRunFlags();
  UpdateControl = false;
  offroad::HandVehicleToKit(Player.get(), vehicleCamObj.get());
  FindMusicSources();
}

bool FreeModeManeger::BackKeyBlocked() const { return PanelOverDrive() || IsShown(FreePrompt); }

void FreeModeManeger::Update() {
  if (BackKey::Pressed() && !BackKeyBlocked()) {
    if (!IsShown(PauseBox))
      mypause();
    else
      PauseToContinue();
  }
  if (!playerscript) {
    FindVehicle();
    return;
  }
  ShowSpeed();
  playerscript->canControl = !IsShown(musicCanvas);
  if (vehicleCamObj && !vehicleCamObj->playerCar()) offroad::HandVehicleToKit(Player.get(), vehicleCamObj.get());
  if (IsShown(musicCanvas) || IsShown(loadingMusicObj)) return;
  TickClock(engine::Time::deltaTime());
  ShowClock();
  if (!Player) FindVehicle();
  if ((_DownFall || workerKilled || HealthFill() <= 0) && !UpdateControl) {
    UpdateControl = true;
    FailwithContinue();
    offroad::FreezeVehicle(Player.get(), true);
  }
}

void FreeModeManeger::mypause() {
  engine::Time::SetTimeScale(0);
  Show(Controls, false);
  Show(PauseBox, true);
}

void FreeModeManeger::HudVisible(bool visible) { ShowHud(visible, HealthBAse); }

void FreeModeManeger::FailwithContinue() {
  HudVisible(false);
  int box = workerKilled ? 1 : HealthFill() <= 0 ? 2 : _DownFall ? 3 : -1;
  OfferContinue(box);
}

// The result screen. labelShow runs last to fill in the distance and coins, and it also sets the
// rewardPoint that is paid on leaving.
void FreeModeManeger::failCondition() {
  HudVisible(false);
  Show(Car1, true);
  Show(FailBox2, true);
  labelShow();
}

int FreeModeManeger::RewardFor(float km, bool doubled) {
  // The cast drops the fraction before any doubling: 0.52 km gives 41.6, so 41 coins, and 82 when
  // doubled rather than 83.
  int coins = static_cast<int>(km * 80.0f);
  return doubled ? 2 * coins : coins;
}

void FreeModeManeger::labelShow() {
  float km = DistanceKm();
  if (DistanceValue) DistanceValue->SetText(offroad::DistanceText(km));
  rewardPoint = RewardFor(km, DoubleRewards);
  if (DoubleRewards) Show(ClaimButton, false);
  if (CashValue) CashValue->SetText(std::to_string(rewardPoint));
}

// Pays what labelShow last stored in rewardPoint, which is 0 if it has not run. The paid_ flag is
// set even then, so a later call adds nothing.
void FreeModeManeger::PayRewardOnce() {
  if (paid_) return;
  paid_ = true;
  Prefs::SetInt("Tcoins", Prefs::GetInt("Tcoins") + rewardPoint);
}

void FreeModeManeger::Continue() {
  workerKilled = _DownFall = UpdateControl = false;
  ReleaseAtLastPosition();
  if (Player && LastPosition && vehicleCamObj) {
    vehicleCamObj->transform().SetPosition(Player->transform().position());
    vehicleCamObj->transform().SetRotation(Player->transform().rotation());
  }
  HudVisible(true);
  if (HealthFill() <= 0 && helthbar) helthbar->fillAmount = 1;
  offroad::ApplyControlScheme(mobileButtonScript.get());
}

// The game stays paused until the callback runs, since the time scale and the box are changed
// inside it. The callback captures nothing and works on the manager it is handed.
void FreeModeManeger::PauseToContinue() {
  AfterInterstitial<FreeModeManeger>(*this, "pausetocontinue", [](FreeModeManeger& f) {
    engine::Time::SetTimeScale(1);
    Show(f.PauseBox, false);
    Show(f.Controls, true);
  });
}

void FreeModeManeger::Retry() {
  AfterInterstitial<FreeModeManeger>(*this, "placement", [](FreeModeManeger& f) {
    // The drive may have been left from the pause box, so the zero scale is undone before the
    // scene is loaded again.
    engine::Time::SetTimeScale(1);
    f.PayRewardOnce();
    engine::SceneManager::LoadScene("freemode");
  });
}

void FreeModeManeger::Home() {
  AfterInterstitial<FreeModeManeger>(*this, "home", [](FreeModeManeger& f) {
    engine::Time::SetTimeScale(1);
    // Pays before the loader is asked for, so the coins are stored even when there is no
    // SceneLoader instance.
    f.PayRewardOnce();
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSceneHome();
  });
}

void FreeModeManeger::ArrowSelection() {
  Prefs::SetInt("controll", 1);
  Show(ButtonOn, true);
  Show(SteeringOff, true);
  Show(ButtonOff, false);
  Show(steeringOn, false);
  if (mobileButtonScript) mobileButtonScript->ChangeController(static_cast<int>(engine::TouchScheme::Arrows));
}

void FreeModeManeger::SteeringSelection() {
  Prefs::SetInt("controll", 2);
  if (mobileButtonScript) mobileButtonScript->ChangeController(static_cast<int>(engine::TouchScheme::SteeringWheel));
  Show(ButtonOn, false);
  Show(SteeringOff, false);
  Show(ButtonOff, true);
  Show(steeringOn, true);
}

void FreeModeManeger::SoundControl() {
  if (Prefs::GetInt("SOUND") == 0) {
    Prefs::SetInt("SOUND", 1);
    Show(SoundOn, false);
    Show(Soundoff, true);
  } else if (Prefs::GetInt("SOUND") == 1) {
    Prefs::SetInt("SOUND", 0);
    engine::AudioListener::SetVolume(1);
    Show(SoundOn, true);
    Show(Soundoff, false);
  }
}

// Applies the stored control choice by running the matching button handler, which also sets the
// toggles. A value other than 1 or 2 leaves the controls and toggles alone.
void FreeModeManeger::Check() {
  int scheme = Prefs::GetInt("controll");
  if (scheme == 1) ArrowSelection();
  else if (scheme == 2) SteeringSelection();
  if (Prefs::GetInt("SOUND") == 0) {
    engine::AudioListener::SetVolume(1);
    Show(SoundOn, false);
    Show(Soundoff, true);
  }
}

void FreeModeManeger::musicBAcktoGamePlay() {
  AfterInterstitial<FreeModeManeger>(*this, "musicback", [](FreeModeManeger& f) { f.CloseMusicPanel(); });
}
