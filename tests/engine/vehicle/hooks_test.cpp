// The hook points a game's controller builds on: their order against the kit's own code, and the
// crash response and trigger hook they lead into.
#include <string>
#include <vector>

#include "VehicleTestKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/ParticleEffect.h"
#include "engine/vehicle/PlayerVehicle.h"

namespace vehicle_test {
namespace {

// Notes what the hooks see at the moment they run, so that a test can check the order afterwards.
class RecordingCar : public engine::CarController {
 public:
  std::vector<std::string> calls;
  bool throttleInHook = false;
  // -1 stands for "not seen yet", here and in the crash count below, since a real reading in these
  // tests is 0 or more.
  float torqueSeenByHook = -1;
  int crashCountSeenByHook = -1;
  std::string contactWith, triggerTag;

 protected:
  void OnVehicleCreated() override { calls.push_back("created"); }
  void OnVehicleStart() override { calls.push_back("start"); }
  void OnEngineStep() override {
    // Repeats are folded into one entry, so the list does not depend on how many steps a test
    // runs. Calling back() needs a list that is not empty, which holds because "created" is noted
    // while the car is being made.
    if (calls.back() != "step") calls.push_back("step");
    // Taken on the first step only, before the hook's own throttle can have had any effect on the
    // wheels.
    if (throttleInHook && torqueSeenByHook < 0) {
      torqueSeenByHook = rearLeftWheel->motorTorque;
      control.throttle = 1;
    }
  }
  void OnContactBegin(engine::Collision& c) override {
    // Filtered by name because the car can touch the ground too, and a contact may come without a
    // game object.
    if (c.gameObject && c.gameObject->name == "Wall") {
      contactWith = c.gameObject->name;
      crashCountSeenByHook = crashCount;
    }
  }
  void OnTriggerEntered(engine::Collider& other) override { triggerTag = other.gameObject().tag; }
};

class HooksTest : public VehicleTest {
 protected:
  void SetUp() override {
    MakeGround();
    car = MakeCar<RecordingCar>();
  }
  engine::GameObject* MakeBox(const char* name, engine::Vec3 at, bool trigger) {
    engine::GameObject* o = t.engine.CreateGameObject(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    // Wide and tall but thin along z, so a car moving along z meets it squarely.
    box->size = {10, 4, 1};
    box->isTrigger = trigger;
    return o;
  }
  RecordingCar* car = nullptr;
};

TEST_F(HooksTest, CreationThenStartThenEngineSteps) {
  // No frame has run since SetUp, so creation happens inside MakeCar, while the start hook waits
  // for the simulation to run.
  ASSERT_EQ(car->calls, std::vector<std::string>{"created"});
  t.Seconds(0.1f);
  EXPECT_EQ(car->calls, (std::vector<std::string>{"created", "start", "step"}));
}

TEST_F(HooksTest, EngineStepHookRunsBeforeTheKitsEngineCode) {
  car->throttleInHook = true;
  ASSERT_TRUE(t.RunUntil([&] { return car->torqueSeenByHook >= 0; }));
  // The hook saw the wheels before the kit drove them, and the kit used what the hook wrote.
  EXPECT_EQ(car->torqueSeenByHook, 0.0f);
  EXPECT_GT(car->rearLeftWheel->motorTorque, 0.0f);
}

TEST_F(HooksTest, ContactHookRunsBeforeTheCrashResponse) {
  // With a single clip there is only one choice, so the name can be checked below.
  car->crashClips = {engine::AudioClip::Create("crash1", 1.0f)};
  engine::GameObject* sparks = t.engine.CreateGameObject("Sparks");
  car->contactSparkle = engine::Ref<engine::ParticleEffect>(sparks->AddComponent<engine::ParticleEffect>());
  MakeBox("Wall", {0, 1, 8}, false);
  t.Seconds(0.5f);
  // The count must still be 0, or the wait below would end before the car reaches the wall.
  ASSERT_EQ(car->crashCount, 0);  // settling on the ground is no crash

  // Gives the body its speed directly, so the impact does not depend on the engine. The wall's
  // near face is at z = 8 - 0.5 = 7.5.
  car->rigid()->SetVelocity({0, 0, 12});
  ASSERT_TRUE(t.RunUntil([&] { return car->crashCount > 0; }, 120));
  EXPECT_EQ(car->contactWith, "Wall");
  // The hook saw 0 although the count is 1 by now, so it ran before the crash was counted.
  EXPECT_EQ(car->crashCountSeenByHook, 0);
  EXPECT_EQ(car->crashCount, 1);
  ASSERT_TRUE(car->crashSound);
  EXPECT_EQ(car->crashSound->gameObject().name, "Crash Sound");
  EXPECT_TRUE(car->crashSound->transform().IsChildOf(car->transform()));
  EXPECT_EQ(car->crashSound->clip->name(), "crash1");
  EXPECT_EQ(sparks->GetComponent<engine::ParticleEffect>()->playCount(), 1);

  // The clip lasts 1.0 second, so half a second is left over for the source to go away.
  t.Seconds(1.5f);
  EXPECT_FALSE(car->crashSound);  // the source removes itself when the clip ends
}

TEST_F(HooksTest, TriggerHookSeesWhatTheCarEnters) {
  MakeBox("Gift", {0, 1, 6}, true)->tag = "Gift";
  t.Seconds(0.3f);
  car->rigid()->SetVelocity({0, 0, 10});
  EXPECT_TRUE(t.RunUntil([&] { return !car->triggerTag.empty(); }, 120));
  EXPECT_EQ(car->triggerTag, "Gift");
  // Driving into a trigger is reported to the hook but is not a crash.
  EXPECT_EQ(car->crashCount, 0);
}

TEST_F(HooksTest, CrashSoundWithoutClipsIsOneError) {
  engine::Log::ClearCaptured();
  // The car was given no clips, so there is no source to return, and the call must report that
  // instead of picking from an empty list.
  EXPECT_EQ(car->PlayCrashSound(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("no crash clips"));
}

TEST_F(HooksTest, PlayerVehicleReadsNullOnceDestroyed) {
  EXPECT_EQ(engine::PlayerVehicle::Get(), nullptr);
  EXPECT_EQ(engine::PlayerVehicle::Control(), nullptr);
  engine::PlayerVehicle::Set(car);
  EXPECT_EQ(engine::PlayerVehicle::Get(), car);
  // Compares addresses: the control is the car's own and not a copy, so input written through it
  // reaches the car.
  EXPECT_EQ(engine::PlayerVehicle::Control(), &car->control);
  // Takes effect within the call, so the car pointer must not be followed from here on. The
  // registered vehicle must read as null at once, without a frame in between.
  engine::DestroyImmediate(&car->gameObject());
  EXPECT_EQ(engine::PlayerVehicle::Get(), nullptr);
}

}  // namespace
}  // namespace vehicle_test
