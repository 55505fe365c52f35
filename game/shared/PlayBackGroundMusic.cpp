/*
 * Keeps one music object for the run and applies the stored music switch to its audio source.
 * Awake settles which copy survives; after that the scene handlers work on that object's two
 * sources, and each source is tested before use.
 */
#include "game/shared/PlayBackGroundMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"

const bool PlayBackGroundMusic::resetRegistered_ =
    (engine::RunStatics::Register([] { _playBackGroundMusic.Reset(); }), true);

void PlayBackGroundMusic::Reflect(engine::TypeBuilder<PlayBackGroundMusic>& t) {
  t.Field("_buttonTapSource", &PlayBackGroundMusic::_buttonTapSource)
      .Handler("SetBackGroundMusic", &PlayBackGroundMusic::SetBackGroundMusic)
      .Handler("buttonTapSound", &PlayBackGroundMusic::buttonTapSound)
      .Handler("playMusic", &PlayBackGroundMusic::playMusic);
}

void PlayBackGroundMusic::Awake() {
  _audioSource = GetComponent<engine::AudioSource>();
  if (_playBackGroundMusic && _playBackGroundMusic.get() != this) {
    // A later copy returns straight after destroying itself, so it never replaces the static
    // reference or reaches the switch below.
    engine::DestroyImmediate(&gameObject());
    return;
  }
  engine::DontDestroyOnLoad(&gameObject());
  _playBackGroundMusic = this;
  // The switch holds from the first scene on, before any menu applies it.
  if (_audioSource && engine::Prefs::GetInt("GMusic") == 1) _audioSource->SetEnabled(false);
}

void PlayBackGroundMusic::SetBackGroundMusic(bool enable) {
  // The stored value is inverted: enabling writes 0, disabling writes 1, matching the test for 1
  // in Awake.
  engine::Prefs::SetInt("GMusic", enable ? 0 : 1);
  if (_audioSource) _audioSource->SetEnabled(enable);
}

void PlayBackGroundMusic::buttonTapSound() {
  // A tap that arrives while the sound is still playing is dropped, not restarted.
  if (_buttonTapSource && !_buttonTapSource->isPlaying()) _buttonTapSource->Play();
}
