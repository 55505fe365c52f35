#include "game/city/FinishLine.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/city/CheckPointManger.h"
#include "game/city/LevelManager.h"
#include "game/city/SceneSwitches.h"
#include "game/city/VehicleController.h"
#include "game/services/AdSteps.h"
#include "game/shared/SoundController.h"

using engine::GameObject;
using engine::Log;
using engine::Prefs;
using driving::SetText;
using driving::Show;
using driving::Shown;

namespace {

constexpr float kStopBrakeTorque = 100000;

// The city free drive runs the elapsed clock and its crash watch instead of the countdown.
bool FreeDrive(const LevelManager& level) { return level.playmode == PlayMode::FreeMode; }

}  // namespace

void FinishLine::Reflect(engine::TypeBuilder<FinishLine>& t) {
  t.Field("finishtext", &FinishLine::finishtext)
      .Field("levelcomptobj", &FinishLine::levelcomptobj)
      .Field("seconds", &FinishLine::seconds)
      .Field("minutes", &FinishLine::minutes)
      .Field("miliseconds", &FinishLine::miliseconds)
      .Field("besttimeUITXT", &FinishLine::besttimeUITXT)
      .Field("_text", &FinishLine::_text)
      .Field("_text2", &FinishLine::_text2)
      .Handler("ResumeMenu", &FinishLine::ResumeMenu);
}

std::string FinishLine::TwoDigitsText(float value) {
  const long rounded = std::lround(value);
  if (rounded < 0) return fmt::format("-{:02}", -rounded);
  return fmt::format("{:02}", rounded);
}

std::string FinishLine::TimeText(float minutes, float seconds) {
  return TwoDigitsText(minutes) + ":" + TwoDigitsText(seconds);
}

int FinishLine::StarsFor(float minutesLeft, float secondsLeft) {
  if (minutesLeft > 0 || secondsLeft >= 10) return 3;
  if (secondsLeft >= 5) return 2;
  if (secondsLeft > 0) return 1;
  return 0;
}

// ---- Scene start ----

void FinishLine::Start() {
  playerCar = engine::FindObjectOfType<VehicleController>();
  if (VehicleController* car = playerCar.get()) {
    wheels.clear();
    for (engine::WheelCollider* w : car->GetComponentsInChildren<engine::WheelCollider>(true)) wheels.emplace_back(w);
    playerRigid = car->GetComponent<engine::Rigidbody>();
  } else {
    Log::Error("FinishLine: the scene has no active player car");
  }
  meshRenderer = GetComponent<engine::MeshRenderer>();

  LevelManager* level = LevelManager::StaticInstance.get();
  const PlayMode mode = level ? level->playmode : PlayMode::Arrivial;
  if (mode == PlayMode::Checkpoint || (mode == PlayMode::Parking && Prefs::GetInt("ParkingLevelID") > 4))
    checkptmanager = engine::FindObjectOfType<CheckPointManger>();

  bestMin = minutes;
  bestSec = seconds;
  if (mode == PlayMode::FreeMode) {
    minutes = seconds = 0;
  } else {
    SetText(besttimeUITXT, TimeText(minutes, seconds));
  }
}

// ---- Each frame ----

bool FinishLine::Running(const LevelManager& level) const {
  return level.canCountTime && level.isReadytoGo && !Shown(finishtext) && !Shown(levelcomptobj);
}

void FinishLine::Update() {
  LevelManager* level = LevelManager::StaticInstance.get();
  if (!level) return;
  const float dt = engine::Time::deltaTime();

  if (Running(*level)) {
    // The minute turns over at 59: that frame adds no time.
    if (YourTimeSec >= 59) {
      YourTimeSec = 0;
      YourTimeMin += 1;
    } else {
      YourTimeSec += dt;
    }
  }

  if (FreeDrive(*level)) {
    RunFreeDriveClock(*level);
    if (level->HealthFill() <= 0.1f && !level->updateManage) level->OpenFreeDriveCrashPanel();
    return;
  }

  RunCountdown(*level);
  if (level->HealthFill() <= 0.1f && !level->updateManage) level->OpenCrashDialog();
  SetText(besttimeUITXT, TimeText(minutes, seconds));
  CheckTimeUp(*level);
}

