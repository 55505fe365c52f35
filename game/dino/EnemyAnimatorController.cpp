/*
 * Remembers the current animation, so repeated Play calls don't restart a fade, and the last
 * reported frame, so one mark isn't reported twice running.
 */
#include "game/dino/EnemyAnimatorController.h"

#include <cmath>

void EnemyAnimatorController::Play(Animations a, int hash) {
  if (currentAnimation == a) return;
  currentAnimation = a;
  if (engine::Animator* an = animator.get()) an->CrossFade(hash, kTransition);
}

bool EnemyAnimatorController::IsAnimationAtFrame(Animations animName, int frame) {
  engine::Animator* an = animator.get();
  if (!an) return false;
  stateInfo = an->GetCurrentAnimatorStateInfo(0);
  float t = stateInfo.normalizedTime;
  // Only the fraction within the pass counts: 2.25 gives 0.25 * 60 = frame 15.
  int f = static_cast<int>(std::floor((t - std::floor(t)) * frameRate));
  if (f == frame && animName == currentAnimation && frame != lastFrame) {
    lastFrame = frame;
    return true;
  }
  return false;
}
