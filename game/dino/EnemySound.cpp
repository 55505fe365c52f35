/*
 * Awake looks up the audio source once; every play method then goes through PlayClip, which
 * silently drops a clip it can't play.
 */
#include "game/dino/EnemySound.h"

#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"

void EnemySound::Reflect(engine::TypeBuilder<EnemySound>& t) {
  t.Field("idleSound", &EnemySound::idleSound)
      .Field("chasingSound", &EnemySound::chasingSound)
      .Field("patrolSound", &EnemySound::patrolSound)
      .Field("attackSound", &EnemySound::attackSound)
      .Field("walkSound", &EnemySound::walkSound);
}

void EnemySound::Awake() {
  audioSource = engine::Ref<engine::AudioSource>(GetComponentInChildren<engine::AudioSource>(true));
}

void EnemySound::PlayClip(const engine::AudioClipPtr& clip) {
  engine::AudioSource* s = audioSource.get();
  // Reads VSound for each clip, so a changed setting applies from the next sound.
  if (!clip || !s || !s->enabled() || engine::Prefs::GetInt("VSound") != 0) return;
  s->PlayOneShot(clip);
}
