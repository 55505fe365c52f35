/*
 * Keeps the playing state of a source by counting time itself, so clips and one-shots end on
 * schedule with or without a backend. Play, UnPause and PlayOneShot register the source with the
 * audio state through Track, and Advance then moves it on by a frame's time. State is changed
 * before the backend is told, so a backend that looks at the source sees the new state.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;

// A negative pitch runs the clock forward at its magnitude, 0 holds it still, and a pitch that is
// not finite counts as 1.
double Speed(float pitch) { return std::isfinite(pitch) ? std::fabs(pitch) : 1.0; }
}  // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Handler("Play", &AudioSource::Play)
      .Handler("Stop", &AudioSource::Stop)
      .Handler("Pause", &AudioSource::Pause)
      .Handler("UnPause", &AudioSource::UnPause);
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("{}: can not play a disabled audio source on '{}'", what, gameObject().name);
  return false;
}

void AudioSource::Play() {
  if (!clip || !CanPlay("AudioSource.Play")) return;
  // Lifts the pause through UnPause so that the backend hears of it before OnPlay; one-shots held
  // by the pause go on too.
  if (play_.paused) UnPause();
  play_.playing = true;
  play_.paused = false;
  play_.time = 0;
  play_.startFrame = Time::frameCount();
  // Remembers the settings the backend starts with, so Advance reports later changes and not
  // these.
  play_.told = Current();
  AudioState& s = AudioStateOf();
  s.Track(*this);
  if (s.backend) s.backend->OnPlay(*this);
}

void AudioSource::StopAll(bool tell) {
  // A source with nothing playing, paused or left over sends no OnStop, so disabling and then
  // destroying it gives one notice at most.
  bool had = play_.playing || play_.paused || !play_.shots.empty();
  play_.playing = play_.paused = false;
  play_.time = 0;
  play_.shots.clear();
  if (!had || !tell) return;
  if (AudioBackend* b = Audio::backend()) b->OnStop(*this);
}

void AudioSource::Stop() { StopAll(true); }

void AudioSource::Pause() {
  if (!isPlaying()) return;
  play_.paused = true;
  if (AudioBackend* b = Audio::backend()) b->OnPause(*this, true);
}

void AudioSource::UnPause() {
  if (!play_.paused || !CanPlay("AudioSource.UnPause")) return;
  play_.paused = false;
  AudioState& s = AudioStateOf();
  s.Track(*this);
  if (s.backend) s.backend->OnPause(*this, false);
}

void AudioSource::PlayOneShot(AudioClipPtr shot, float volumeScale) {
  if (!shot) {
    Log::Error("PlayOneShot on '{}' was called with no clip", gameObject().name);
    return;
  }
  if (!CanPlay("AudioSource.PlayOneShot")) return;
  // Each shot counts down its own seconds, so several can overlap, the same clip included.
  play_.shots.push_back({shot, shot->length(), Time::frameCount()});
  AudioState& s = AudioStateOf();
  s.Track(*this);
  if (s.backend) s.backend->OnPlayOneShot(*this, *shot, std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f);
}

bool AudioSource::isPlaying() const { return !play_.paused && (play_.playing || !play_.shots.empty()); }

void AudioSource::SetTime(float seconds) {
  float length = clip ? clip->length() : 0;
  play_.time = std::isfinite(seconds) ? Clamp(seconds, 0.0f, length) : 0.0;
}

// A source switched off and on again (a music toggle) starts over, as on its first enable.
void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { StopAll(true); }

void AudioSource::OnDestroy() { StopAll(true); }

// Returns whether the source still has something to play; a held source answers true without
// moving its clock.
bool AudioSource::Advance(float realDelta, long frame, bool listenerPaused) {
  if (play_.paused || (listenerPaused && !ignoreListenerPause)) return true;
  double dt = std::max(0.0f, realDelta) * Speed(pitch);
  // The frame that started the clip is not counted, since its delta covers time before the Play.
  if (play_.playing && frame > play_.startFrame) {
    play_.time += dt;
    double length = clip ? clip->length() : 0;
    if (play_.time >= length - kEpsilon) {
      if (loop && length > 0) {
        // Keeps the overshoot so the loop stays in step: 2.1 in a 2-second clip goes on at 0.1. A
        // looping clip of zero length takes neither branch and stays playing.
        play_.time = std::fmod(play_.time, length);
      } else if (!loop) {
        // A clip that runs out ends without an OnStop, which is kept for stops made by the game.
        play_.playing = false;
        play_.time = 0;
      }
    }
  }
  // One-shots run at the source's current pitch: at pitch 2 a 1-second shot is over in half a
  // second.
  for (Shot& s : play_.shots)
    if (frame > s.startFrame) s.left -= dt;
  std::erase_if(play_.shots, [](const Shot& s) { return s.left <= kEpsilon; });
  // Compares once per call, so several changes within a frame reach the backend as one notice.
  if (play_.playing && play_.told != Current()) {
    play_.told = Current();
    if (AudioBackend* b = Audio::backend()) b->OnSourceChanged(*this);
  }
  return play_.playing || !play_.shots.empty();
}

}  // namespace engine
