#include "game/walkers/AiWalker.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/shared/CityLevel.h"

using engine::Vec3;

Vec3 AiWalker::GetRandomPoint(Vec3 startPos, float radius, int areaMask) {
  const Vec3 candidate = startPos + engine::Random::insideUnitSphere() * radius;
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(candidate, hit, radius, areaMask)) return hit.position;
  return {0, 0, 0};
}

// The agent reports an endless remaining distance while it has no path; a walker that has none
// (just placed, or its last destination was off the mesh) is as done as one that arrived. A braking
// agent closes in on its stopping distance without quite reaching it, hence the small allowance.
bool AiWalker::Arrived(const engine::NavMeshAgent& agent) {
  return !agent.hasPath() || agent.remainingDistance() <= agent.stoppingDistance + kArrivalAllowance;
}

void AiWalker::StartMoving() { movingRandom = StartCoroutine(MovingRandom()); }

void AiWalker::Start() {
  navMeshAgent = GetComponent<engine::NavMeshAgent>();
  animator = GetComponent<engine::Animator>();
  nextPos = transform().position();
  speedToHash = engine::Animator::StringToHash("Blend");
  started_ = true;
  StartMoving();
}

// Switching the object off ends its routine; when the distance culling switches it on again the walk
// goes on, or the walker would stand still for the rest of the level.
void AiWalker::OnEnable() {
  if (!started_ || isDie) return;
  StopCoroutine(movingRandom);  // still running when only the component was switched off
  StartMoving();
}

void AiWalker::Update() {
  engine::Animator* anim = animator.get();
  const engine::NavMeshAgent* agent = navMeshAgent.get();
  if (!anim || !agent) return;
  const float blend = std::min(agent->speed, kMaxBlend);
  if (blend == blend_) return;
  blend_ = blend;
  anim->SetFloat("Blend", blend);
}

void AiWalker::HitByPlayer() {
  if (engine::AudioSource* voice = hitSound.get()) voice->Play();
  if (ICityLevel* level = CityLevels::Running()) {
    level->DecreaseHealth(1);
    level->RemoveWalker(gameObject());
  }
  gameObject().SetActive(false);
}
