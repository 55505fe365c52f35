#include "game/offroad/FreeModeManeger.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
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
#include "game/shared/SceneLoader.h"

using engine::Prefs;
using offroad::IsShown;
using offroad::Show;

void FreeModeManeger::Reflect(engine::TypeBuilder<FreeModeManeger>& t) {
  t.Field("helthbar", &FreeModeManeger::helthbar)
      .Field("TimeValueShow1", &FreeModeManeger::TimeValueShow1)
      .Field("DistanceValue", &FreeModeManeger::DistanceValue)
      .Field("CashValue", &FreeModeManeger::CashValue)
      .Field("SpeedvalueTxt", &FreeModeManeger::SpeedvalueTxt)
      .Field("horn", &FreeModeManeger::horn)
      .Field("pause", &FreeModeManeger::pause)
      .Field("speedtext", &FreeModeManeger::speedtext)
      .Field("timeBase", &FreeModeManeger::timeBase)
      .Field("HealthBAse", &FreeModeManeger::HealthBAse)
      .Field("Controls", &FreeModeManeger::Controls)
      .Field("FailBox2", &FreeModeManeger::FailBox2)
      .Field("failContinue", &FreeModeManeger::failContinue)
      .Field("ClaimButton", &FreeModeManeger::ClaimButton)
      .Field("_loadingScreen", &FreeModeManeger::_loadingScreen)
      .Field("LastPosition", &FreeModeManeger::LastPosition)
      .Field("vehicleCamObj", &FreeModeManeger::vehicleCamObj)
      .Field("PauseBox", &FreeModeManeger::PauseBox)
      .Field("SoundOn", &FreeModeManeger::SoundOn)
      .Field("Soundoff", &FreeModeManeger::Soundoff)
      .Field("steeringOn", &FreeModeManeger::steeringOn)
      .Field("SteeringOff", &FreeModeManeger::SteeringOff)
      .Field("ButtonOn", &FreeModeManeger::ButtonOn)
      .Field("ButtonOff", &FreeModeManeger::ButtonOff)
      .Field("Car1", &FreeModeManeger::Car1)
      .Field("FreePrompt", &FreeModeManeger::FreePrompt)
      .Field("mobileButtonScript", &FreeModeManeger::mobileButtonScript)
      .Field("musicCanvas", &FreeModeManeger::musicCanvas)
      .Field("playpause", &FreeModeManeger::playpause)
      .Field("musictutorial", &FreeModeManeger::musictutorial)
      .Field("loadingMusicObj", &FreeModeManeger::loadingMusicObj)
      .Field("textcanvas", &FreeModeManeger::textcanvas)
      .Field("playmusicBtn", &FreeModeManeger::playmusicBtn)
      .Field("playpauseBtn", &FreeModeManeger::playpauseBtn)
      .Field("play", &FreeModeManeger::play)
      .Field("pauseimg", &FreeModeManeger::pauseimg)
      .Field("loadedsongObj", &FreeModeManeger::loadedsongObj)
      .Field("musciSRObj", &FreeModeManeger::musciSRObj)
      .Handler("Continue", &FreeModeManeger::Continue)
      .Handler("labelShow", &FreeModeManeger::labelShow)
      .Handler("DonotContinue", &FreeModeManeger::DonotContinue)
      .Handler("PauseToContinue", &FreeModeManeger::PauseToContinue)
      .Handler("Retry", &FreeModeManeger::Retry)
      .Handler("Home", &FreeModeManeger::Home)
      .Handler("ArrowSelection", &FreeModeManeger::ArrowSelection)
      .Handler("SteeringSelection", &FreeModeManeger::SteeringSelection)
      .Handler("SoundControl", &FreeModeManeger::SoundControl)
      .Handler("Check", &FreeModeManeger::Check)
      .Handler("musicWork", &FreeModeManeger::musicWork)
      .Handler("musicBAcktoGamePlay", &FreeModeManeger::musicBAcktoGamePlay)
      .Handler("playpauseSelection", &FreeModeManeger::playpauseSelection)
      .Handler("PlaySelectedMusic1", &FreeModeManeger::PlaySelectedMusic1)
      .Handler("mypause", &FreeModeManeger::mypause);
}

