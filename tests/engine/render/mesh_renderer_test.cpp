// MeshRenderer in scene files: shapes by name or number, materials in their three forms, and the
// colour that is drawn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// One set of component fields as a scene file would give them, and whether the scene should load
// with them.
struct FieldCase {
  const char* name;
  nlohmann::json fields;
  bool loads;
  const char* error;  // part of the one error line when it does not load
};

class MeshRendererFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(MeshRendererFields, LoadOrSayWhatIsWrong) {
  const FieldCase& c = GetParam();
  TestEngine t;
  RegisterRenderComponents();
  // The shared case data is const, so the fields are copied before the component type is added.
  nlohmann::json comp = c.fields;
  comp["type"] = "MeshRenderer";
  nlohmann::json scene = {{"objects", {{{"name", "Thing"}, {"components", {comp}}}}}};
  Scene* s = t.LoadSceneText(scene.dump(), "Shapes");
  if (c.loads) {
    ASSERT_TRUE(s);
    EXPECT_TRUE(FindByPath("Thing")->GetComponent<MeshRenderer>());
  } else {
    // One bad field makes the whole scene fail to load, and the last log line must mention the
    // field or the range allowed.
    EXPECT_FALSE(s);
    // Stops the test before back() is called on an empty log.
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_NE(Log::Captured().back().text.find(c.error), std::string::npos) << Log::Captured().back().text;
  }
}

// Shape names must be known ones, so "cube" fails, and numbers must lie from 0 to 4, so 7 fails. A
// material may be a name, an object or null, but not an array, and its colour given as text must
// be readable, as "#808080" is and "red" is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshRendererFields,
    ::testing::Values(FieldCase{"ShapeByName", {{"shape", "Capsule"}}, true, ""},
                      FieldCase{"ShapeByNumber", {{"shape", 4}}, true, ""},
                      FieldCase{"UnknownShapeName", {{"shape", "cube"}}, false, "shape"},
                      FieldCase{"ShapeNumberOutOfRange", {{"shape", 7}}, false, "0 to 4"},
                      FieldCase{"MaterialByName", {{"material", "Road"}}, true, ""},
                      FieldCase{"MaterialObject", {{"material", {{"name", "Road"}, {"_Color", "#808080"}, {"_Glossiness", 0.2}}}}, true, ""},
                      FieldCase{"NoMaterial", {{"material", nullptr}}, true, ""},
                      FieldCase{"MaterialArray", {{"material", {1, 2}}}, false, "material"},
                      FieldCase{"MaterialBadColour", {{"material", {{"_Color", "red"}}}}, false, "_Color"},
                      FieldCase{"SizeNotAVector", {{"size", 2}}, false, "size"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshRenderer, ReadsItsFieldsAndDrawsColourTimesTheMaterialColour) {
  TestEngine t;
  RegisterRenderComponents();
  // The shape is written in lower case here and capitalised in the cases above; both are accepted.
  nlohmann::json scene = {
      {"objects",
       {{{"name", "Car"},
         {"components",
          {{{"type", "MeshRenderer"}, {"shape", "cylinder"}, {"size", {2, 1, 4}}, {"center", {0, 0.5, 0}},
            {"color", {0.5, 1, 1, 1}}, {"material", {{"name", "Paint"}, {"_Color", {1, 0.5, 0, 0.5}}, {"_Metallic", 0.8}}}}}}}}}};
  ASSERT_TRUE(t.LoadSceneText(scene.dump()));
  auto* r = FindByPath("Car")->GetComponent<MeshRenderer>();
  EXPECT_EQ(r->shape, PrimitiveShape::Cylinder);
  EXPECT_EQ(r->size, Vec3(2, 1, 4));
  EXPECT_EQ(r->center, Vec3(0, 0.5f, 0));
  ASSERT_TRUE(r->material);
  EXPECT_EQ(r->material->name, "Paint");
  EXPECT_FLOAT_EQ(r->material->GetFloat("_Metallic"), 0.8f);
  // The colours multiply channel by channel, alpha included: (0.5, 1, 1, 1) times (1, 0.5, 0, 0.5)
  // is (0.5, 0.5, 0, 0.5).
  EXPECT_EQ(r->drawColor(), Color(0.5f, 0.5f, 0, 0.5f));

  r->material = std::make_shared<Material>("Plain");  // no "_Color": the renderer's own colour
  EXPECT_EQ(r->drawColor(), Color(0.5f, 1, 1, 1));
}

// A lamp shines by its own light; the pool it throws on the road is drawn only while the sky is the night's.
TEST(MeshRenderer, ALampsPoolOfLightShowsOnlyAtNight) {
  TestEngine t;
  RegisterRenderComponents();
  nlohmann::json scene = {
      {"objects",
       {{{"name", "Pool"},
         {"components", {{{"type", "MeshRenderer"}, {"color", {0.6, 0.5, 0.4, 1}}, {"emission", 0.5}, {"nightOnly", true}}}}},
        {{"name", "Road"}, {"components", {{{"type", "MeshRenderer"}, {"color", {0.2, 0.2, 0.2, 1}}}}}}}}};
  ASSERT_TRUE(t.LoadSceneText(scene.dump()));
  auto* pool = FindByPath("Pool")->GetComponent<MeshRenderer>();
  auto* road = FindByPath("Road")->GetComponent<MeshRenderer>();
  EXPECT_FLOAT_EQ(pool->emission, 0.5f);
  EXPECT_TRUE(pool->nightOnly);
  EXPECT_FLOAT_EQ(road->emission, 0);
  EXPECT_FALSE(road->nightOnly);

  Material* sky = RenderSettings::skybox();
  ASSERT_TRUE(sky);
  float was = sky->GetFloat("_Blend");
  sky->SetFloat("_Blend", 0);
  DynamicGI::UpdateEnvironment();
  EXPECT_EQ(pool->drawColor().a, 0);
  EXPECT_EQ(road->drawColor(), Color(0.2f, 0.2f, 0.2f, 1));
  sky->SetFloat("_Blend", 1);
  DynamicGI::UpdateEnvironment();
  EXPECT_EQ(pool->drawColor(), Color(0.6f, 0.5f, 0.4f, 1));
  EXPECT_EQ(road->drawColor(), Color(0.2f, 0.2f, 0.2f, 1));
  sky->SetFloat("_Blend", was);
  DynamicGI::UpdateEnvironment();
}

TEST(MeshRenderer, CopiesShareTheirMaterialAsPrefabInstancesDo) {
  TestEngine t;
  GameObject* o = t.engine.CreateGameObject("Box");
  auto* r = o->AddComponent<MeshRenderer>();
  r->material = std::make_shared<Material>("Shared");
  GameObject* copy = Instantiate(*o);
  // Compares the pointers and not the contents: a recolour through one object must show on its
  // copies too.
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->material, r->material);
}

