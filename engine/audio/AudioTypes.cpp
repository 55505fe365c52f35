/*
 * Gives each sound component a fixed text name, so renaming the C++ class leaves that name alone.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace engine {
void RegisterAudioComponents() {
  RegisterComponent<AudioSource>("AudioSource");
  RegisterComponent<AudioListener>("AudioListener");
}
}  // namespace engine