void FreeModeManeger::Awake() {
  MusicPanelOwners::freeDrive = engine::Ref<engine::Component>(this);
  if (Prefs::GetInt("offroadPrompt") == 0) {
    Prefs::SetInt("offroadPrompt", 1);
    Show(FreePrompt, true);
  }
  _Instance = this;
  RewardTargets::freeDrive = this;
}

void FreeModeManeger::OnDestroy() {
  if (_Instance.get() == this) _Instance.Reset();
  if (RewardTargets::freeDrive == this) RewardTargets::freeDrive = nullptr;
}

void FreeModeManeger::Start() { StartCoroutine(StartRoutine()); }

void FreeModeManeger::FindVehicle() {
  Player = engine::GameObject::FindWithTag("Player");
  playerscript = Player ? Player->GetComponent<VehicleController>() : nullptr;
}

engine::Routine FreeModeManeger::StartRoutine() {
  Show(playpause, false);
  co_await engine::Wait::Seconds(1.0f);
  FindVehicle();
  _Finish = _DownFall = DoubleRewards = UpdateControl = workerKilled = false;
  wheelcount = FinishPointwheelCount = 0;
  offroad::HandVehicleToKit(Player.get(), vehicleCamObj.get());
  if (engine::GameObject* music = engine::GameObject::Find("Music")) Bgmusic = music->GetComponent<engine::AudioSource>();
  if (engine::GameObject* song = engine::GameObject::Find("MusicSelection"))
    selectedMusic = song->GetComponent<engine::AudioSource>();
}

float FreeModeManeger::HealthFill() const { return helthbar ? helthbar->fillAmount : 1.0f; }

bool FreeModeManeger::BackKeyBlocked() const {
  for (const ObjRef* o : {&FailBox2, &musicCanvas, &textcanvas, &musictutorial, &loadingMusicObj, &_loadingScreen,
                          &FreePrompt})
    if (IsShown(*o)) return true;
  for (const ObjRef& box : failContinue)
    if (IsShown(box)) return true;
  return false;
}

void FreeModeManeger::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && !BackKeyBlocked()) {
    if (!IsShown(PauseBox))
      mypause();
    else
      PauseToContinue();
  }
  if (!playerscript) {
    FindVehicle();
    return;
  }
  if (SpeedvalueTxt) SpeedvalueTxt->SetText(std::to_string(static_cast<int>(playerscript->mySpeed)));
  playerscript->canControl = !IsShown(musicCanvas);
  if (vehicleCamObj && !vehicleCamObj->playerCar()) offroad::HandVehicleToKit(Player.get(), vehicleCamObj.get());
  if (IsShown(musicCanvas) || IsShown(loadingMusicObj)) return;
  t1 += engine::Time::deltaTime();
  minl = offroad::MinutesText(t1);
  secl = offroad::SecondsText(t1);
  if (TimeValueShow1) TimeValueShow1->SetText(minl + " : " + secl);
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

void FreeModeManeger::HudVisible(bool visible) {
  for (const ObjRef* o : {&horn, &pause, &speedtext, &timeBase, &HealthBAse, &Controls}) Show(*o, visible);
}

void FreeModeManeger::FailwithContinue() {
  HudVisible(false);
  int box = workerKilled ? 1 : HealthFill() <= 0 ? 2 : _DownFall ? 3 : -1;
  if (box >= 0 && box < static_cast<int>(failContinue.size())) Show(failContinue[box], true);
}

void FreeModeManeger::DonotContinue() {
  for (const ObjRef& box : failContinue) Show(box, false);
  failCondition();
}

void FreeModeManeger::failCondition() {
  HudVisible(false);
  Show(Car1, true);
  Show(FailBox2, true);
  labelShow();
}

