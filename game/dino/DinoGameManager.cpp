#include "game/dino/DinoGameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/CameraRig.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleCustomization.h"
#include "game/dino/BaseEnemyController.h"
#include "game/dino/DinoProgress.h"
#include "game/dino/DinoUIController.h"
#include "game/dino/FinishPoint.h"
#include "game/dino/FreeLookCamController.h"
#include "game/city/Drivercharacter.h"
#include "game/city/VehicleController.h"
#include "game/shared/PrefContainer.h"

using engine::Log;

// Fields and handlers are bound by these strings, so renaming a C++ member is harmless here, while
// changing a string breaks any data that refers to it.
void DinoGameManager::Reflect(engine::TypeBuilder<DinoGameManager>& t) {
  t.Field("playerCar", &DinoGameManager::playerCar)
      .Field("playerPos", &DinoGameManager::playerPos)
      .Field("finishPointParent", &DinoGameManager::finishPointParent)
      .Field("finishPoints", &DinoGameManager::finishPoints)
      .Field("huntingDinoParent", &DinoGameManager::huntingDinoParent)
      .Field("friendlyDinoParent", &DinoGameManager::friendlyDinoParent)
      .Field("dinoEnemys", &DinoGameManager::dinoEnemys)
      .Field("isFirstPersonView", &DinoGameManager::isFirstPersonView)
      .Field("insideCarCam", &DinoGameManager::insideCarCam)
      .Field("timePassed", &DinoGameManager::timePassed)
      .Handler("FinishLevel", &DinoGameManager::FinishLevel)
      .Handler("CrashWithContinue", &DinoGameManager::CrashWithContinue)
      .Handler("ResumeMenu", &DinoGameManager::ResumeMenu)
      .Handler("ReviveCarCrash", &DinoGameManager::ReviveCarCrash)
      .Handler("ChangeCamera", &DinoGameManager::ChangeCamera)
      .Handler("RePositionPlayer", &DinoGameManager::RePositionPlayer)
      .Handler("DecreaseHealth", &DinoGameManager::DecreaseHealth);
}

void DinoGameManager::Awake() {
  engine::AudioListener::SetVolume(1);
  levelDinoFriendly = PrefContainer::LevelDinoFriendly();
  levelDinoHunting = PrefContainer::LevelDinoHunting();
  isInTutorial = PrefContainer::IsInTutorial();
  if (finishPoints.empty() && finishPointParent)
    for (FinishPoint* f : finishPointParent->gameObject().GetComponentsInChildren<FinishPoint>(true))
      finishPoints.emplace_back(f);
  SetUpCar();
  if (isFirstPersonView) ChangeCamera();
  if (isInTutorial) {
    // The tutorial's clock never runs: it is not shown.
    if (DinoUIController* ui = DinoUIController::Instance()) ui->DisplayClock(false);
    return;
  }
  dinoMode = engine::Prefs::GetInt("CityMode") == kCityModeDinoFriendly ? DinoMode::Friendly : DinoMode::Hunting;
  // A level picked for one play (the home menu's random level) leaves the stored progress alone.
  int once = PrefContainer::DinoPlayOnceLevel();
  playOnce_ = once >= 0;
  levelIndex_ = ClampLevel(playOnce_ ? once : dinoMode == DinoMode::Friendly ? levelDinoFriendly : levelDinoHunting);
  if (levelIndex_ >= 0) SetCurrentLevel(finishPoints[levelIndex_].get(), playerPos[levelIndex_].get());
  // The group goes on now so the spawner's creatures come to life as they are made; they are
  // listed at start, once the spawner has placed them.
  engine::GameObject* group = (dinoMode == DinoMode::Friendly ? friendlyDinoParent : huntingDinoParent).get();
  if (group) group->SetActive(true);
}

void DinoGameManager::Start() { ListCreatures(); }

void DinoGameManager::ListCreatures() {
  if (listed_ || isInTutorial) return;
  // Set before the group is looked up, so a second call cannot add the same creatures twice.
  listed_ = true;
  engine::GameObject* group = (dinoMode == DinoMode::Friendly ? friendlyDinoParent : huntingDinoParent).get();
  if (!group) return;
  for (BaseEnemyController* e : group->GetComponentsInChildren<BaseEnemyController>(false))
    dinoEnemys.emplace_back(e);
}

