// Where sound output plugs in. Sources and the listener keep the playing state themselves and tell
// the backend of the current engine what changed; without a backend the game runs silent with the
// same state. A backend must not call back into sources from these notifications.
#pragma once
#include <memory>

namespace engine {

class AudioClip;
class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The source's clip started from the beginning (Play, or playing on enable).
  virtual void OnPlay(AudioSource& source) = 0;
  // The game stopped the source: its clip and its one-shots (Stop, disable, destroy).
  virtual void OnStop(AudioSource& source) = 0;
  virtual void OnPause(AudioSource& source, bool paused) = 0;
  virtual void OnPlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
  // volume, pitch, mute or loop of a playing source changed; noticed once a frame.
  virtual void OnSourceChanged(AudioSource& source) = 0;
  virtual void OnListenerChanged(float volume, bool paused) = 0;
};

class Audio {
 public:
  // Per engine; null for none.
  static void SetBackend(std::shared_ptr<AudioBackend> backend);
  static AudioBackend* backend();
};

}  // namespace engine
