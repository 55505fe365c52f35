// The tutorial level's script in "Dino": it places the car and the tutorial goal, plays the intro,
// wakes a Carnotaurus, shows the HUD and the tutorial panel, and points the player to the goal.
// Every delay runs on real time. Switches itself off when the tutorial is over.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {
class Timeline;
class Transform;
}  // namespace engine
class CarnotaurusEnemyController;
class EnemyStateMachine;
class FinishPoint;
class FreeLookCamController;

class TutorialIntro : public engine::Component {
 public:
  static constexpr int kExecutionOrder = -50;  // after the level controller set up the car
  static constexpr float kGuideDelay = 8.0f;

  engine::Ref<engine::Timeline> timeline;
  engine::Ref<engine::Transform> playerPosTut;
  engine::Ref<FinishPoint> finishPointTut;
  engine::Ref<FreeLookCamController> freeLookCamController;
  engine::Ref<CarnotaurusEnemyController> carnController;
  engine::Ref<engine::GameObject> minimap;
  engine::Ref<EnemyStateMachine> enemyStateMachine;

  static void Reflect(engine::TypeBuilder<TutorialIntro>& t);

  void Awake() override;
  void Start() override;

 private:
  void StepIntro();
  void StepGuide();
  void StepFinish();
  bool active_ = false;
};
