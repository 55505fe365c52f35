#include "game/offroad/MountainLevelManager.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleCustomization.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/music/LoadedSongs.h"
#include "game/music/MusicPlaySR.h"
#include "game/city/VehicleController.h"
#include "game/offroad/DriverWalk.h"
#include "game/offroad/MissionPage.h"
#include "game/offroad/OffroadBoxes.h"
#include "game/offroad/OffroadCommon.h"
#include "game/offroad/OffroadSettings.h"

using engine::Log;
using engine::Prefs;
using offroad::Show;
using offroad::IsShown;

void MountainLevelManager::Reflect(engine::TypeBuilder<MountainLevelManager>& t) {
  t.Field("helthbar", &MountainLevelManager::helthbar)
      .Field("Level", &MountainLevelManager::Level)
      .Field("Endpos", &MountainLevelManager::Endpos)
      .Field("TimeValue1", &MountainLevelManager::TimeValue1)
      .Field("TimeValue2", &MountainLevelManager::TimeValue2)
      .Field("TimeValue3", &MountainLevelManager::TimeValue3)
      .Field("OriginalValue", &MountainLevelManager::OriginalValue)
      .Field("levelRewardValue", &MountainLevelManager::levelRewardValue)
      .Field("nextButton", &MountainLevelManager::nextButton)
      .Field("TimeValueShow1", &MountainLevelManager::TimeValueShow1)
      .Field("SteeringwheelObj", &MountainLevelManager::SteeringwheelObj)
      .Field("Acceleration", &MountainLevelManager::Acceleration)
      .Field("Break", &MountainLevelManager::Break)
      .Field("Left", &MountainLevelManager::Left)
      .Field("Right", &MountainLevelManager::Right)
      .Field("Comfertbar", &MountainLevelManager::Comfertbar)
      .Field("horn", &MountainLevelManager::horn)
      .Field("pause", &MountainLevelManager::pause)
      .Field("speedtext", &MountainLevelManager::speedtext)
      .Field("timeBase", &MountainLevelManager::timeBase)
      .Field("Controls", &MountainLevelManager::Controls)
      .Field("CompleteBox", &MountainLevelManager::CompleteBox)
      .Field("FailBox2", &MountainLevelManager::FailBox2)
      .Field("failContinue", &MountainLevelManager::failContinue)
      .Field("distanceShow", &MountainLevelManager::distanceShow)
      .Field("timetakenshow", &MountainLevelManager::timetakenshow)
      .Field("levelRewardShow", &MountainLevelManager::levelRewardShow)
      .Field("PassengerComfertBonusshow", &MountainLevelManager::PassengerComfertBonusshow)
      .Field("TimeBonus", &MountainLevelManager::TimeBonus)
      .Field("TotalValueShow", &MountainLevelManager::TotalValueShow)
      .Field("LevelFailText", &MountainLevelManager::LevelFailText)
      .Field("ReasonFail", &MountainLevelManager::ReasonFail)
      .Field("SuggestionFail", &MountainLevelManager::SuggestionFail)
      .Field("ClaimButton", &MountainLevelManager::ClaimButton)
      .Field("_loadingScreen", &MountainLevelManager::_loadingScreen)
      .Field("levelnoShow", &MountainLevelManager::levelnoShow)
      .Field("LastPosition", &MountainLevelManager::LastPosition)
      .Field("SpeedvalueTxt", &MountainLevelManager::SpeedvalueTxt)
      .Field("Car1", &MountainLevelManager::Car1)
      .Field("Car2", &MountainLevelManager::Car2)
      .Field("Car3", &MountainLevelManager::Car3)
      .Field("mobileButtonScript", &MountainLevelManager::mobileButtonScript)
      .Field("vehicleCamObj", &MountainLevelManager::vehicleCamObj)
      .Field("musicCanvas", &MountainLevelManager::musicCanvas)
      .Field("playpause", &MountainLevelManager::playpause)
      .Field("musictutorial", &MountainLevelManager::musictutorial)
      .Field("loadingMusicObj", &MountainLevelManager::loadingMusicObj)
      .Field("textcanvas", &MountainLevelManager::textcanvas)
      .Field("playmusicBtn", &MountainLevelManager::playmusicBtn)
      .Field("playpauseBtn", &MountainLevelManager::playpauseBtn)
      .Field("play", &MountainLevelManager::play)
      .Field("pauseimg", &MountainLevelManager::pauseimg)
      .Field("loadedsongObj", &MountainLevelManager::loadedsongObj)
      .Field("musciSRObj", &MountainLevelManager::musciSRObj)
      .Field("pauseSRObj", &MountainLevelManager::pauseSRObj)
      .Field("completeSR", &MountainLevelManager::completeSR)
      .Handler("Continue", &MountainLevelManager::Continue)
      .Handler("labelShow", &MountainLevelManager::labelShow)
      .Handler("DonotContinue", &MountainLevelManager::DonotContinue)
      .Handler("LoadAsynchronously", &MountainLevelManager::LoadAsynchronously)
      .Handler("musicWork", &MountainLevelManager::musicWork)
      .Handler("musicBAcktoGamePlay", &MountainLevelManager::musicBAcktoGamePlay)
      .Handler("PlaySelectedMusic1", &MountainLevelManager::PlaySelectedMusic1)
      .Handler("playpauseSelection", &MountainLevelManager::playpauseSelection);
}

