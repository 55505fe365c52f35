/*
 * Reads and changes the master volume and pause, which live in the shared audio state rather than
 * in a listener component. The setters store the new value first and then tell the backend, if
 * there is one, passing both settings together.
 */
#include "engine/audio/AudioListener.h"

#include <cmath>

#include "engine/audio/AudioState.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

float AudioListener::volume() { return AudioStateOf().listenerVolume; }

void AudioListener::SetVolume(float v) {
  if (!std::isfinite(v)) {
    Log::Error("AudioListener.volume must be a number from 0 to 1, got {}", v);
    return;
  }
  AudioState& s = AudioStateOf();
  // Clamped before the comparison, so setting 1.5 while the volume is 1 changes nothing and sends
  // no notice.
  float clamped = Clamp01(v);
  if (clamped == s.listenerVolume) return;
  s.listenerVolume = clamped;
  if (s.backend) s.backend->OnListenerChanged(s.listenerVolume, s.listenerPause);
}

bool AudioListener::pause() { return AudioStateOf().listenerPause; }

void AudioListener::SetPause(bool paused) {
  AudioState& s = AudioStateOf();
  if (paused == s.listenerPause) return;
  s.listenerPause = paused;
  if (s.backend) s.backend->OnListenerChanged(s.listenerVolume, s.listenerPause);
}

}  // namespace engine
