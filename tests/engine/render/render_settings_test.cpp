// Recorded render settings: materials, the skybox and its blend, environment recomputes.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Checks that a material keeps its properties by name and type, and that the skybox's blend
// reaches the ambient values only through DynamicGI::UpdateEnvironment. The settings are reached
// through static calls, so each test that uses them first builds a TestEngine to start from fresh
// state. Such a test changes the skybox or its _Blend, recomputes, then reads the ambient values
// and the update count.
TEST(Material, KeepsFloatAndColourPropertiesByName) {
  Material m("Road");
  EXPECT_FALSE(m.HasProperty("_Blend"));
  EXPECT_EQ(m.GetFloat("_Blend"), 0);
  EXPECT_EQ(m.GetColor("_Tint"), Color::white());
  m.SetFloat("_Blend", 0.25f);
  m.SetFloat("_Blend", 0.75f);
  m.SetColor("_Tint", {1, 0, 0});
  EXPECT_TRUE(m.HasProperty("_Blend"));
  EXPECT_TRUE(m.HasProperty("_Tint"));
  EXPECT_FALSE(m.HasProperty("_blend"));
  EXPECT_EQ(m.GetFloat("_Blend"), 0.75f);
  EXPECT_EQ(m.GetColor("_Tint"), Color(1, 0, 0));
  EXPECT_EQ(m.GetFloat("_Tint"), 0);  // a colour is not a float
}

TEST(RenderSettings, EachEngineStartsWithABlankSkybox) {
  TestEngine t;
  Material* sky = RenderSettings::skybox();
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->name, "Skybox");
  EXPECT_TRUE(sky->HasProperty("_Blend"));
  EXPECT_EQ(sky->GetFloat("_Blend"), 0);
  // Sets the outer engine's blend to 1, so the 0 read below shows that the inner engine has a
  // skybox of its own.
  sky->SetFloat("_Blend", 1);
  {
    TestEngine other;
    EXPECT_EQ(RenderSettings::skybox()->GetFloat("_Blend"), 0);
    EXPECT_EQ(DynamicGI::updateCount(), 0);
  }
  // With the inner engine destroyed, the static call must lead back to the outer engine's
  // material.
  EXPECT_EQ(RenderSettings::skybox(), sky);
}

TEST(DynamicGI, RecordsTheBlendOfEachRecomputeOnly) {
  TestEngine t;
  EXPECT_EQ(DynamicGI::updateCount(), 0);
  EXPECT_EQ(RenderSettings::ambientBlend(), 0);
  RenderSettings::skybox()->SetFloat("_Blend", 0.4f);
  EXPECT_EQ(RenderSettings::ambientBlend(), 0);  // not until recomputed
  DynamicGI::UpdateEnvironment();
  EXPECT_EQ(DynamicGI::updateCount(), 1);
  EXPECT_EQ(RenderSettings::ambientBlend(), 0.4f);
  EXPECT_EQ(RenderSettings::ambientSkybox(), "Skybox");
  RenderSettings::skybox()->SetFloat("_Blend", 0.9f);
  // Passing frames must not recompute: the ambient blend stays 0.4 while the material already
  // holds 0.9.
  t.Frames(5);
  EXPECT_EQ(RenderSettings::ambientBlend(), 0.4f);
  DynamicGI::UpdateEnvironment();
  DynamicGI::UpdateEnvironment();
  EXPECT_EQ(DynamicGI::updateCount(), 3);
  EXPECT_EQ(RenderSettings::ambientBlend(), 0.9f);
}

TEST(DynamicGI, FollowsASwappedOrMissingSkybox) {
  TestEngine t;
  Material night("Night");
  night.SetFloat("_Blend", 0.6f);
  RenderSettings::SetSkybox(&night);
  DynamicGI::UpdateEnvironment();
  EXPECT_EQ(RenderSettings::ambientSkybox(), "Night");
  EXPECT_EQ(RenderSettings::ambientBlend(), 0.6f);

  auto dusk = std::make_shared<Material>("Dusk");
  std::weak_ptr<Material> watch = dusk;
  // Gives away the test's only strong reference, so watch tells whether the settings alone keep
  // the material alive.
  RenderSettings::SetSkybox(std::move(dusk));
  EXPECT_FALSE(watch.expired());  // kept while it is the skybox
  DynamicGI::UpdateEnvironment();
  // Dusk never had _Blend set, so the recompute replaces Night's 0.6 with 0.
  EXPECT_EQ(RenderSettings::ambientBlend(), 0);

  RenderSettings::SetSkybox(nullptr);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
  // A recompute without a skybox still counts: Night, Dusk and none make 3.
  DynamicGI::UpdateEnvironment();
  EXPECT_EQ(RenderSettings::ambientSkybox(), "");
  EXPECT_EQ(DynamicGI::updateCount(), 3);
}

}  // namespace
}  // namespace engine