int MountainLevelManager::MissionNumber() { return offroad::ValidLevelNo(); }

void MountainLevelManager::Awake() {
  _levelManagerInstance = this;
  RewardTargets::mission = this;
  MusicPanelOwners::mission = engine::Ref<engine::Component>(this);
}

void MountainLevelManager::OnDestroy() {
  if (_levelManagerInstance.get() == this) _levelManagerInstance.Reset();
  if (RewardTargets::mission == this) RewardTargets::mission = nullptr;
}

void MountainLevelManager::Start() {
  Show(playpause, false);
  Player = engine::GameObject::FindWithTag("Player");
  if (engine::GameObject* ads = engine::GameObject::Find("InGameAds")) ads->SendMessage("RefreshInGameAds");
  if (engine::GameObject* car = Player.get()) {
    offroad::HandVehicleToKit(car, vehicleCamObj.get());
  }
  if (offroad::IsChallange()) {
    int n = missionNo_ = MissionNumber();
    if (const offroad::MissionRow* row = offroad::Mission(n)) {
      if (n - 1 < static_cast<int>(Level.size())) Show(Level[n - 1], true);
      if (n - 1 < static_cast<int>(Endpos.size())) Show(Endpos[n - 1], true);
      OriginalValue = TimeValue1 = row->T1;
      TimeValue2 = row->T2;
      TimeValue3 = row->T3;
      levelRewardValue = row->reward;
    }
  }
  playerscript = Player ? Player->GetComponent<VehicleController>() : nullptr;
  Show(CompleteBox, false);
  Show(FailBox2, false);
  _DownFall = _LevelChk = DoubleRewards = _MovePassengers = false;
  passengerKilled = workerKilled = civiliankilled = _Finish = false;
  TimeFail = crashFail = workerKillFail = DownHillFail = false;
  wheelcount = FinishPointwheelCount = 0;
  _Completein_1TimeSlot = true;
  _Completein_2TimeSlot = _Completein_3TimeSlot = false;
  if (engine::GameObject* music = engine::GameObject::Find("Music")) Bgmusic = music->GetComponent<engine::AudioSource>();
  if (engine::GameObject* song = engine::GameObject::Find("MusicSelection"))
    selectedMusic = song->GetComponent<engine::AudioSource>();
  if (LastPosition && Player) {
    LastPosition->transform().SetPosition(Player->transform().position());
    LastPosition->transform().SetRotation(Player->transform().rotation());
  }
}

float MountainLevelManager::HealthFill() const { return helthbar ? helthbar->fillAmount : 1.0f; }

