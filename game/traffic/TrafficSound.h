// The sound of a traffic car: its engine loop, louder the nearer the player's car is and higher with its
// speed, and a horn when something has blocked the lane ahead for a while. Silent while "VSound" is 1.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AICarScript;
namespace engine {
class AudioSource;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace engine

class TrafficSound : public engine::Component {
 public:
  engine::AudioClipPtr hornClip;
  float hornDelay = 3;    // seconds blocked before the horn sounds; then at most once per hornEvery
  float hornEvery = 6;
  float maxVolume = 0.5f;
  float hearRange = 100;  // no engine heard from farther than this from the player's car
  engine::Ref<engine::Transform> listener;  // heard from here; the player's car when unset

  static void Reflect(engine::TypeBuilder<TrafficSound>& t);
  void Start() override;
  void Update() override;

  // The engine's volume at `distance` from the player's car.
  float VolumeAt(float distance) const;

 private:
  engine::Ref<engine::AudioSource> source_;
  engine::Ref<AICarScript> car_;
  float blocked_ = 0;
  float sinceHorn_ = 1e9f;
};
