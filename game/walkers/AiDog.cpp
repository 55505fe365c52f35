#include "game/walkers/AiDog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

void AiDog::Reflect(engine::TypeBuilder<AiDog>& t) {
  t.Field("target", &AiDog::target)
      .Field("nextPos", &AiDog::nextPos)
      .Field("isDie", &AiDog::isDie)
      .Field("hitSound", &AiDog::hitSound);
}

engine::Routine AiDog::MovingRandom() {
  for (;;) {
    co_await engine::Wait::Seconds(static_cast<float>(engine::Random::Range(kMinPause, kMaxPause + 1)));
    if (isDie) break;
    ChasePass();
  }
}

void AiDog::ChasePass() {
  engine::NavMeshAgent* agent = navMeshAgent.get();
  if (!agent) return;
  agent->speed = static_cast<float>(engine::Random::Range(kMinSpeed, kMaxSpeed + 1));
  engine::Transform* chased = target.get();
  if (chased) agent->SetDestination(chased->position());
  const bool targetOn = chased && chased->gameObject().activeInHierarchy();
  if (!targetOn && !agent->pathPending() && Arrived(*agent)) {
    nextPos = GetRandomPoint(transform().position(), kWanderRadius, kWanderMask);
    agent->SetDestination(nextPos);
  }
}

void AiDog::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  HitByPlayer();
}