float MountainLevelManager::VehicleSpeed() const { return playerscript ? playerscript->speed : 0.0f; }

PauseScript* MountainLevelManager::Pause() const {
  if (pauseSRObj)
    if (auto* p = pauseSRObj->GetComponent<PauseScript>()) return p;
  return engine::FindObjectOfType<PauseScript>(true);
}

bool MountainLevelManager::AnyOutcomeShows() const {
  for (const ObjRef* o : {&CompleteBox, &FailBox2, &musicCanvas, &textcanvas, &musictutorial, &loadingMusicObj,
                          &_loadingScreen})
    if (IsShown(*o)) return true;
  for (const ObjRef& box : failContinue)
    if (IsShown(box)) return true;
  return false;
}

void MountainLevelManager::HandleBackKey() {
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape) || AnyOutcomeShows()) return;
  PauseScript* box = Pause();
  if (!box) return;
  if (!IsShown(box->box))
    box->Pause();
  else
    box->Continue();
}

void MountainLevelManager::Update() {
  HandleBackKey();
  if (VehicleController* car = playerscript.get()) {
    if (SpeedvalueTxt) SpeedvalueTxt->SetText(std::to_string(static_cast<int>(car->mySpeed)));
    car->canControl = !IsShown(musicCanvas) && !DriverWalk::IsWalking();
  }
  if (offroad::IsChallange() && missionNo_ > 0) {
    float speed = VehicleSpeed();
    if (wheelcount > 2 && speed <= 3) _MovePassengers = true;
    if (FinishPointwheelCount > 2 && speed <= 3) _Finish = true;
    if (_LevelChk) return;
    if (!IsShown(musicCanvas) && !IsShown(loadingMusicObj)) TimeManagement(engine::Time::deltaTime());
    if (_Finish) {
      _LevelChk = true;
      offroad::FreezeVehicle(Player.get(), true);
      CompleteCondition();
      return;
    }
    if (_DownFall || HealthFill() <= 0 || TimeValue1 <= 0 || passengerKilled || workerKilled || civiliankilled) {
      FailwithContinue();
      _LevelChk = true;
      offroad::FreezeVehicle(Player.get(), true);
    }
  } else if (offroad::IsFree()) {
    t1 += engine::Time::deltaTime();
    minl = offroad::MinutesText(t1);
    secl = offroad::SecondsText(t1);
    if (TimeValueShow1) TimeValueShow1->SetText(minl + " : " + secl);
    if (!Player) {
      Player = engine::GameObject::FindWithTag("Player");
      playerscript = Player ? Player->GetComponent<VehicleController>() : nullptr;
    }
  }
}

void MountainLevelManager::TimeManagement(float dt) {
  t1 += dt;
  minl = offroad::MinutesText(t1);
  secl = offroad::SecondsText(t1);
  TimeValue1 -= dt;
  miliseconds += dt * -50.0f;
  float shown = std::fabs(miliseconds);
  if (shown > 30) miliseconds = 0;
  min = offroad::MinutesText(TimeValue1);
  sec = offroad::SecondsText(TimeValue1);
  if (TimeValueShow1)
    TimeValueShow1->SetText(TimeValue1 >= 0 ? min + " : " + sec + " : " + fmt::format("{:02d}", static_cast<int>(std::lround(shown)))
                                            : std::string("00 : 00 : 00"));
  float R = TimeValue1;
  if (R >= OriginalValue - TimeValue2 && R < OriginalValue - TimeValue3) {
    _Completein_1TimeSlot = false;
    _Completein_2TimeSlot = true;
  } else if (R < OriginalValue - TimeValue2) {
    _Completein_2TimeSlot = false;
    _Completein_3TimeSlot = true;
  }
}

void MountainLevelManager::HudVisible(bool visible) {
  for (const ObjRef* o : {&horn, &pause, &speedtext, &timeBase, &Controls, &Comfertbar}) Show(*o, visible);
}

