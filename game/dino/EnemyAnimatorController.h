// A creature's animation helper around its animator: cross-fades to the four named states once
// each, and tells when the current animation passes a frame mark (60 frames a pass).
#pragma once
#include "engine/anim/Animator.h"

enum class Animations { Idle = 0, Walk = 1, Chase = 2, Attack = 3 };

class EnemyAnimatorController {
 public:
  static constexpr int frameRate = 60;
  static constexpr float kTransition = 0.2f;

  const int IdleHash = engine::Animator::StringToHash("Idle");
  const int walkHash = engine::Animator::StringToHash("Walk");
  const int chaseHash = engine::Animator::StringToHash("Chase");
  const int attackHash = engine::Animator::StringToHash("Attack");
  engine::Ref<engine::Animator> animator;
  int lastFrame = 0;
  Animations currentAnimation = Animations::Idle;
  engine::AnimatorStateInfo stateInfo;

  explicit EnemyAnimatorController(engine::Animator* a) : animator(a) {}

  void PlayIdle() { Play(Animations::Idle, IdleHash); }
  void PlayWalk() { Play(Animations::Walk, walkHash); }
  void PlayChase() { Play(Animations::Chase, chaseHash); }
  void PlayAttack() { Play(Animations::Attack, attackHash); }
  bool IsAnimationAtFrame(Animations animName, int frame);

 private:
  void Play(Animations a, int hash);
};
