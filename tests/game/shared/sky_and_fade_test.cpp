// CheckTimeSkyBox picks the sky from the local hour; FadeManager fades on real time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Time.h"
#include "engine/device/Clock.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/shared/CheckTimeSkyBox.h"
#include "game/shared/FadeManager.h"
#include "game/shared/SharedTypes.h"

namespace {

// Covers two visual helpers: the sky chosen from the local hour and the fade image driven over
// time. The sky tests fix the clock, let a new component start and read the blend value back from
// the skybox material and the ambient light. The fade tests stop game time and step real seconds,
// recording callbacks in a list so that their order and the image's state at that moment can be
// checked.
class SkyTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterSharedComponents(); }
  testing_support::TestEngine t;
};

// The cases sit one second either side of each limit: 05:59:59 is night (blend 1), 06:00:00 is day
// (0), 17:59:59 is still day and 18:00:00 is night again.
TEST_F(SkyTest, DayRunsFromSixToBeforeEighteen) {
  struct Case {
    const char* clock;
    float blend;
  };
  const Case cases[] = {{"2024-05-01T05:59:59", 1}, {"2024-05-01T06:00:00", 0}, {"2024-05-01T17:59:59", 0},
                        {"2024-05-01T18:00:00", 1}, {"2024-05-01T00:00:00", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    testing_support::TestEngine fresh;
    ASSERT_TRUE(engine::Clock::SetFixed(c.clock));
    // Starts at 0.5, a value that neither day nor night uses, so a component that changed nothing
    // would fail every case.
    engine::RenderSettings::skybox()->SetFloat("_Blend", 0.5f);
    fresh.engine.CreateGameObject("Sky")->AddComponent<CheckTimeSkyBox>();
    fresh.Frames(1);
    EXPECT_EQ(engine::RenderSettings::skybox()->GetFloat("_Blend"), c.blend);
    EXPECT_EQ(engine::DynamicGI::updateCount(), 1);
    EXPECT_EQ(engine::RenderSettings::ambientBlend(), c.blend) << "the lighting follows the new sky";
  }
}

// With no material there is nothing to blend, and the lighting update must be skipped too.
TEST_F(SkyTest, NoSkyboxIsOneErrorNotACrash) {
  engine::RenderSettings::SetSkybox(nullptr);
  t.engine.CreateGameObject("Sky")->AddComponent<CheckTimeSkyBox>()->ChangeSkyBox(true);
  EXPECT_EQ(engine::Log::Count("no skybox material"), 1u);
  EXPECT_EQ(engine::DynamicGI::updateCount(), 0);
}

class FadeTest : public ::testing::Test {
 protected:
  // The manager sits on the canvas and the image on a child object. Hiding the image therefore
  // leaves the manager active, so it can go on running the fade.
  void SetUp() override {
    engine::RegisterUiComponents();
    RegisterSharedComponents();
    auto* canvas = t.engine.CreateGameObject("Canvas");
    auto* imageObj = t.engine.CreateGameObject("Fade", &canvas->transform());
    image = imageObj->AddComponent<engine::Image>();
    imageObj->SetActive(false);
    fade = canvas->AddComponent<Kestova::FadeManager>();
    fade->imgFade = image;
    // Real time: a paused game still fades.
    engine::Time::SetTimeScale(0);
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }
  bool shown() const { return image->gameObject().activeSelf(); }

  testing_support::TestEngine t;
  engine::Image* image = nullptr;
  Kestova::FadeManager* fade = nullptr;
  std::vector<std::string> calls;
};

// A later manager must not take over the static instance.
TEST_F(FadeTest, FirstManagerIsTheInstance) {
  EXPECT_EQ(Kestova::FadeManager::instance.get(), fade);
  t.engine.CreateGameObject("Second")->AddComponent<Kestova::FadeManager>();
  EXPECT_EQ(Kestova::FadeManager::instance.get(), fade);
}

// The checks fall at 0.35 s (black, first callback done), 0.55 s (still black) and 1.05 s (second
// callback done, image hidden). Each lies inside a phase and not on its edge, so frame rounding
// doesn't matter.
TEST_F(FadeTest, FadeGoesToBlackCallsBackHoldsAndComesBack) {
  fade->Fade([&] { calls.push_back("in"); }, [&] { calls.push_back("out"); });
  EXPECT_TRUE(shown());
  EXPECT_EQ(image->color, engine::Color(0, 0, 0, 0));
  t.Seconds(0.35f);
  EXPECT_EQ(calls, std::vector<std::string>{"in"});
  EXPECT_FLOAT_EQ(image->alpha(), 1);
  t.Seconds(0.2f);
  EXPECT_FLOAT_EQ(image->alpha(), 1) << "held black";
  t.Seconds(0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"in", "out"}));
  EXPECT_FALSE(shown());
}

// The callback must come between 1.9 s and 2.1 s. It sees the image still shown, and the hiding
// follows it.
TEST_F(FadeTest, FadeInHidesTheImageOnceBlack) {
  fade->FadeIn([&] { calls.push_back(shown() ? "shown" : "hidden"); });
  t.Seconds(1.9f);
  EXPECT_TRUE(calls.empty());
  t.Seconds(0.2f);
  EXPECT_EQ(calls, std::vector<std::string>{"shown"});
  EXPECT_FALSE(shown());
}

// The order is the reverse of FadeIn: the image is already hidden when the callback runs. Alpha
// jumps to 1 within the call, before any frame.
TEST_F(FadeTest, FadeOutStartsBlackAndHidesBeforeTheCallback) {
  fade->FadeOut([&] { calls.push_back(shown() ? "shown" : "hidden"); });
  EXPECT_FLOAT_EQ(image->alpha(), 1);
  t.Seconds(0.6f);
  EXPECT_EQ(calls, std::vector<std::string>{"hidden"});
  EXPECT_FLOAT_EQ(image->alpha(), 0);
}

// Waits 1.2 s, longer than the whole fade takes, so both places where a callback would be called
// have been passed.
TEST_F(FadeTest, EmptyCallbacksAreFine) {
  fade->Fade(nullptr, nullptr);
  t.Seconds(1.2f);
  EXPECT_FALSE(shown());
}

}  // namespace