int FreeModeManeger::RewardFor(float km, bool doubled) {
  int coins = static_cast<int>(km * 80.0f);
  return doubled ? 2 * coins : coins;
}

void FreeModeManeger::labelShow() {
  float km = playerscript ? playerscript->distanceTravelled : 0.0f;
  if (DistanceValue) DistanceValue->SetText(offroad::DistanceText(km));
  rewardPoint = RewardFor(km, DoubleRewards);
  if (DoubleRewards) Show(ClaimButton, false);
  if (CashValue) CashValue->SetText(std::to_string(rewardPoint));
}

void FreeModeManeger::GrantDoubleRewards() {
  DoubleRewards = true;
  labelShow();
}

void FreeModeManeger::PayRewardOnce() {
  if (paid_) return;
  paid_ = true;
  Prefs::SetInt("Tcoins", Prefs::GetInt("Tcoins") + rewardPoint);
}

void FreeModeManeger::Continue() {
  workerKilled = _DownFall = UpdateControl = false;
  offroad::FreezeVehicle(Player.get(), false);
  for (const ObjRef& box : failContinue) Show(box, false);
  if (Player && LastPosition) {
    Player->transform().SetPosition(LastPosition->transform().position());
    Player->transform().SetRotation(LastPosition->transform().rotation());
    if (auto* body = Player->GetComponent<engine::Rigidbody>()) {
      body->SetVelocity({});
      body->SetAngularVelocity({});
    }
    if (vehicleCamObj) {
      vehicleCamObj->transform().SetPosition(Player->transform().position());
      vehicleCamObj->transform().SetRotation(Player->transform().rotation());
    }
  }
  HudVisible(true);
  if (HealthFill() <= 0 && helthbar) helthbar->fillAmount = 1;
  offroad::ApplyControlScheme(mobileButtonScript.get());
}

void FreeModeManeger::PauseToContinue() {
  AfterInterstitial<FreeModeManeger>(*this, "pausetocontinue", [](FreeModeManeger& f) {
    engine::Time::SetTimeScale(1);
    Show(f.PauseBox, false);
    Show(f.Controls, true);
  });
}

void FreeModeManeger::Retry() {
  AfterInterstitial<FreeModeManeger>(*this, "placement", [](FreeModeManeger& f) {
    engine::Time::SetTimeScale(1);
    f.PayRewardOnce();
    engine::SceneManager::LoadScene("freemode");
  });
}

void FreeModeManeger::Home() {
  AfterInterstitial<FreeModeManeger>(*this, "home", [](FreeModeManeger& f) {
    engine::Time::SetTimeScale(1);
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

void FreeModeManeger::musicWork() {
  Show(musicCanvas, true);
  if (Bgmusic) Bgmusic->Pause();
}

void FreeModeManeger::PlaySelectedMusic1() {
  Show(musicCanvas, false);
  if (Bgmusic) Bgmusic->Pause();
  Show(playpause, true);
  if (LoadedSongs* songs = loadedsongObj.get()) songs->SetTextValues();
  engine::Time::SetTimeScale(1);
}

void FreeModeManeger::playpauseSelection() {
  if (!selectedMusic) return;
  if (selectedMusic->isPlaying()) {
    selectedMusic->Pause();
    if (engine::Image* btn = playpauseBtn.get()) btn->SetSprite(play);
  } else {
    selectedMusic->Play();
    if (engine::Image* btn = playpauseBtn.get()) btn->SetSprite(pauseimg);
  }
}

MusicPlaySR* FreeModeManeger::MusicPlayer() const { return musciSRObj.get(); }

void FreeModeManeger::musicBAcktoGamePlay() {
  AfterInterstitial<FreeModeManeger>(*this, "musicback", [](FreeModeManeger& f) {
    Show(f.musicCanvas, false);
    if (!f.selectedMusic || !f.selectedMusic->isPlaying()) {
      if (f.Bgmusic) f.Bgmusic->Play();
      Show(f.playpause, false);
    } else {
      Show(f.playpause, true);
    }
    engine::Time::SetTimeScale(1);
  });
}
