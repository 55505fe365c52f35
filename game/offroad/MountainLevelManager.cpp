#include "game/offroad/MountainLevelManager.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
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
#include "game/shared/BackKey.h"

using engine::Log;
using engine::Prefs;
using offroad::Show;
using offroad::IsShown;

void MountainLevelManager::Reflect(engine::TypeBuilder<MountainLevelManager>& t) {
  ReflectShared(t);
  t.Field("Level", &MountainLevelManager::Level)
      .Field("Endpos", &MountainLevelManager::Endpos)
      .Field("TimeValue1", &MountainLevelManager::TimeValue1)
      .Field("TimeValue2", &MountainLevelManager::TimeValue2)
      .Field("TimeValue3", &MountainLevelManager::TimeValue3)
      .Field("OriginalValue", &MountainLevelManager::OriginalValue)
      .Field("levelRewardValue", &MountainLevelManager::levelRewardValue)
      .Field("nextButton", &MountainLevelManager::nextButton)
      .Field("SteeringwheelObj", &MountainLevelManager::SteeringwheelObj)
      .Field("Acceleration", &MountainLevelManager::Acceleration)
      .Field("Break", &MountainLevelManager::Break)
      .Field("Left", &MountainLevelManager::Left)
      .Field("Right", &MountainLevelManager::Right)
      .Field("Comfertbar", &MountainLevelManager::Comfertbar)
      .Field("CompleteBox", &MountainLevelManager::CompleteBox)
      .Field("distanceShow", &MountainLevelManager::distanceShow)
      .Field("timetakenshow", &MountainLevelManager::timetakenshow)
      .Field("levelRewardShow", &MountainLevelManager::levelRewardShow)
      .Field("PassengerComfertBonusshow", &MountainLevelManager::PassengerComfertBonusshow)
      .Field("TimeBonus", &MountainLevelManager::TimeBonus)
      .Field("TotalValueShow", &MountainLevelManager::TotalValueShow)
      .Field("LevelFailText", &MountainLevelManager::LevelFailText)
      .Field("ReasonFail", &MountainLevelManager::ReasonFail)
      .Field("SuggestionFail", &MountainLevelManager::SuggestionFail)
      .Field("levelnoShow", &MountainLevelManager::levelnoShow)
      .Field("Car2", &MountainLevelManager::Car2)
      .Field("Car3", &MountainLevelManager::Car3)
      .Field("pauseSRObj", &MountainLevelManager::pauseSRObj)
      .Field("completeSR", &MountainLevelManager::completeSR)
      .Handler("Continue", &MountainLevelManager::Continue)
      .Handler("LoadAsynchronously", &MountainLevelManager::LoadAsynchronously)
      .Handler("musicBAcktoGamePlay", &MountainLevelManager::musicBAcktoGamePlay);
}

int MountainLevelManager::MissionNumber() { return offroad::ValidLevelNo(); }

// The boxes in OffroadBoxes.cpp reach the mission through _levelManagerInstance; the two other
// slots hand the same object to the reward and music code.
void MountainLevelManager::Awake() {
  _levelManagerInstance = this;
  RewardTargets::mission = this;
  MusicPanelOwners::mission = engine::Ref<engine::Component>(this);
}

// A slot is cleared only while it still points here, so a manager that has already taken over
// stays registered.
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
  ClearRunFlags();
  _LevelChk = _MovePassengers = passengerKilled = civiliankilled = false;
  TimeFail = crashFail = workerKillFail = DownHillFail = false;
  _Completein_1TimeSlot = true;
  _Completein_2TimeSlot = _Completein_3TimeSlot = false;
  FindMusicSources();
  if (LastPosition && Player) {
    LastPosition->transform().SetPosition(Player->transform().position());
    LastPosition->transform().SetRotation(Player->transform().rotation());
  }
}

// Without a vehicle script the speed is 0, which passes the "speed <= 3" tests in Update; the
// wheel counts must still be met.
float MountainLevelManager::VehicleSpeed() const { return playerscript ? playerscript->speed : 0.0f; }

PauseScript* MountainLevelManager::Pause() const {
  if (pauseSRObj)
    if (auto* p = pauseSRObj->GetComponent<PauseScript>()) return p;
  return engine::FindObjectOfType<PauseScript>(true);
}

bool MountainLevelManager::AnyOutcomeShows() const { return IsShown(CompleteBox) || PanelOverDrive(); }

void MountainLevelManager::HandleBackKey() {
  if (!BackKey::Pressed() || AnyOutcomeShows()) return;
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
    ShowSpeed();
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
    TickClock(engine::Time::deltaTime());
    ShowClock();
    if (!Player) FindVehicle();
  }
}

void MountainLevelManager::TimeManagement(float dt) {
  TickClock(dt);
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

void MountainLevelManager::HudVisible(bool visible) { ShowHud(visible, Comfertbar); }

void MountainLevelManager::CompleteCondition() {
  if (Prefs::GetInt("controll") == 2) Show(SteeringwheelObj, false);
  int levelNo = Prefs::GetInt("Levelno");
  int unlocked = offroad::StoredMission();
  if (unlocked < levelNo && unlocked <= 18) Prefs::SetInt("MISSION", unlocked + 1);
  if (levelNo == 20) Show(nextButton, false);
  Show(CompleteBox, true);
  HudVisible(false);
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

// The comfort bonus is the base scaled by the health left, with the fraction cut off: base 100 at
// a fill of 0.375 gives 37. With a reward of 500 and a time bonus of 100 the total is 637. A
// vehicle without a base leaves Val at its initial 0.
void MountainLevelManager::PassengerComfertBonusCalCulation() {
  int base = offroad::ComfortBase(offroad::SelectedBus());
  if (base > 0) {
    Val = static_cast<int>(HealthFill() * static_cast<float>(base));
    PassengerComfertBonus = Val;
  }
  TotalBonus = Val + levelRewardValue + TimeBonusValue;
}

void MountainLevelManager::labelShow() {
  if (distanceShow) distanceShow->SetText(offroad::DistanceText(DistanceKm()));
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
    if (!OfferContinue(r.box)) failCondition();  // a scene without that continue box goes straight to the fail box
    return;
  }
  failCondition();
}

// The order differs from the table in FailwithContinue. A worker killed in the same frame as the
// health runs out is offered the worker's continue box, but the fail box names the crash.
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
  // Car2 stands for every draw other than 1 and 3, so it is also the fallback.
  Show(carno == 1 ? Car1 : carno == 3 ? Car3 : Car2, true);
  Show(FailBox2, true);
  offroad::FailTexts texts = offroad::TextsFor(FailBoxReason());
  // A reason without texts leaves the labels as they are.
  if (!texts.title) return;
  if (LevelFailText) LevelFailText->SetText(texts.title);
  if (ReasonFail) ReasonFail->SetText(texts.reason);
  if (SuggestionFail) SuggestionFail->SetText(texts.suggestion);
}

void MountainLevelManager::Continue() {
  passengerKilled = workerKilled = civiliankilled = _LevelChk = _DownFall = false;
  ReleaseAtLastPosition();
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

// The number shown comes from level::levelno, so a caller moving to another mission has to update
// that first, as completeScript::next does.
void MountainLevelManager::LoadAsynchronously(std::string levelName) {
  ao = engine::SceneManager::LoadSceneAsync(levelName);
  Show(_loadingScreen, true);
  if (levelnoShow) levelnoShow->SetText(offroad::LevelNumberText(level::levelno));
}

void MountainLevelManager::musicBAcktoGamePlay() { CloseMusicPanel(); }
