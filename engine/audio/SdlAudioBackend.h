// Sound output through SDL2_mixer: each source's clip on a mixer channel (looping when the source
// loops), its one-shots on channels of their own, at the source's volume (0 when muted) times the
// listener's; the listener's pause holds every channel but those of sources that ignore it. Sound
// files (WAV, OGG, MP3, FLAC) load once; a clip without a file sounds nothing. Pitch is not applied.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  static constexpr int kChannels = 32;

  // Null, with one warning, when there is no sound device: the game then runs silent.
  static std::shared_ptr<SdlAudioBackend> Open();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void OnPlay(AudioSource& source) override;
  void OnStop(AudioSource& source) override;
  void OnPause(AudioSource& source, bool paused) override;
  void OnPlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;
  void OnSourceChanged(AudioSource& source) override;
  void OnListenerChanged(float volume, bool paused) override;

  // What the mixer is doing for a source: channels sounding (playing, not held), and the mixer
  // volume (0..128) of its clip's channel, -1 when its clip is not on one.
  int soundingChannels(const AudioSource& source) const;
  int clipVolume(const AudioSource& source) const;
  // Channels playing or held, whoever they play for.
  int busyChannels() const;

 private:
  SdlAudioBackend() = default;
  struct Channel {
    Ref<AudioSource> owner;
    bool clip = false;  // the source's clip rather than a one-shot
    float scale = 1;
  };
  Mix_Chunk* Chunk(const AudioClip& clip);
  void Start(AudioSource& source, const AudioClip& clip, bool loop, float scale, bool isClip);
  void Apply(int channel);
  bool Owns(int channel, const AudioSource& source) const;

  std::vector<Channel> channels_;
  std::map<std::string, Mix_Chunk*> chunks_;  // by file; null when it could not be read
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
};

}  // namespace engine
