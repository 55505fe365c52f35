// The background-music source: the first one of the run survives every scene switch, copies in
// later scenes remove themselves before they play. "GMusic" is its on/off switch (0 on).
#pragma once
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
template <typename T>
class TypeBuilder;
}  // namespace engine

class PlayBackGroundMusic : public engine::Component {
 public:
  // Created before the object's audio source can start playing on its own.
  static constexpr int kExecutionOrder = -1000;

  static PlayBackGroundMusic* playBackGroundMusic() { return _playBackGroundMusic.get(); }

  engine::Ref<engine::AudioSource> _audioSource;
  engine::Ref<engine::AudioSource> _buttonTapSource;

  static void Reflect(engine::TypeBuilder<PlayBackGroundMusic>& t);

  void Awake() override;

  void SetBackGroundMusic(bool enable);
  void buttonTapSound();
  // Kept for scene bindings; the music's scene decides what plays.
  void playMusic() {}

 private:
  // The first instance of the run; never cleared while the run lasts.
  inline static engine::Ref<PlayBackGroundMusic> _playBackGroundMusic;
  static const bool resetRegistered_;
};