// Turns a stored index into one that is valid in both lists, or -1 when there is none. With 5
// goals and 4 start points the count is 4, so a stored 9 is logged and played as 3, and a stored
// -2 as 0. An empty entry at the resulting index gives -1 instead of trying a neighbour.
int DinoGameManager::ClampLevel(int stored) const {
  int count = static_cast<int>(std::min(finishPoints.size(), playerPos.size()));
  if (count == 0) {
    Log::Error("DinoGameManager: the scene has no goals or no start points; no level is set up");
    return -1;
  }
  int i = std::clamp(stored, 0, count - 1);
  if (i != stored || !finishPoints[i] || !playerPos[i]) {
    if (!finishPoints[i] || !playerPos[i]) {
      Log::Error("DinoGameManager: level {} has no goal or no start point", i);
      return -1;
    }
    Log::Error("DinoGameManager: stored level index {} is outside 0..{}; playing level {}", stored, count - 1, i);
  }
  return i;
}

// Chooses the car by the stored CarID, held within the list. On an empty list or a missing entry
// it returns early, leaving currentCar_ and currentCarRigid empty and the tuning unapplied; the
// other methods test these references before use.
void DinoGameManager::SetUpCar() {
  int stored = engine::Prefs::GetInt("CarID");
  int count = static_cast<int>(playerCar.size());
  if (count == 0) {
    Log::Error("DinoGameManager: playerCar lists no cars");
    return;
  }
  int id = std::clamp(stored, 0, count - 1);
  if (id != stored) Log::Error("DinoGameManager: stored CarID {} is outside 0..{}; using car {}", stored, count - 1, id);
  VehicleController* car = playerCar[id].get();
  if (!car) {
    Log::Error("DinoGameManager: car {} of playerCar is missing", id);
    return;
  }
  car->gameObject().SetActive(true);
  currentCar_ = engine::Ref<VehicleController>(car);
  currentCarRigid = engine::Ref<engine::Rigidbody>(car->GetComponent<engine::Rigidbody>());
  driver = engine::Ref<Drivercharacter>(car->GetComponentInChildren<Drivercharacter>(true));
  // Cleared first so that a repeated call does not leave another car's wheels in the list that
  // FinishLevel brakes.
  wheels.clear();
  for (engine::WheelCollider* w : car->GetComponentsInChildren<engine::WheelCollider>(true)) wheels.emplace_back(w);
  engine::PlayerVehicle::Set(car);
  if (engine::VirtualCamera* inside = insideCarCam.get()) {
    engine::Transform* hood = car->transform().Find("HoodCam");
    inside->follow = engine::Ref<engine::Transform>(hood ? hood : &car->transform());
  }
  engine::VehicleCustomization::SetFrontCamber(engine::Prefs::GetFloat("CamberF"));
  engine::VehicleCustomization::SetRearCamber(engine::Prefs::GetFloat("CamberR"));
  engine::VehicleCustomization::SetFrontSuspensionDistance(engine::Prefs::GetFloat("SuspenFront"));
  engine::VehicleCustomization::SetRearSuspensionDistance(engine::Prefs::GetFloat("SuspenRear"));
}

// Makes one goal the current one, puts the car at its start and loads the clock from the goal's
// time limit. A missing goal or start changes nothing beyond the log line.
void DinoGameManager::SetCurrentLevel(FinishPoint* point, engine::Transform* start) {
  if (!point || !start) {
    Log::Error("DinoGameManager.SetCurrentLevel: no goal or no start point");
    return;
  }
  currentFinishPoint = engine::Ref<FinishPoint>(point);
  if (engine::Transform* parent = point->transform().parent()) parent->gameObject().SetActive(true);
  point->gameObject().SetActive(true);
  // The callback holds a Ref and checks it when it fires, so the goal does not rely on a raw
  // pointer to this manager.
  engine::Ref<DinoGameManager> self(this);
  point->SetOnFinishAction([self] {
    if (DinoGameManager* m = self.get()) m->FinishLevel();
  });
  if (VehicleController* car = currentCar_.get()) {
    car->transform().SetPositionAndRotation(start->position(), start->rotation());
    if (engine::Rigidbody* body = currentCarRigid.get()) {
      // Moving the transform does not by itself stop the body, so both velocities are zeroed or
      // the car would carry its old motion into the start.
      body->SetVelocity({0, 0, 0});
      body->SetAngularVelocity({0, 0, 0});
    }
  }
  minutes = point->minuteTimeOut;
  seconds = point->secondTimeOut;
}

// Toggles between the inside view and the third-person view. The latter wins with priority 11 and
// gives way with 0, and the driver model is shown only while the view is from outside.
void DinoGameManager::ChangeCamera() {
  thirdPersonCam = engine::Ref<FreeLookCamController>(engine::FindObjectOfType<FreeLookCamController>(true));
  bool wasInside = isFirstPersonView;
  isFirstPersonView = !isFirstPersonView;
  if (FreeLookCamController* cam = thirdPersonCam.get()) cam->SetPriority(wasInside ? 11 : 0);
  if (Drivercharacter* d = driver.get()) d->gameObject().SetActive(!isFirstPersonView);
}

