// The off-road one-shot sounds: the toll barrier, the door, a passenger taking a seat and the
// complete box's stars and coins play once through their object's audio source, and stay silent
// with vehicle sounds off ("VSound" 1), whether or not the setting has switched the source off yet.
#include "OffroadFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiTweener.h"
#include "game/offroad/Passengers.h"
#include "game/offroad/RoadTriggers.h"

namespace offroad_test {
namespace {

struct SoundCase {
  const char* name;
  int vsound;
  bool sourceOff;  // the vehicle applied "VSound" 1: every source switched off
  bool heard;
};

class OffroadSounds : public OffroadScene, public ::testing::WithParamInterface<SoundCase> {
 protected:
  engine::AudioSource* Source(GameObject* o) {
    auto* s = o->AddComponent<engine::AudioSource>();
    if (GetParam().sourceOff) s->SetEnabled(false);
    return s;
  }
  static engine::AudioClipPtr Clip(const char* name) { return engine::AudioClip::Create(name, 0.5f); }
};

TEST_P(OffroadSounds, PlayOnceThroughTheirSourceWhileVehicleSoundsAreOn) {
  const SoundCase& c = GetParam();
  CreateMission(1, 1);
  Prefs::SetInt("VSound", c.vsound);
  engine::Log::ClearCaptured();

  // A toll barrier swings open as the vehicle's "autocol" collider enters its zone.
  GameObject* barrier = Obj("TollBarrier");
  barrier->AddComponent<engine::TweenRotation>();
  engine::AudioSource* barrierSound = Source(barrier);
  auto* toll = Obj("TollZone")->AddComponent<tollOpenTrigger>();
  toll->tollOpen = barrier;
  toll->openSound = Clip("toll_gate");
  GameObject* autocol = Obj("AutoCollider");
  autocol->tag = "autocol";
  toll->OnTriggerEnter(*autocol->AddComponent<engine::BoxCollider>());
  EXPECT_EQ(barrierSound->isPlaying(), c.heard) << "toll barrier";

  // The door, through the vehicle's source.
  engine::AudioSource* vehicleSound = Source(vehicle);
  auto* door = Obj("DoorButton")->AddComponent<doorAction>();
  door->openSound = Clip("door_open");
  t.Frames(1);
  door->door();
  EXPECT_EQ(vehicleSound->isPlaying(), c.heard) << "door";

  // A passenger walking into the vehicle's seat zone says hello.
  GameObject* p = Obj("Passenger");
  engine::AudioSource* voice = Source(p);
  auto* script = p->AddComponent<PassengersScript>();
  script->voiceSound = Clip("passenger_voice");
  GameObject* zone = Obj("SeatZone");
  zone->tag = "stopforSeat";
  script->OnTriggerEnter(*zone->AddComponent<engine::BoxCollider>());
  EXPECT_EQ(script->triggerCount, 1);
  EXPECT_EQ(voice->isPlaying(), c.heard) << "passenger";

  // The complete box: a chime a star, then the coins.
  engine::AudioSource* boxSound = Source(&complete->gameObject());
  complete->starSound = Clip("star");
  complete->coinSound = Clip("coin");
  m->StarValue = 2;
  complete->StartStarShow();
  t.Frames(6);
  EXPECT_EQ(boxSound->isPlaying(), c.heard) << "star";

  // A silent sound is not a fault: nothing is logged about the switched-off sources.
  EXPECT_FALSE(engine::Log::Contains("can not play")) << "see log";
}

INSTANTIATE_TEST_SUITE_P(Settings, OffroadSounds,
                         ::testing::Values(SoundCase{"On", 0, false, true}, SoundCase{"OtherValue", 2, false, true},
                                           SoundCase{"OffNotYetApplied", 1, false, false},
                                           SoundCase{"OffApplied", 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace offroad_test