void MountainLevelManager::CompleteCondition() {
  if (Prefs::GetInt("controll") == 2) Show(SteeringwheelObj, false);
  int levelNo = Prefs::GetInt("Levelno");
  int unlocked = offroad::StoredMission();
  if (unlocked < levelNo && unlocked <= 18) Prefs::SetInt("MISSION", unlocked + 1);
  if (levelNo == 20) Show(nextButton, false);
  Show(CompleteBox, true);
  for (const ObjRef* o : {&Controls, &Comfertbar, &horn, &pause, &speedtext, &timeBase}) Show(*o, false);
  Prefs::SetInt("Mission", Prefs::GetInt("Mission") + 1);
  int vehicle = offroad::SelectedBus();
  if (_Completein_1TimeSlot) StarValue = 3;
  else if (_Completein_2TimeSlot) StarValue = 2;
  else if (_Completein_3TimeSlot) StarValue = 1;
  TimeBonusValue = offroad::TimeBonus(vehicle, StarValue);
  int n = missionNo_;
  std::string starKey = fmt::format("LEVEL{}STAR", n);
  if (Prefs::GetInt(starKey) < StarValue) Prefs::SetInt(starKey, StarValue);
  Prefs::SetInt("TotalStar", Prefs::GetInt("TotalStar") + Prefs::GetInt(starKey));
  PassengerComfertBonusCalCulation();
  labelShow();
  completeScript* stars = completeSR ? completeSR.get() : engine::FindObjectOfType<completeScript>(true);
  if (stars) stars->StartStarShow();
}

void MountainLevelManager::PassengerComfertBonusCalCulation() {
  int base = offroad::ComfortBase(offroad::SelectedBus());
  if (base > 0) {
    Val = static_cast<int>(HealthFill() * static_cast<float>(base));
    PassengerComfertBonus = Val;
  }
  TotalBonus = Val + levelRewardValue + TimeBonusValue;
}

void MountainLevelManager::labelShow() {
  float km = playerscript ? playerscript->distanceTravelled : 0.0f;
  if (distanceShow) distanceShow->SetText(offroad::DistanceText(km));
  if (timetakenshow) timetakenshow->SetText(minl + " : " + secl);
  auto put = [](const TextRef& label, const std::string& text) {
    if (label) label->SetText(text);
  };
  if (!DoubleRewards) {
    put(levelRewardShow, std::to_string(levelRewardValue));
    put(PassengerComfertBonusshow, std::to_string(PassengerComfertBonus));
    put(TimeBonus, std::to_string(TimeBonusValue));
    put(TotalValueShow, std::to_string(TotalBonus));
    return;
  }
  Show(ClaimButton, false);
  put(levelRewardShow, std::to_string(levelRewardValue) + " x 2");
  put(PassengerComfertBonusshow, std::to_string(PassengerComfertBonus) + " x 2");
  put(TimeBonus, std::to_string(TimeBonusValue) + " x 2");
  put(TotalValueShow, std::to_string(2 * TotalBonus));
}

void MountainLevelManager::GrantDoubleRewards() {
  DoubleRewards = true;
  labelShow();
}

void MountainLevelManager::FailwithContinue() {
  HudVisible(false);
  struct Reason {
    bool holds;
    int box;
    bool* offered;
  };
  const Reason reasons[] = {{TimeValue1 <= 0, 0, &TimeFail},
                            {workerKilled, 1, &workerKillFail},
                            {HealthFill() <= 0, 2, &crashFail},
                            {_DownFall, 3, &DownHillFail}};
  for (const Reason& r : reasons) {
    if (!r.holds) continue;
    if (*r.offered) {
      failCondition();
      return;
    }
    *r.offered = true;
    if (r.box < static_cast<int>(failContinue.size()) && failContinue[r.box])
      Show(failContinue[r.box], true);
    else
      failCondition();  // a scene without that continue box goes straight to the fail box
    return;
  }
  failCondition();
}