// Sets the car upright by dropping pitch and roll and keeping the heading: angles of (20, 90, 170)
// become (0, 90, 0). Position and velocity are left alone.
void DinoGameManager::RePositionPlayer() {
  VehicleController* car = currentCar_.get();
  if (!car) return;
  float heading = car->transform().eulerAngles().y;
  car->transform().SetRotation(engine::Quat::Euler(0, heading, 0));
}

void DinoGameManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::T)) minutes = 99;
  DinoUIController* ui = DinoUIController::Instance();
  if (ui && currentCar_)
    if (engine::Text* t = ui->speedText.get()) t->text = fmt::format("{}", static_cast<int>(currentCar_->speed));
  if (isLevelFailed || isLevelCompleted || !canCountTime || isInTutorial || isLeaving_) return;
  float dt = engine::Time::deltaTime();
  timePassed += dt;
  if (seconds <= 0) {
    if (!(minutes > 0)) {
      minutes = seconds = 0;
      if (ui) ui->UpdateTimeText("00:00", ":00");
      TimeUp();
      return;
    }
    minutes -= 1;
    seconds = 59;
  } else {
    seconds -= dt;
  }
  // The small display runs from 59 down to 0 and round again (about every 0.12 s).
  miliseconds -= 500 * dt;
  if (miliseconds <= 0) miliseconds = std::fmod(miliseconds, 60.0f) + 60;
  if (ui)
    ui->UpdateTimeText(fmt::format("{:02}:{:02}", static_cast<int>(std::floor(minutes)), static_cast<int>(std::floor(seconds))),
                       fmt::format(":{:02}", std::min(59, static_cast<int>(std::floor(std::fabs(miliseconds))))));
}

void DinoGameManager::FixedUpdate() { AIDinoShow(); }

// Keeps only creatures within 200 units of the car active, checked on each physics step. SetActive
// is called just when the state has to change. Inactive creatures stay in dinoEnemys, so they can
// be switched on again when the car comes near.
void DinoGameManager::AIDinoShow() {
  VehicleController* car = currentCar_.get();
  if (!car) return;
  engine::Vec3 at = car->transform().position();
  for (auto& e : dinoEnemys)
    if (BaseEnemyController* c = e.get()) {
      bool near = engine::Vec3::Distance(c->transform().position(), at) < 200;
      if (c->gameObject().activeSelf() != near) c->gameObject().SetActive(near);
    }
}

void DinoGameManager::DecreaseHealth(float amount) {
  // Nothing counts once the level is over or being left, or inside the no-damage window.
  if (!canTakeDamage || isLevelCompleted || isLevelFailed || isLeaving_) return;
  if (VehicleController* car = currentCar_.get()) car->PlaySoundCarCrash();
  if (DinoUIController* ui = DinoUIController::Instance()) ui->DecreaseHealthImage(amount);
  // Starting the window after the hit makes this one count and shuts out those that follow for
  // kDamageWindow, 3 seconds of game time.
  StartDamageWindow();
}

void DinoGameManager::StartDamageWindow() {
  canTakeDamage = false;
  ++windows_;
  engine::Ref<DinoGameManager> self(this);
  // Game time: the window stands still while the game is paused.
  Invoke([self] {
    if (DinoGameManager* m = self.get()) m->canTakeDamage = true;
  }, kDamageWindow);
}

void DinoGameManager::AddForceToPlayer(engine::Vec3 force) {
  // A kinematic body ignores forces, and the car is kinematic while a time-up or crash holds it,
  // so the push is skipped then.
  if (engine::Rigidbody* body = currentCarRigid.get())
    if (!body->isKinematic) body->AddForce(force, engine::ForceMode::Impulse);
}

void DinoGameManager::TimeUp() {
  // Setting the failed flag stops the clock branch of Update, so the time-up dialog is not opened
  // again on the next frame.
  isLevelFailed = true;
  canCountTime = false;
  if (DinoUIController* ui = DinoUIController::Instance()) ui->DisplayPanelPopUpTimeUp(true);
  if (engine::Rigidbody* body = currentCarRigid.get()) body->isKinematic = true;
  engine::AudioListener::SetVolume(0);
}

void DinoGameManager::CrashWithContinue() {
  // A crash reported after the goal or during the exit must not turn a finished level into a
  // failed one.
  if (isLeaving_ || isLevelCompleted) return;
  isLevelFailed = true;
  if (DinoUIController* ui = DinoUIController::Instance()) ui->DisplayCarCrashPopUp(true);
  if (engine::Rigidbody* body = currentCarRigid.get()) body->isKinematic = true;
  canTakeDamage = false;
  canCountTime = false;
}

