#include "game/dino/BaseEnemyController.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/dino/AIHelper.h"
#include "game/dino/DinoGameManager.h"
#include "game/dino/EnemySound.h"
#include "game/dino/EnemyStateMachine.h"
#include "game/city/VehicleController.h"

// Copies only the tuning values. The component references and the player are left for the copy's
// own Awake and Start to look up, so they are not taken from the source enemy.
BaseEnemyController::BaseEnemyController(const BaseEnemyController& o)
    : engine::Component(o), detectionRange(o.detectionRange), offsetChasing(o.offsetChasing), canHunting(o.canHunting),
      defaultSpeed(o.defaultSpeed), chasingSpeed(o.chasingSpeed) {}

void BaseEnemyController::Awake() {
  stateMachine = engine::Ref<EnemyStateMachine>(GetComponent<EnemyStateMachine>());
  agent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
  // Made only when none is set, so an animator assigned before Awake is kept.
  if (!enemyAnimator) enemyAnimator = std::make_unique<EnemyAnimatorController>(GetComponentInChildren<engine::Animator>(true));
  sound = engine::Ref<EnemySound>(GetComponentInChildren<EnemySound>(true));
  aimConstraint = engine::Ref<engine::MultiAimConstraint>(GetComponentInChildren<engine::MultiAimConstraint>(true));
}

void BaseEnemyController::Start() {
  DinoGameManager* m = DinoGameManager::Instance();
  VehicleController* car = m ? m->currentCar() : nullptr;
  player = car;
  if (car) playerTransform = engine::Ref<engine::Transform>(&car->GetTransform());
  if (engine::MultiAimConstraint* aim = aimConstraint.get())
    if (engine::Transform* t = playerTransform.get()) aim->SetSources({{engine::Ref<engine::Transform>(t), 1}});
}

float BaseEnemyController::DistanceToPlayer() const {
  engine::Transform* p = playerTransform.get();
  if (!p) return std::numeric_limits<float>::infinity();
  return engine::Vec3::Distance(transform().position(), p->position());
}

bool BaseEnemyController::IsEnemyDetected() const { return DistanceToPlayer() < detectionRange; }
bool BaseEnemyController::CanAttack() const { return DistanceToPlayer() < kAttackRange; }

bool BaseEnemyController::IsReachedDestination() const {
  engine::NavMeshAgent* a = agent.get();
  if (!a) return true;
  return engine::Vec3::Distance(transform().position(), a->destination()) < kReachedDistance;
}

void BaseEnemyController::ActiveAimConstrain(bool enable) {
  if (engine::MultiAimConstraint* aim = aimConstraint.get()) aim->weight = enable ? 1.0f : 0.0f;
}

void BaseEnemyController::Patroll() {
  // A new goal is chosen only on arrival; otherwise each call would replace the random point
  // before the enemy got there.
  if (!IsReachedDestination()) return;
  if (enemyAnimator) enemyAnimator->PlayWalk();
  if (engine::NavMeshAgent* a = agent.get()) {
    a->speed = defaultSpeed;
    a->SetDestination(AIHelper::GetRandomNavMeshPoint(transform().position(), kPatrolRadius));
  }
}

void BaseEnemyController::Chasing() {
  if (!canHunting) return;
  engine::Transform* p = playerTransform.get();
  if (!p) return;
  if (enemyAnimator) enemyAnimator->PlayChase();
  engine::Vec3 to = p->position() - transform().position();
  float len = to.Magnitude();
  // A length near zero gives no direction instead of a division by zero, and the goal below is
  // then the car's own position.
  engine::Vec3 d = len < 0.00001f ? engine::Vec3{0, 0, 0} : to * (1.0f / len);
  if (engine::NavMeshAgent* a = agent.get()) {
    a->speed = 2 * chasingSpeed;
    // Stops short of the car by offsetChasing on the line between them: with the car 10 units away
    // and an offset of 3, the goal is 7 units ahead.
    a->SetDestination(p->position() - d * offsetChasing);
  }
}

void BaseEnemyController::Attack() {
  if (!canHunting) return;
  engine::Transform* p = playerTransform.get();
  if (!p) return;
  if (enemyAnimator) enemyAnimator->PlayAttack();
  if (engine::NavMeshAgent* a = agent.get()) a->speed = defaultSpeed;
  engine::Vec3 to = p->position() - transform().position();
  // A look rotation needs a direction, so an enemy at the car's very position keeps the rotation
  // it has.
  if (to.Magnitude() > 1e-5f) transform().SetRotation(engine::Quat::LookRotation(to.Normalized()));
}

void BaseEnemyController::Bite(float damage, float impulse) {
  DinoGameManager* m = DinoGameManager::Instance();
  engine::Transform* p = playerTransform.get();
  if (!m || !p) return;
  m->DecreaseHealth(damage);
  engine::Vec3 to = p->position() - transform().position();
  float len = to.Magnitude();
  engine::Vec3 d = len < 0.00001f ? engine::Vec3{0, 0, 0} : to * (1.0f / len);
  // The push points from the enemy towards the car. When both are at the same spot the direction
  // is zero, so the bite costs health but adds no force.
  m->AddForceToPlayer(d * impulse);
}
