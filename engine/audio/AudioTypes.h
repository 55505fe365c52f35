// Registers the sound components (AudioSource, AudioListener) under their scene-file names.
#pragma once

namespace engine {
void RegisterAudioComponents();
}
