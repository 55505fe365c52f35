/*
 * Builds the three states and supplies their behaviour; each acts through BaseEnemyController and
 * names its successor in GetNextState. Patrol and attack are linked only through chase, so a
 * creature leaving an attack passes through Chasing even if the player is already out of sight.
 */
#include "game/dino/EnemyStateMachine.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/dino/BaseEnemyController.h"
#include "game/dino/EnemySound.h"

void EnemyStateMachine::Awake() { InitializeStates(); }

void EnemyStateMachine::InitializeStates() {
  // Makes a repeated call harmless: states and their growl timers are not rebuilt.
  if (!States.empty()) return;
  BaseEnemyController* c = GetComponent<BaseEnemyController>();
  controller = engine::Ref<BaseEnemyController>(c);
  AddState(std::make_unique<EnemyPatrolState>(c, EEnemyState::Patroll));
  AddState(std::make_unique<EnemyChaseState>(c, EEnemyState::Chasing));
  AddState(std::make_unique<EnemyAttackState>(c, EEnemyState::Attack));
  currentState = States[EEnemyState::Patroll].get();
}

// Patrol and chase each own a timer, and entering a state does not reset it: after 3 s of patrol
// and a chase, patrol goes on from 3 s.
void GrowlTimer::Tick(BaseEnemyController& c) {
  timeElapsed += engine::Time::deltaTime();
  if (timeElapsed < timePlaySound) return;
  if (EnemySound* s = c.sound.get()) s->PlayPatrolSound();
  timePlaySound = engine::Random::Range(6, 10);
  timeElapsed = 0;
}

void EnemyPatrolState::EnterState() {
  if (BaseEnemyController* c = controller.get()) c->Patroll();
}
void EnemyPatrolState::UpdateState() {
  if (BaseEnemyController* c = controller.get()) {
    c->Patroll();
    growl.Tick(*c);
  }
}
EEnemyState EnemyPatrolState::GetNextState() {
  BaseEnemyController* c = controller.get();
  return c && c->IsEnemyDetected() ? EEnemyState::Chasing : EEnemyState::Patroll;
}

void EnemyChaseState::EnterState() {
  if (BaseEnemyController* c = controller.get()) {
    c->ActiveAimConstrain(true);
    c->Chasing();
  }
}
void EnemyChaseState::ExitState() {
  if (BaseEnemyController* c = controller.get()) c->ActiveAimConstrain(false);
}
void EnemyChaseState::UpdateState() {
  if (BaseEnemyController* c = controller.get()) {
    c->Chasing();
    growl.Tick(*c);
  }
}
EEnemyState EnemyChaseState::GetNextState() {
  BaseEnemyController* c = controller.get();
  // Detection is tested before attack range, so a lost player always means patrol.
  if (!c || !c->IsEnemyDetected()) return EEnemyState::Patroll;
  if (c->CanAttack()) return EEnemyState::Attack;
  return EEnemyState::Chasing;
}

void EnemyAttackState::EnterState() {
  if (BaseEnemyController* c = controller.get()) {
    // Needed although chase also switches aiming on, because chase's ExitState switches it off.
    c->ActiveAimConstrain(true);
    c->Attack();
  }
}
void EnemyAttackState::ExitState() {
  if (BaseEnemyController* c = controller.get()) c->ActiveAimConstrain(false);
}
void EnemyAttackState::UpdateState() {
  if (BaseEnemyController* c = controller.get()) c->Attack();
}
EEnemyState EnemyAttackState::GetNextState() {
  BaseEnemyController* c = controller.get();
  return c && c->CanAttack() ? EEnemyState::Attack : EEnemyState::Chasing;
}
