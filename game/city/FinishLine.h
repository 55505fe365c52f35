// The finish object of a city level: runs the countdown the player races and the elapsed time that
// becomes the best time, watches the health bar and time-up (one continue, then the level fails),
// stops the car at the finish, turns the time left into stars, unlocks the next level and stores the
// best time. In city free drive it runs the elapsed clock and the crash watch instead.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class MeshRenderer;
class Rigidbody;
class Text;
class WheelCollider;
template <typename T>
class TypeBuilder;
}  // namespace engine

class CheckPointManger;
class LevelManager;
class VehicleController;

class FinishLine : public engine::Component {
 public:
  engine::Ref<engine::GameObject> finishtext;
  engine::Ref<engine::GameObject> levelcomptobj;
  engine::Ref<VehicleController> playerCar;
  std::vector<engine::Ref<engine::WheelCollider>> wheels;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::Rigidbody> playerRigid;
  float seconds = 0, minutes = 0;
  float miliseconds = 0;
  engine::Ref<CheckPointManger> checkptmanager;
  float bestMin = 0, bestSec = 0;
  float YourTimeMin = 0, YourTimeSec = 0;
  int StarCounter = 0;
  engine::Ref<engine::Text> besttimeUITXT;
  engine::Ref<engine::Text> _text, _text2;

  static void Reflect(engine::TypeBuilder<FinishLine>& t);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Continue after time-up or a crash: 30 seconds on the clock, the car released, the HUD back.
  void ResumeMenu();

  // "{0:00}:{1:00}": each value rounded to a whole number, at least two digits.
  static std::string TimeText(float minutes, float seconds);
  // One value as "{0:00}" shows it: rounded half away from zero, at least two digits.
  static std::string TwoDigitsText(float value);
  // One frame of a countdown: at 0 seconds it takes a minute (59 s), at 0:00 it stays.
  static void StepCountdown(float& minutes, float& seconds, float dt);
  // Shows the clock and the sub-second counter, then moves the counter on.
  static void ShowClock(float minutes, float seconds, float& miliseconds, float dt, engine::Text* text,
                        engine::Text* text2);
  // Stars for the countdown left at the finish (0..3).
  static int StarsFor(float minutesLeft, float secondsLeft);

 private:
  bool Running(const LevelManager& level) const;
  void RunCountdown(const LevelManager& level);
  void RunFreeDriveClock(const LevelManager& level);
  void CheckTimeUp(LevelManager& level);
  bool FinishCounts(const LevelManager& level) const;
  void StopCar();
  void ShowMenu();
  void AwardStars(LevelManager& level);
  void StoreBestTime(const LevelManager& level) const;
  void FreezeCar(bool frozen);
};
