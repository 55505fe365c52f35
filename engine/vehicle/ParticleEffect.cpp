/*
 * Records plays instead of drawing them; a non-looping play ends by comparing game time with its
 * start, so playing_ stays set until Stop.
 */
#include "engine/vehicle/ParticleEffect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleEffect::Play() {
  ++playCount_;
  playing_ = true;
  playedAt_ = Time::time();
  lastPlayPosition_ = transform().position();
}

void ParticleEffect::Stop() { playing_ = false; }

bool ParticleEffect::isPlaying() const { return playing_ && (loop || Time::time() - playedAt_ < duration); }

void ParticleEffect::Awake() {
  if (playOnAwake) Play();
}

}  // namespace engine
