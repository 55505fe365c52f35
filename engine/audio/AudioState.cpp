/*
 * Moves the playing sources forward once a frame, from a hook that runs after routines and delayed
 * calls. A source stays on the live list from Track until its Advance reports that nothing is left
 * to play or resume. A backend set here hears the listener's volume and pause at once, so it
 * starts from the current settings.
 */
#include "engine/audio/AudioState.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

AudioState::AudioState() { Engine::Current().AddHook(Hook::AfterRoutines, [this] { Update(); }); }

AudioState& AudioStateOf() { return Engine::Current().Module<AudioState>(); }

void AudioState::Track(AudioSource& source) {
  for (const auto& r : live)
    if (r.get() == &source) return;
  live.emplace_back(&source);
}

void AudioState::Update() {
  float dt = Time::unscaledDeltaTime();
  long frame = Time::frameCount();
  // By index: a backend notification may start another source meanwhile.
  for (size_t i = 0; i < live.size(); ++i) {
    Ref<AudioSource> r = live[i];
    // Only the slot is emptied here. Erasing it now would shift entries the index has yet to
    // reach, so the sweep waits until the walk is over.
    if (AudioSource* s = r.get(); s && !s->Advance(dt, frame, listenerPause)) live[i].Reset();
  }
  std::erase_if(live, [](const Ref<AudioSource>& r) { return !r; });
}

void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
  AudioState& s = AudioStateOf();
  s.backend = std::move(backend);
  if (s.backend) s.backend->OnListenerChanged(s.listenerVolume, s.listenerPause);
}

AudioBackend* Audio::backend() { return AudioStateOf().backend.get(); }

}  // namespace engine
