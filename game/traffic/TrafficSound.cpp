#include "game/traffic/TrafficSound.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "game/traffic/AICarScript.h"
#include "game/shared/CityLevel.h"

void TrafficSound::Reflect(engine::TypeBuilder<TrafficSound>& t) {
  t.Field("hornClip", &TrafficSound::hornClip)
      .Field("hornDelay", &TrafficSound::hornDelay)
      .Field("hornEvery", &TrafficSound::hornEvery)
      .Field("maxVolume", &TrafficSound::maxVolume)
      .Field("hearRange", &TrafficSound::hearRange)
      .Field("listener", &TrafficSound::listener);
}

void TrafficSound::Start() {
  source_ = GetComponent<engine::AudioSource>();
  car_ = AICarScript::Of(*this);
}

float TrafficSound::VolumeAt(float distance) const {
  if (hearRange <= 0) return 0;
  return maxVolume * std::clamp(1 - distance / hearRange, 0.0f, 1.0f);
}

void TrafficSound::Update() {
  engine::AudioSource* source = source_.get();
  if (!source) return;
  if (engine::Prefs::GetInt("VSound") == 1) {
    if (source->isPlaying()) source->Stop();
    return;
  }
  // The vehicle sound switch turns off every source it finds and on again only those shown at that
  // moment; a car switched off by distance meanwhile takes its own back.
  if (!source->enabled()) source->SetEnabled(true);
  float distance = hearRange;
  const engine::Transform* ear = listener.get();
  if (!ear) {
    if (const ICityLevel* level = CityLevels::Running()) ear = level->PlayerCar();
  }
  if (ear) distance = engine::Vec3::Distance(ear->position(), transform().position());
  source->volume = VolumeAt(distance);
  const AICarScript* car = car_.get();
  if (car && car->rigid) source->pitch = 0.8f + std::min(car->rigid->velocity().Magnitude() / 20, 0.8f);
  if (!source->isPlaying() && source->volume > 0) source->Play();

  const float dt = engine::Time::deltaTime();
  sinceHorn_ += dt;
  blocked_ = car && car->isBreakFront ? blocked_ + dt : 0;
  if (hornClip && blocked_ >= hornDelay && sinceHorn_ >= hornEvery && source->volume > 0) {
    source->PlayOneShot(hornClip);
    sinceHorn_ = 0;
  }
}
