#include "game/hud/CarDoorAnimation.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "game/shared/CityLevel.h"

void CarDoorAnimation::Reflect(engine::TypeBuilder<CarDoorAnimation>& t) {
  t.Field("playerCar", &CarDoorAnimation::playerCar)
      .Field("caranimtor", &CarDoorAnimation::caranimtor)
      .Field("isDoorOpened", &CarDoorAnimation::isDoorOpened)
      .Field("doorSound", &CarDoorAnimation::doorSound)
      .Handler("DoorOpenAnim", &CarDoorAnimation::DoorOpenAnim)
      .Handler("OpenDoorSR", &CarDoorAnimation::OpenDoorSR)
      .Handler("CloseDoorSR", &CarDoorAnimation::CloseDoorSR);
}

void CarDoorAnimation::Start() {
  // Stopped until its button: the sound setting plays every source when the car is created.
  if (doorSound) doorSound->Stop();
  const ICityLevel* level = CityLevels::Running();
  if (!level) return;
  if (level->Cars().empty()) {
    engine::Log::Error("CarDoorAnimation: the level has no cars; the door button does nothing");
    return;
  }
  // The car the level drives: a stored id out of range is clamped there too.
  const int last = static_cast<int>(level->Cars().size()) - 1;
  const int carId = std::clamp(engine::Prefs::GetInt("CarID"), 0, last);
  engine::GameObject* car = level->Cars()[static_cast<size_t>(carId)].get();
  if (!car) return;
  playerCar = &car->transform();
  caranimtor = car->GetComponentInChildren<engine::Animator>(true);
}

void CarDoorAnimation::SetDoor(bool open) {
  isDoorOpened = open;
  if (engine::Animator* a = caranimtor.get()) {
    a->SetBool("opendoor", open);
    a->SetBool("closedoor", !open);
  }
  if (engine::AudioSource* s = doorSound.get()) s->Play();
}

void CarDoorAnimation::DoorOpenAnim() { SetDoor(!isDoorOpened); }
void CarDoorAnimation::OpenDoorSR() { SetDoor(true); }
void CarDoorAnimation::CloseDoorSR() { SetDoor(false); }
