// The engine's loops by speed: each loudest at its own speed, cross-faded with its neighbours.
#include <gtest/gtest.h>

#include "VehicleTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/vehicle/EngineSound.h"

namespace vehicle_test {
namespace {

using engine::EngineSound;

// Checks the share calculation alone, without a car or audio sources.
TEST(EngineSoundShare, EachLoopPeaksAtItsSpeedAndFadesIntoItsNeighbours) {
  const std::vector<float> speeds = {0, 30, 60, 100};
  struct Case {
    float kmh;
    std::array<float, 4> shares;
  };
  // Between two loops the share moves linearly: 50 km/h lies (50 - 30) / (60 - 30) = 2/3 of the
  // way from the second loop to the third. Below the first speed and above the last, the end loop
  // plays alone, as at -5 and 180.
  for (const Case& c : std::vector<Case>{{-5, {1, 0, 0, 0}},
                                         {0, {1, 0, 0, 0}},
                                         {15, {0.5f, 0.5f, 0, 0}},
                                         {30, {0, 1, 0, 0}},
                                         {50, {0, 1 / 3.f, 2 / 3.f, 0}},
                                         {80, {0, 0, 0.5f, 0.5f}},
                                         {100, {0, 0, 0, 1}},
                                         {180, {0, 0, 0, 1}}}) {
    float sum = 0;
    for (size_t i = 0; i < 4; ++i) {
      float s = EngineSound::Share(speeds, i, c.kmh);
      EXPECT_NEAR(s, c.shares[i], 1e-5f) << "loop " << i << " at " << c.kmh << " km/h";
      sum += s;
    }
    // The shares add up to 1, so a cross-fade neither swells nor dips in total volume.
    EXPECT_NEAR(sum, 1, 1e-5f) << c.kmh << " km/h";
  }
  // Four speeds have indices 0 to 3; an index past the end gives 0.
  EXPECT_EQ(EngineSound::Share(speeds, 4, 30), 0) << "no such loop";
}

class EngineSoundTest : public VehicleTest {};

TEST_F(EngineSoundTest, TheCarsSpeedSetsTheLoopVolumes) {
  engine::RegisterAudioComponents();
  MakeGround();
  engine::CarController* car = MakeCar();
  // Hanging the holder under the car is the only link the test makes between the sound and the car
  // whose speed it follows.
  auto* holder = t.engine.CreateGameObject("EngineSound", &car->transform());
  auto* sound = holder->AddComponent<EngineSound>();
  for (int i = 0; i < 2; ++i) {
    auto* src = t.engine.CreateGameObject("Loop", &holder->transform())->AddComponent<engine::AudioSource>();
    sound->loops.emplace_back(src);
  }
  // Paired with the loops by index: the first loop belongs to 0 km/h, the second to 40.
  sound->speeds = {0, 40};
  sound->volume = 0.5f;
  t.Frames(2);
  EXPECT_FLOAT_EQ(sound->loops[0]->volume, 0.5f) << "at rest the idle loop";
  EXPECT_FLOAT_EQ(sound->loops[1]->volume, 0);
  car->control.throttle = 1;
  t.Frames(90);  // the volumes follow the speed of each frame's last physics step
  // Together these keep the speed between the two loops, where the formulas below hold. At 10 km/h
  // they give 0.5 * 30 / 40 = 0.375 and 0.125, which add up to the volume of 0.5.
  ASSERT_GT(car->speed, 5);
  ASSERT_LT(car->speed, 40);
  EXPECT_NEAR(sound->loops[0]->volume, 0.5f * (40 - car->speed) / 40, 1e-4f);
  EXPECT_NEAR(sound->loops[1]->volume, 0.5f * car->speed / 40, 1e-4f);
}

}  // namespace
}  // namespace vehicle_test
