/*
 * Each frame sets every loop's volume from the speed of the car found on this object or a parent,
 * or from 0 km/h without a car.
 */
#include "engine/vehicle/EngineSound.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/vehicle/CarController.h"

namespace engine {

// With speeds 0, 40 and 100 at 55 km/h, loop 1 gets 45 / 60 = 0.75 and loop 2 gets 15 / 60 = 0.25.
// Equal neighbouring speeds yield 0 instead of dividing by zero.
float EngineSound::Share(const std::vector<float>& speeds, size_t i, float kmh) {
  if (i >= speeds.size() || !std::isfinite(kmh)) return 0;
  float at = speeds[i];
  if (kmh <= at) {
    if (i == 0) return 1;
    float below = speeds[i - 1];
    return at > below && kmh > below ? (kmh - below) / (at - below) : 0;
  }
  if (i + 1 == speeds.size()) return 1;
  float above = speeds[i + 1];
  return above > at && kmh < above ? (above - kmh) / (above - at) : 0;
}

void EngineSound::Start() {
  car_ = Ref<CarController>(gameObject().GetComponentInParent<CarController>());
  if (speeds.size() != loops.size())
    Log::Error("EngineSound on '{}': {} loops but {} speeds", gameObject().name, loops.size(), speeds.size());
  Apply(0);
}

void EngineSound::Update() { Apply(car_ ? std::fabs(car_->speed) : 0.0f); }

void EngineSound::Apply(float kmh) {
  for (size_t i = 0; i < loops.size(); ++i)
    if (AudioSource* s = loops[i].get()) s->volume = volume * Share(speeds, i, kmh);
}

}  // namespace engine
