// The sound state of one engine, shared by the audio files: listener settings, the backend, the
// clip cache and the sources that have something playing. Not for game code.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;

struct AudioState {
  float listenerVolume = 1;
  bool listenerPause = false;
  std::shared_ptr<AudioBackend> backend;
  std::map<std::string, AudioClipPtr, std::less<>> clips;
  std::optional<std::map<std::string, float, std::less<>>> lengths;  // clips.json, read on first load
  std::vector<Ref<AudioSource>> live;

  AudioState();
  // Advances the live sources by this frame's real time; drops those with nothing left to play.
  void Update();
  void Track(AudioSource& source);
};

AudioState& AudioStateOf();

}  // namespace engine
