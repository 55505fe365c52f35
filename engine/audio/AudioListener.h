// The ears of the scene, and the global sound settings of the engine: the master volume and the
// pause that holds every source (menus pause the game's sounds this way).
#pragma once
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  // 0..1, 1 at start.
  static float volume();
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace engine
