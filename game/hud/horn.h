// The HUD's horn button: plays the horn clip of its own audio source (silent while the game's
// sounds are off, which disables the source).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class AudioSource;
}

class horn : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audio;

  static void Reflect(engine::TypeBuilder<horn>& t);
  void Start() override;
  void HornBlow();
};