void FinishLine::StepCountdown(float& minutes, float& seconds, float dt) {
  if (seconds <= 0) {
    if (minutes > 0) {
      seconds = 59;
      minutes -= 1;
    } else {
      seconds = minutes = 0;
    }
  } else {
    seconds -= dt;
  }
}

void FinishLine::ShowClock(float minutes, float seconds, float& miliseconds, float dt, engine::Text* text,
                           engine::Text* text2) {
  if (text) text->SetText(TimeText(minutes, seconds));
  if (text2) text2->SetText(":" + TwoDigitsText(std::fabs(miliseconds)));
  if (miliseconds <= 0) miliseconds = 60;
  miliseconds -= 500 * dt;
}

void FinishLine::RunCountdown(const LevelManager& level) {
  if (!Running(level) || Shown(level.loadingMusicObj)) return;
  const float dt = engine::Time::deltaTime();
  StepCountdown(minutes, seconds, dt);
  ShowClock(minutes, seconds, miliseconds, dt, _text.get(), _text2.get());
}

void FinishLine::RunFreeDriveClock(const LevelManager& level) {
  if (!level.isReadytoGo || Shown(finishtext) || Shown(levelcomptobj) || Shown(level.loadingMusicObj)) return;
  const float dt = engine::Time::deltaTime();
  if (seconds >= 59) {
    seconds = 0;
    minutes += 1;
  } else {
    seconds += dt;
  }
  ShowClock(minutes, seconds, miliseconds, dt, _text.get(), _text2.get());
}

void FinishLine::CheckTimeUp(LevelManager& level) {
  if (minutes != 0 || seconds > 0) return;
  if (Shown(level.levFailedObjwithContinue) || level.ContinueCount > 1) return;
  if (engine::Rigidbody* body = playerRigid.get()) body->SetVelocity({});
  FreezeCar(true);
  Show(level.MinimapObj, false);
  level.toHideControllMenu();
  const bool firstTime = level.ContinueCount == 0;
  level.ContinueCount += 1;
  if (firstTime) Show(level.levFailedObjwithContinue, true);
  else level.DonotContinue();
}

void FinishLine::FreezeCar(bool frozen) {
  if (engine::Rigidbody* body = playerRigid.get()) body->isKinematic = frozen;
}

// ---- The finish ----

bool FinishLine::FinishCounts(const LevelManager& level) const {
  const CheckPointManger* manager = checkptmanager.get();
  const bool allTaken = manager && manager->isAllCheckPTchecked;
  switch (level.playmode) {
    case PlayMode::Arrivial: return true;
    case PlayMode::Checkpoint: return allTaken;
    case PlayMode::Parking: return Prefs::GetInt("ParkingLevelID") < 5 || allTaken;
    default: return false;
  }
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") && !other.CompareTag("playercollider")) return;
  if (Shown(finishtext) || Shown(levelcomptobj)) return;
  LevelManager* level = LevelManager::StaticInstance.get();
  if (!level || !FinishCounts(*level)) return;
  // The water stopped the clocks: a finish now would pay for a clock that stood still.
  if (Shown(level->levelFailFade)) return;
  if (engine::MeshRenderer* r = meshRenderer.get()) r->SetEnabled(false);
  Show(finishtext, true);
  StopCar();
}

void FinishLine::StopCar() {
  VehicleController* car = playerCar.get();
  if (!car || car->isEngineStop) return;
  car->isEngineStop = true;
  for (const auto& ref : wheels) {
    if (engine::WheelCollider* w = ref.get()) {
      w->motorTorque = 0;
      w->brakeTorque = kStopBrakeTorque;
    }
  }
  // The kit writes the wheels again every step: the stop holds through it.
  car->HoldBrakes(kStopBrakeTorque);
  Invoke([this] { ShowMenu(); }, 2.f, "ShowMenu");
}

