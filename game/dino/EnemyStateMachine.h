// A creature's state machine: patrol, chase and attack by the distance to the player's car.
#pragma once
#include "engine/core/Reflect.h"
#include "game/dino/BaseEnemyController.h"
#include "game/dino/StateMachine.h"

enum class EEnemyState { Patroll = 0, Chasing = 1, Attack = 2 };



class EnemyStateMachine : public StateMachine<EEnemyState> {
 public:
  engine::Ref<BaseEnemyController> controller;

  static void Reflect(engine::TypeBuilder<EnemyStateMachine>&) {}

  void InitializeStates();
  void Awake() override;
  // The current state's key (tests and the runner read it).
  EEnemyState currentKey() const { return currentState ? currentState->stateKey : EEnemyState::Patroll; }
};

class EnemyState : public BaseState<EEnemyState> {
 public:
  EnemyState(BaseEnemyController* c, EEnemyState key) : BaseState<EEnemyState>(key), controller(c) {}
  engine::Ref<BaseEnemyController> controller;
};

// Growls with the patrol clip every few seconds (first after 5 s, then 6..9 s apart).
struct GrowlTimer {
  int timePlaySound = 5;
  float timeElapsed = 0;
  void Tick(BaseEnemyController& c);
};

class EnemyPatrolState : public EnemyState {
 public:
  using EnemyState::EnemyState;
  GrowlTimer growl;
  void EnterState() override;
  void ExitState() override {}
  void UpdateState() override;
  EEnemyState GetNextState() override;
};

class EnemyChaseState : public EnemyState {
 public:
  using EnemyState::EnemyState;
  GrowlTimer growl;
  void EnterState() override;
  void ExitState() override;
  void UpdateState() override;
  EEnemyState GetNextState() override;
};

class EnemyAttackState : public EnemyState {
 public:
  using EnemyState::EnemyState;
  void EnterState() override;
  void ExitState() override;
  void UpdateState() override;
  EEnemyState GetNextState() override;
};