offroad::FailReason MountainLevelManager::FailBoxReason() const {
  using offroad::FailReason;
  if (TimeValue1 <= 0) return FailReason::TimeUp;
  if (HealthFill() <= 0) return FailReason::Crashed;
  if (passengerKilled) return FailReason::PassengerKilled;
  if (_DownFall) return FailReason::DownHill;
  if (workerKilled) return FailReason::WorkerKilled;
  if (civiliankilled) return FailReason::CivilianKilled;
  return FailReason::None;
}

void MountainLevelManager::failCondition() {
  carno = engine::Random::Range(1, 5);
  Show(carno == 1 ? Car1 : carno == 3 ? Car3 : Car2, true);
  Show(FailBox2, true);
  offroad::FailTexts texts = offroad::TextsFor(FailBoxReason());
  if (!texts.title) return;
  if (LevelFailText) LevelFailText->SetText(texts.title);
  if (ReasonFail) ReasonFail->SetText(texts.reason);
  if (SuggestionFail) SuggestionFail->SetText(texts.suggestion);
}

void MountainLevelManager::DonotContinue() {
  // The continue box goes, so its rewarded button cannot be pressed under the fail box.
  for (const ObjRef& box : failContinue) Show(box, false);
  failCondition();
}

void MountainLevelManager::MoveToLastPosition() {
  if (!Player || !LastPosition) return;
  engine::Transform& car = Player->transform();
  car.SetPosition(LastPosition->transform().position());
  car.SetRotation(LastPosition->transform().rotation());
  if (auto* body = Player->GetComponent<engine::Rigidbody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

void MountainLevelManager::Continue() {
  passengerKilled = workerKilled = civiliankilled = _LevelChk = _DownFall = false;
  offroad::FreezeVehicle(Player.get(), false);
  for (const ObjRef& box : failContinue) Show(box, false);
  MoveToLastPosition();
  if (engine::GameObject* camObj = engine::GameObject::Find("VehicleCamera"))
    if (auto* camera = camObj->GetComponent<engine::VehicleCamera>()) camera->cameraSwitchCount = 0;
  HudVisible(true);
  if (offroad::IsChallange() && !_Finish) {
    // Time-up fires at 0, so the restore must take 0 as well.
    if (TimeValue1 <= 0)
      TimeValue1 = 30;
    else if (HealthFill() <= 0 && helthbar)
      helthbar->fillAmount = 0.8f;
  }
  offroad::ApplyControlScheme(mobileButtonScript.get());
}

void MountainLevelManager::LoadAsynchronously(std::string levelName) {
  ao = engine::SceneManager::LoadSceneAsync(levelName);
  Show(_loadingScreen, true);
  if (levelnoShow) levelnoShow->SetText(offroad::LevelNumberText(level::levelno));
}

void MountainLevelManager::musicWork() {
  Show(musicCanvas, true);
  if (Bgmusic) Bgmusic->Pause();
}

void MountainLevelManager::musicBAcktoGamePlay() {
  Show(musicCanvas, false);
  if (!selectedMusic || !selectedMusic->isPlaying()) {
    if (Bgmusic) Bgmusic->Play();
    Show(playpause, false);
  } else {
    Show(playpause, true);
  }
  engine::Time::SetTimeScale(1);
}

void MountainLevelManager::PlaySelectedMusic1() {
  Show(musicCanvas, false);
  if (Bgmusic) Bgmusic->Pause();
  Show(playpause, true);
  if (LoadedSongs* songs = loadedsongObj.get()) songs->SetTextValues();
  engine::Time::SetTimeScale(1);
}

void MountainLevelManager::playpauseSelection() {
  if (!selectedMusic) return;
  if (selectedMusic->isPlaying()) {
    selectedMusic->Pause();
    if (engine::Image* btn = playpauseBtn.get()) btn->SetSprite(play);
  } else {
    selectedMusic->Play();
    if (engine::Image* btn = playpauseBtn.get()) btn->SetSprite(pauseimg);
  }
}

MusicPlaySR* MountainLevelManager::MusicPlayer() const { return musciSRObj.get(); }