void FinishLine::ShowMenu() {
  AfterInterstitial<FinishLine>(*this, "win", [](FinishLine& finish) {
    // The result counts as an ad break: the next interstitial waits its full interval from here,
    // so the result's buttons do not put one straight after "win".
    if (auto* facade = Orbelt::Bridge::BridgeController::instance.get()) facade->lastTimeShowAd = engine::Time::time();
    LevelManager* level = LevelManager::StaticInstance.get();
    if (!level) return;
    if (SoundController* s = SoundController::Static.get()) s->PlayLevlComptSound();
    Show(finish.levelcomptobj, true);
    Show(finish.finishtext, false);
    Show(level->MinimapObj, false);
    finish.AwardStars(*level);
    Prefs::SetFloat("TDistance", Prefs::GetFloat("TDistance") + level->LevelDist);
    level->toHideControllMenu();
    level->LevelCompleteMenu();
    finish.StoreBestTime(*level);
  });
}

void FinishLine::AwardStars(LevelManager& level) {
  StarCounter = StarsFor(minutes, seconds);
  if (StarCounter == 3 && level.playmode != PlayMode::Parking) level.Bonusvalue += 300;
  const char* starKey = nullptr;
  const char* countKey = nullptr;
  switch (level.playmode) {
    case PlayMode::Arrivial: starKey = "LevelStarAR", countKey = "ArrivalLevelNum"; break;
    case PlayMode::Checkpoint: starKey = "LevelStarCK", countKey = "CkPointLevelNum"; break;
    case PlayMode::Parking: starKey = "LevelStarPK", countKey = "ParkingLevelNum"; break;
    default: break;
  }
  if (starKey) {
    const int id = level.LevelId();
    Prefs::SetInt(starKey + std::to_string(id), StarCounter);
    if (id + 1 == Prefs::GetInt(countKey)) Prefs::SetInt(countKey, id + 2);
  }
  engine::AudioListener::SetVolume(0);
}

void FinishLine::StoreBestTime(const LevelManager& level) const {
  const char* prefix = nullptr;
  switch (level.playmode) {
    case PlayMode::Arrivial: prefix = "Arrival"; break;
    case PlayMode::Checkpoint:
      if (!checkptmanager || !checkptmanager->isAllCheckPTchecked) return;
      prefix = "CkPoint";
      break;
    case PlayMode::Parking: prefix = "Parking"; break;
    default: return;
  }
  const std::string id = std::to_string(level.LevelId());
  const std::string minKey = std::string(prefix) + "Minutes" + id;
  const std::string secKey = std::string(prefix) + "Seconds" + id;
  const float storedMin = Prefs::GetFloat(minKey);
  const float storedSec = Prefs::GetFloat(secKey);
  // No time is stored yet while both read 0: the first finish always sets one.
  const bool none = storedMin == 0 && storedSec == 0;
  if (none || YourTimeMin < storedMin) {
    Prefs::SetFloat(minKey, YourTimeMin);
    Prefs::SetFloat(secKey, YourTimeSec);
  } else if (YourTimeMin == storedMin && YourTimeSec < storedSec) {
    Prefs::SetFloat(secKey, YourTimeSec);
  }
}

// ---- Continue ----

void FinishLine::ResumeMenu() {
  try {
    seconds = 30;
    FreezeCar(false);
    LevelManager* level = LevelManager::StaticInstance.get();
    if (level) {
      Show(level->MinimapObj, true);
      level->toShowHideenControllMenu();
      Show(level->levFailedObjwithContinue, false);
    }
    engine::AudioListener::SetVolume(1);
  } catch (const std::exception&) {
    Log::Error("Exception occured");
  }
}
