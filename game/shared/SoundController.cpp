/*
 * Plays short interface sounds on a single audio source, so a new sound replaces the one before
 * it. Requests take one of two paths: some stop the source first and then ask to play, the others
 * go straight to the play step, which does nothing when muted. Both end in the same mute checks
 * and the same source lookup.
 */
#include "game/shared/SoundController.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"

namespace {
// Clears the shared reference through the run reset, so a new run does not start with the previous
// run's controller.
const bool kResetStatic = (engine::RunStatics::Register([] { SoundController::Static.Reset(); }), true);
}

void SoundController::Reflect(engine::TypeBuilder<SoundController>& t) {
  t.Field("BtnSound", &SoundController::BtnSound)
      .Field("BackSound", &SoundController::BackSound)
      .Field("EngineSound", &SoundController::EngineSound)
      .Field("LevComptSound", &SoundController::LevComptSound)
      .Field("HornSound", &SoundController::HornSound)
      .Field("CheckPointSound", &SoundController::CheckPointSound)
      .Field("audioSources", &SoundController::audioSources)
      .Handler("PlayButtonClickSound", &SoundController::PlayButtonClickSound)
      .Handler("playBackSound", &SoundController::playBackSound)
      .Handler("playOnCheckPointSound", &SoundController::playOnCheckPointSound)
      .Handler("PlayStartEngineSound", &SoundController::PlayStartEngineSound)
      .Handler("PlayLevlComptSound", &SoundController::PlayLevlComptSound)
      .Handler("PlayHornSound", &SoundController::PlayHornSound)
      .Handler("PlayStarsSound", &SoundController::PlayStarsSound);
}

// The latest controller to start takes over the shared reference, unlike a keep-the-first
// singleton.
void SoundController::Start() { Static = this; }

void SoundController::PlayButtonClickSound() { CutAndPlay(BtnSound); }
void SoundController::playBackSound() { CutAndPlay(BackSound); }
void SoundController::playOnCheckPointSound() { CutAndPlay(CheckPointSound); }

void SoundController::PlayStartEngineSound() { swithAudioSources(EngineSound); }
void SoundController::PlayLevlComptSound() { swithAudioSources(LevComptSound); }
void SoundController::PlayHornSound() { swithAudioSources(HornSound); }
// Shares the click clip but takes the other path, so a muted call leaves the source alone.
void SoundController::PlayStarsSound() { swithAudioSources(BtnSound); }

void SoundController::swithAudioSources(const engine::AudioClipPtr& clip) {
  // Any nonzero "VSound" mutes. These checks come before the source lookup, so a muted call logs
  // no error about a missing source.
  if (!clip || engine::AudioListener::pause() || engine::Prefs::GetInt("VSound", 0) != 0) return;
  engine::AudioSource* source = FirstSource();
  if (!source) return;
  if (source->isPlaying()) source->Stop();
  source->PlayOneShot(clip);
}

engine::AudioSource* SoundController::FirstSource() {
  // The list is tested for emptiness before index 0 is read; an unset first entry ends in the same
  // null result and error.
  engine::AudioSource* source = audioSources.empty() ? nullptr : audioSources[0].get();
  if (!source)
    engine::Log::Error("SoundController on '{}': audioSources has no first source to play on", gameObject().name);
  return source;
}

void SoundController::CutAndPlay(const engine::AudioClipPtr& clip) {
  engine::AudioSource* source = FirstSource();
  if (!source) return;
  // Stops before the clip and mute checks run, so even an unset clip silences what was playing.
  source->Stop();
  swithAudioSources(clip);
}
