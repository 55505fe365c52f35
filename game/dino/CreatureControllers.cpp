/*
 * Adds species behaviour on top of the base moves: each override runs the base move first, then
 * times sounds and bites by animation frame. All of it needs enemyAnimator; without one only the
 * base move happens.
 */
#include "game/dino/CreatureControllers.h"

#include <limits>

#include "game/dino/EnemySound.h"

namespace {
void Footstep(BaseEnemyController& c, Animations anim) {
  if (!c.enemyAnimator) return;
  if (c.enemyAnimator->IsAnimationAtFrame(anim, 29) || c.enemyAnimator->IsAnimationAtFrame(anim, 58))
    if (EnemySound* s = c.sound.get()) s->PlayWalkSound();
}
}  // namespace

void GrazerEnemyController::Patroll() {
  BaseEnemyController::Patroll();
  Footstep(*this, Animations::Walk);
}

void BiterEnemyController::Patroll() {
  BaseEnemyController::Patroll();
  Footstep(*this, Animations::Walk);
}

void BiterEnemyController::Chasing() {
  BaseEnemyController::Chasing();
  Footstep(*this, Animations::Chase);
}

void BiterEnemyController::Attack() {
  BaseEnemyController::Attack();
  if (!enemyAnimator) return;
  if (enemyAnimator->IsAnimationAtFrame(Animations::Attack, 32) || enemyAnimator->IsAnimationAtFrame(Animations::Attack, 59))
    if (EnemySound* s = sound.get()) s->PlayWalkSound();
  if (!enemyAnimator->IsAnimationAtFrame(Animations::Attack, kBiteFrame)) return;
  if (EnemySound* s = sound.get())
    for (int i = 0; i < AttackSounds(); ++i) s->PlayAttackSound();
  // Reach is tested at the bite frame, after the sound, so a car that has pulled away is missed
  // though the attack is heard.
  if (DistanceToPlayer() < BiteReach()) Bite(damage, Impulse());
}

// Any finite distance is below infinity, so distance does not stop this bite.
float BaryonyxEnemyController::BiteReach() const { return std::numeric_limits<float>::infinity(); }
