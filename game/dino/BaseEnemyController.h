// A dinosaur: its navigation agent, animator helper, sounds and optional head aim, moved by its
// state machine between patrol, chase and attack by the straight-line distance to the player's car.
// Species override the three moves; the biting ones bite at a frame of their attack animation.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/dino/EnemyAnimatorController.h"

namespace engine {
class MultiAimConstraint;
class NavMeshAgent;
class Transform;
}  // namespace engine
class EnemySound;
class EnemyStateMachine;
class IPlayer;

class BaseEnemyController : public engine::Component {
 public:
  static constexpr float kAttackRange = 7;
  static constexpr float kReachedDistance = 1;
  static constexpr float kPatrolRadius = 100;

  float detectionRange = 40;
  float offsetChasing = 3;
  bool canHunting = true;
  float defaultSpeed = 3;
  float chasingSpeed = 4;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<EnemySound> sound;
  engine::Ref<engine::MultiAimConstraint> aimConstraint;
  engine::Ref<EnemyStateMachine> stateMachine;
  std::unique_ptr<EnemyAnimatorController> enemyAnimator;
  IPlayer* player = nullptr;
  engine::Ref<engine::Transform> playerTransform;

  // Every species registers these fields under its own name.
  template <typename T>
  static void Reflect(engine::TypeBuilder<T>& t) {
    t.Field("detectionRange", &BaseEnemyController::detectionRange)
        .Field("offsetChasing", &BaseEnemyController::offsetChasing)
        .Field("canHunting", &BaseEnemyController::canHunting)
        .Field("defaultSpeed", &BaseEnemyController::defaultSpeed)
        .Field("chasingSpeed", &BaseEnemyController::chasingSpeed);
  }

  BaseEnemyController() = default;
  BaseEnemyController(const BaseEnemyController& o);

  virtual void Patroll();
  virtual void Attack();
  virtual void Chasing();
  bool IsReachedDestination() const;
  bool IsEnemyDetected() const;
  bool CanAttack() const;
  void ActiveAimConstrain(bool enable);
  float DistanceToPlayer() const;

  void Awake() override;
  void Start() override;

 protected:
  // The biting species' bite: damage through the level's window, then the impulse either way.
  void Bite(float damage, float impulse);
};
