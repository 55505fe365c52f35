// A particle effect as a recorded play: nothing is drawn; plays are counted with where they happened,
// so tests and scripts can check that an effect went off.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class ParticleEffect : public Component {
 public:
  float duration = 1;  // seconds of game time a play lasts
  bool loop = false;
  bool playOnAwake = false;

  static void Reflect(TypeBuilder<ParticleEffect>& t) {
    t.Field("duration", &ParticleEffect::duration)
        .Field("loop", &ParticleEffect::loop)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Handler("Play", &ParticleEffect::Play)
        .Handler("Stop", &ParticleEffect::Stop);
  }

  void Play();
  void Stop();
  bool isPlaying() const;
  int playCount() const { return playCount_; }
  // The object's world position at the last play.
  Vec3 lastPlayPosition() const { return lastPlayPosition_; }

  void Awake() override;

 private:
  int playCount_ = 0;
  float playedAt_ = 0;
  bool playing_ = false;
  Vec3 lastPlayPosition_;
};

}  // namespace engine
