// The controller of one dinosaur level in the scene "Dino": the chosen city car at the level's
// start, the goal and its clock, the creature group of the mode, damage with a no-damage window
// after each counted hit, the ends by time-up, crash or goal with their continues, the stored
// level advance and the stars. Reached by the HUD, the creatures, the tutorial and the car's
// collision hook.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/dino/DinoEnums.h"
#include "game/city/VehicleControllerTargets.h"
#include "game/shared/Singleton.h"

namespace engine {
class Rigidbody;
class VirtualCamera;
class Transform;
class WheelCollider;
}  // namespace engine
class BaseEnemyController;
class Drivercharacter;
class FinishPoint;
class FreeLookCamController;
class VehicleController;

struct MinutesSeconds {
  int minutes = 0;
  int seconds = 0;
};

class DinoGameManager : public Singleton<DinoGameManager>, public IDinoVehicleTarget {
 public:
  static constexpr int kExecutionOrder = -100;  // before the tutorial and the minimap, after the spawner
  static constexpr float kDamageWindow = 3.0f;

  std::vector<engine::Ref<VehicleController>> playerCar;
  std::vector<engine::Ref<engine::WheelCollider>> wheels;
  DinoMode dinoMode = DinoMode::Friendly;
  std::vector<engine::Ref<engine::Transform>> playerPos;
  engine::Ref<engine::Transform> finishPointParent;
  std::vector<engine::Ref<FinishPoint>> finishPoints;
  engine::Ref<engine::GameObject> huntingDinoParent, friendlyDinoParent;
  std::vector<engine::Ref<BaseEnemyController>> dinoEnemys;
  bool isFirstPersonView = false;
  engine::Ref<FreeLookCamController> thirdPersonCam;
  // The inside-car camera: it rides on the current car's hood anchor ("HoodCam", else the car).
  engine::Ref<engine::VirtualCamera> insideCarCam;
  engine::Ref<engine::Rigidbody> currentCarRigid;
  engine::Ref<FinishPoint> currentFinishPoint;
  engine::Ref<Drivercharacter> driver;
  bool isLevelCompleted = false;
  bool isLevelFailed = false;
  bool canTakeDamage = true;
  bool canCountTime = true;
  bool isInTutorial = false;
  float minutes = 0, seconds = 0, miliseconds = 0;
  int levelDinoFriendly = 0, levelDinoHunting = 0;
  float timePassed = 0;

  static void Reflect(engine::TypeBuilder<DinoGameManager>& t);

  VehicleController* currentCar() const { return currentCar_.get(); }

  void SetCurrentLevel(FinishPoint* point, engine::Transform* start);
  void DecreaseHealth(float amount) override;
  void AddForceToPlayer(engine::Vec3 force);
  void FinishLevel();
  void CrashWithContinue();
  void ResumeMenu();
  void ReviveCarCrash();
  int GetStars();
  MinutesSeconds GetTimeFinished() const;
  MinutesSeconds GetBestTime() const;
  void AIDinoShow();
  void ChangeCamera();
  void RePositionPlayer();

  // Called when the player leaves the level (retry, home, next): from then on no clock, no damage,
  // no dialog, so nothing can stop the game while the next scene loads.
  void FreezeLevel();
  bool isLeaving() const { return isLeaving_; }
  // The level index in use (after the range check at start).
  int levelIndex() const { return levelIndex_; }
  // True when the level was picked for one play and leaves the stored progress alone.
  bool playsOnce() const { return playOnce_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void SetUpCar();
  void StartDamageWindow();
  void TimeUp();
  void AdvanceLevel();
  int ClampLevel(int stored) const;
  void ListCreatures();

  engine::Ref<VehicleController> currentCar_;
  bool isLeaving_ = false;
  bool listed_ = false;
  bool playOnce_ = false;
  int levelIndex_ = 0;
  int windows_ = 0;
};
