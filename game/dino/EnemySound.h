// A creature's sounds: five clips played as one-shots on the first audio source among its children,
// only while vehicle sounds are on ("VSound" 0).
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {
class AudioSource;
}

class EnemySound : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClipPtr idleSound, chasingSound, patrolSound, attackSound, walkSound;

  static void Reflect(engine::TypeBuilder<EnemySound>& t);

  void PlayIdleSound() { PlayClip(idleSound); }
  void PlayChasingSound() { PlayClip(chasingSound); }
  void PlayPatrolSound() { PlayClip(patrolSound); }
  void PlayAttackSound() { PlayClip(attackSound); }
  void PlayWalkSound() { PlayClip(walkSound); }

  void Awake() override;

 private:
  void PlayClip(const engine::AudioClipPtr& clip);
};
