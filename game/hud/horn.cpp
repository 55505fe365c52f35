#include "game/hud/horn.h"

#include "engine/audio/AudioSource.h"

void horn::Reflect(engine::TypeBuilder<horn>& t) {
  t.Field("audio", &horn::audio).Handler("HornBlow", &horn::HornBlow);
}

void horn::Start() {
  audio = GetComponent<engine::AudioSource>();
  // The sound setting plays every source when the car is created; the horn waits for its button.
  if (audio) audio->Pause();
}

void horn::HornBlow() {
  if (audio) audio->Play();
}