// The garage recolours a car's body material; the level drawn next must show the new paint.
TEST(MeshRenderer, NamedMaterialsAreSharedAcrossObjectsAndLoads) {
  TestEngine t;
  RegisterRenderComponents();
  nlohmann::json paint = {{"name", "Body"}, {"_Color", {1, 0, 0, 1}}};
  // A defines the material in full, B refers to it by its bare name, and C gives a colour without
  // a name. A and B must end up with one object, while C gets a material of its own.
  nlohmann::json scene = {
      {"objects",
       {{{"name", "A"}, {"components", {{{"type", "MeshRenderer"}, {"material", paint}}}}},
        {{"name", "B"}, {"components", {{{"type", "MeshRenderer"}, {"material", "Body"}}}}},
        {{"name", "C"}, {"components", {{{"type", "MeshRenderer"}, {"material", {{"_Color", {0, 1, 0, 1}}}}}}}}}}};
  ASSERT_TRUE(t.LoadSceneText(scene.dump()));
  auto material = [](const char* path) { return FindByPath(path)->GetComponent<MeshRenderer>()->material; };
  EXPECT_EQ(material("A"), material("B"));
  EXPECT_EQ(material("A"), Material::Shared("Body"));
  EXPECT_EQ(material("A")->GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_NE(material("C"), material("A"));

  Material::Shared("Body")->SetColor("_Color", Color(0, 0, 1, 1));
  // The scene text still says red. Loading it again must not undo the blue, so a colour in a scene
  // doesn't overwrite one the named material already has.
  ASSERT_TRUE(t.LoadSceneText(scene.dump(), "Again"));
  EXPECT_EQ(material("A")->GetColor("_Color"), Color(0, 0, 1, 1));
}

// A paint list may name the material before the car that gives its first colour is read.
TEST(MeshRenderer, NamedFirstWithoutPropertiesStillTakesTheScenesColour) {
  TestEngine t;
  RegisterRenderComponents();
  // This creates the named material with no properties and keeps hold of it. The load must fill in
  // that same object, not replace it, or early would never get the red. Together with the test
  // above, this sets the rule: a scene supplies a colour that is absent and leaves one that is
  // present.
  auto early = Material::Shared("Paint");
  nlohmann::json scene = {{"objects",
                           {{{"name", "Car"},
                             {"components",
                              {{{"type", "MeshRenderer"}, {"material", {{"name", "Paint"}, {"_Color", {1, 0, 0, 1}}}}}}}}}}};
  ASSERT_TRUE(t.LoadSceneText(scene.dump()));
  EXPECT_EQ(early->GetColor("_Color"), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace engine
