// A component that plays a clip: once or looping, paused and resumed, plus overlapping one-shots.
// Playback runs on real time (a paused game at time scale 0 still finishes its sounds), stands
// still while the listener is paused, and stops when the source is disabled or its object
// deactivated. A clip played during a frame starts counting on the next one.
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  float pitch = 1;  // playback speed; the clip takes length / pitch seconds
  bool loop = false;
  bool playOnAwake = true;  // plays each time it is enabled
  bool mute = false;        // keeps playing, unheard
  bool ignoreListenerPause = false;

  static void Reflect(TypeBuilder<AudioSource>& t);

  // From the start of the clip; nothing without a clip. A source that is not active and enabled
  // cannot play (one warning).
  void Play();
  // Stops the clip and the one-shots.
  void Stop();
  // Holds the clip and the one-shots where they are.
  void Pause();
  void UnPause();
  // Plays clip once over whatever plays; the source's volume scaled by volumeScale.
  void PlayOneShot(AudioClipPtr shot, float volumeScale = 1);

  // True while the clip or a one-shot plays, also while the listener is paused; false when paused.
  bool isPlaying() const;
  bool isPaused() const { return play_.paused; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(play_.time); }
  void SetTime(float seconds);
  int oneShotCount() const { return static_cast<int>(play_.shots.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // One frame of real time; false when nothing is left to play or resume. Called by the audio state.
  bool Advance(float realDelta, long frame, bool listenerPaused);

 private:
  struct Shot {
    AudioClipPtr clip;
    double left;
    long startFrame;
  };
  struct Settings {
    float volume = 1, pitch = 1;
    bool loop = false, mute = false;
    bool operator==(const Settings&) const = default;
  };
  // Playback state: a copy of the source (Instantiate) starts silent.
  struct Playback {
    bool playing = false, paused = false;
    double time = 0;
    long startFrame = -1;
    std::vector<Shot> shots;
    Settings told;
    Playback() = default;
    Playback(const Playback&) {}
    Playback& operator=(const Playback&) { return *this; }
  };
  bool CanPlay(const char* what) const;
  Settings Current() const { return {volume, pitch, loop, mute}; }
  void StopAll(bool tell);

  Playback play_;
};

}  // namespace engine
