#include "game/walkers/AiHuman.h"

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

void AiHuman::Reflect(engine::TypeBuilder<AiHuman>& t) {
  t.Field("nextPos", &AiHuman::nextPos).Field("isDie", &AiHuman::isDie).Field("hitSound", &AiHuman::hitSound);
}

void AiHuman::Start() {
  if (engine::NavMeshAgent* agent = GetComponent<engine::NavMeshAgent>())
    agent->avoidancePriority = engine::Random::Range(kMinPriority, kMaxPriority + 1);
  AiWalker::Start();
}

void AiHuman::Wander() {
  engine::NavMeshAgent* agent = navMeshAgent.get();
  if (agent && !agent->pathPending() && Arrived(*agent)) {
    nextPos = GetRandomPoint(transform().position(), kWanderRadius);
    agent->SetDestination(nextPos);
  }
}

engine::Routine AiHuman::MovingRandom() {
  while (!isDie) {
    Wander();
    co_await engine::Wait::Frame();
  }
}

void AiHuman::OnTriggerEnter(engine::Collider& other) {
  if (isDie || !other.CompareTag("Player")) return;
  isDie = true;
  StopCoroutine(movingRandom);
  HitByPlayer();
}
