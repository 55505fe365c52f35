// The engine's note by speed: a few looping sources, each loudest at its own speed, cross-faded
// between neighbours as the car speeds up. The sources belong to the car (so sound settings that
// switch every source of a scene reach them); this only sets their volumes.
#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class CarController;

class EngineSound : public Component {
 public:
  std::vector<Ref<AudioSource>> loops;  // by rising speed
  std::vector<float> speeds;            // km/h at which each loop is loudest
  float volume = 0.6f;

  static void Reflect(TypeBuilder<EngineSound>& t) {
    t.Field("loops", &EngineSound::loops).Field("speeds", &EngineSound::speeds).Field("volume", &EngineSound::volume);
  }

  // Share of loop i at a speed: 1 at its own speed, falling linearly to 0 at its neighbours';
  // below the first speed the first loop, above the last the last loop.
  static float Share(const std::vector<float>& speeds, size_t i, float kmh);

  void Start() override;
  void Update() override;

 private:
  void Apply(float kmh);
  Ref<CarController> car_;
};

}  // namespace engine