// Continue after time-up: undoes the freeze and the mute. TimeUp is reached with minutes at 0, so
// setting seconds to 30 gives half a minute more.
void DinoGameManager::ResumeMenu() {
  engine::Time::SetTimeScale(1);
  canCountTime = true;
  isLevelFailed = false;
  seconds = 30;
  if (engine::Rigidbody* body = currentCarRigid.get()) body->isKinematic = false;
  engine::AudioListener::SetVolume(1);
}

// Continue after a crash. Unlike ResumeMenu it adds no time: the clock goes on from where the
// crash stopped it.
void DinoGameManager::ReviveCarCrash() {
  engine::Time::SetTimeScale(1);
  canCountTime = true;
  isLevelFailed = false;
  if (engine::Rigidbody* body = currentCarRigid.get()) body->isKinematic = false;
  VehicleController* car = currentCar_.get();
  if (!car) return;
  car->transform().SetPosition(car->transform().position() + engine::Vec3{0, 0, -1});
  engine::Vec3 at = car->transform().position();
  for (auto& e : dinoEnemys)
    if (BaseEnemyController* c = e.get())
      if (engine::Vec3::Distance(c->transform().position(), at) < 10) c->gameObject().SetActive(false);
  StartDamageWindow();
}

void DinoGameManager::FinishLevel() {
  if (isLevelCompleted || isLeaving_) return;
  if (engine::Rigidbody* body = currentCarRigid.get())
    if (body->isKinematic) return;
  if (DinoUIController* ui = DinoUIController::Instance()) ui->DisplayPanelFinish(true);
  isLevelCompleted = true;
  if (VehicleController* car = currentCar_.get()) car->isEngineStop = true;
  for (auto& w : wheels)
    if (engine::WheelCollider* wc = w.get()) wc->brakeTorque = 50000;
  if (isInTutorial) return;
  if (playOnce_) {
    if (engine::GameObject* g = (dinoMode == DinoMode::Hunting ? huntingDinoParent : friendlyDinoParent).get())
      g->SetActive(false);
    return;
  }
  AdvanceLevel();
}

void DinoGameManager::AdvanceLevel() {
  int count = static_cast<int>(finishPoints.size());
  if (dinoMode == DinoMode::Hunting) {
    if (engine::GameObject* g = huntingDinoParent.get()) g->SetActive(false);
    DinoProgress::Reach(DinoMode::Hunting, levelIndex_ + 1);
    levelDinoHunting = levelIndex_ + 1;
    if (levelDinoHunting >= count - 1) levelDinoHunting = engine::Random::Range(0, count);
    PrefContainer::SetLevelDinoHunting(levelDinoHunting);
  } else {
    if (engine::GameObject* g = friendlyDinoParent.get()) g->SetActive(false);
    // The furthest level is recorded before the random draw, which may lower the level to play.
    // With 10 goals, finishing index 9 records 10 as reached, and since 10 is past the last index
    // a level from 0 to 9 is drawn.
    DinoProgress::Reach(DinoMode::Friendly, levelIndex_ + 1);
    levelDinoFriendly = levelIndex_ + 1;
    if (levelDinoFriendly > count - 1) levelDinoFriendly = engine::Random::Range(0, count);
    PrefContainer::SetLevelDinoFriendly(levelDinoFriendly);
  }
}

// Rates the time left on the clock, not the time used: 7.4 seconds left gives 2 stars, 10 or more
// gives 3. It also mutes the game, so it is not a plain getter to call during play.
int DinoGameManager::GetStars() {
  engine::AudioListener::SetVolume(0);
  if (minutes > 0) return 3;
  if (seconds >= 10) return 3;
  if (seconds >= 5) return 2;
  if (seconds > 0) return 1;
  return 0;
}

// Splits the counted play time: 125.7 seconds gives 2 minutes and 5 seconds. Time while the clock
// is stopped is not in it.
MinutesSeconds DinoGameManager::GetTimeFinished() const {
  return {static_cast<int>(std::floor(timePassed / 60)), static_cast<int>(std::floor(std::fmod(timePassed, 60.0f)))};
}

// Returns the current goal's time limit with fractions cut off, not a stored record, and zeros
// when no goal is set.
MinutesSeconds DinoGameManager::GetBestTime() const {
  FinishPoint* f = currentFinishPoint.get();
  if (!f) return {};
  return {static_cast<int>(f->minuteTimeOut), static_cast<int>(f->secondTimeOut)};
}

void DinoGameManager::FreezeLevel() {
  // This flag is the lasting guard: a continue or a damage window that runs out can set the other
  // two back to true, but nothing in this class clears this one.
  isLeaving_ = true;
  canCountTime = false;
  canTakeDamage = false;
}
