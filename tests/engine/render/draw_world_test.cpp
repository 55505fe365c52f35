// Drawing the world: the sky from the skybox, shapes in their lit colour where the camera sees them,
// what is hidden, depth, see-through colours, the camera that is drawn from, terrains, night, lamps and
// the sky's gradient.
#include <cmath>

#include "RenderTestKit.h"
#include "engine/core/Transform.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/MiniMapController.h"

namespace render_test {
namespace {

using engine::Color;
using engine::MeshRenderer;
using engine::PrimitiveShape;
using engine::Renderer;
using engine::Vec3;

// Fixture for the tests that draw a small scene and read colours back from the picture. A test
// places a camera and shapes in the engine t through the two Make helpers, calls Draw, then
// compares pixels from At or AtCentre with the sky or with a base colour. A change to the scene
// after a Draw needs another Draw before the pixels are read again.
class WorldTest : public RenderTest {
 protected:
  // The default tag makes the camera the one drawn from. Tests that check how that camera is
  // chosen pass "Untagged" instead. The camera keeps its starting position and rotation, from
  // which the tests see shapes at positive z.
  engine::Camera* MakeCamera(const std::string& name = "Camera", const std::string& tag = "MainCamera") {
    engine::GameObject* o = t.engine.CreateGameObject(name);
    o->tag = tag;
    return o->AddComponent<engine::Camera>();
  }
  // The size goes into the renderer and not into the transform's scale, so a test can still set a
  // scale of its own, as the mirrored shape does. With the default size of 2, a box at z 5 has its
  // front face at z 4.
  MeshRenderer* MakeShape(Vec3 position, Color color, PrimitiveShape shape = PrimitiveShape::Box, Vec3 size = {2, 2, 2}) {
    auto* r = t.engine.CreateGameObject("Shape")->AddComponent<MeshRenderer>();
    r->transform().SetPosition(position);
    r->shape = shape;
    r->size = size;
    r->color = color;
    return r;
  }
  // Red far above green and blue: the colour's own mix survives the (grey) light.
  static void ExpectHue(Color got, Color base) {
    // A black pixel would give k = 0 below and so match any base colour, hence this check first. A
    // failed ASSERT leaves this helper but not the test that called it.
    ASSERT_GT(got.r + got.g + got.b, 0.05f) << "nothing lit there";
    // k is the brightness the light left, taken as the largest ratio of drawn to base channel. A
    // base of {0.8, 0.3, 0.1} drawn as {0.4, 0.15, 0.05} gives k = 0.5 and matches. The floor of
    // 1e-3 avoids dividing by zero and makes a zero base channel strict: 0.01 drawn there gives a
    // ratio of 10, and the comparison fails.
    float k = std::max({got.r / std::max(base.r, 1e-3f), got.g / std::max(base.g, 1e-3f), got.b / std::max(base.b, 1e-3f)});
    EXPECT_TRUE(Near(got, {base.r * k, base.g * k, base.b * k}, 0.04f));
  }
};

struct SkyCase {
  const char* name;
  bool hasSkybox;
  float blend;
  bool tinted;
  Color want;
};

class SkyTest : public WorldTest, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(SkyTest, IsTheSkyboxBlendBetweenDayAndNight) {
  const SkyCase& c = GetParam();
  // The material is filled before it becomes the skybox, and a case without a skybox sets null
  // explicitly, so the outcome doesn't depend on what was set before.
  auto sky = std::make_shared<engine::Material>("Sky");
  sky->SetFloat("_Blend", c.blend);
  if (c.tinted) sky->SetColor("_Tint", {1, 0.5f, 0.5f});
  if (c.hasSkybox) engine::RenderSettings::SetSkybox(sky);
  else engine::RenderSettings::SetSkybox(nullptr);
  // The scene has a camera but no shapes, so the pixel near the corner can show nothing but sky.
  MakeCamera();
  Draw();
  EXPECT_TRUE(Near(At(5, 5), c.want));
  // The computed colour is checked apart from the drawn one, to within 1e-4. If this passes and
  // the pixel check fails, the blend is right and the drawing is at fault.
  EXPECT_TRUE(Near(Renderer::SkyColor(), c.want, 1e-4f));
}

// Linear mix per channel, with t = 0 giving a, t = 1 giving b and alpha fixed at 1. It doesn't
// clamp t, so the case with a blend of 3 names the night colour directly; Mix would run past it.
constexpr Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, SkyTest,
    ::testing::Values(SkyCase{"Day", true, 0, false, Renderer::kDaySky}, SkyCase{"Night", true, 1, false, Renderer::kNightSky},
                      SkyCase{"Dusk", true, 0.5f, false, Mix(Renderer::kDaySky, Renderer::kNightSky, 0.5f)},
                      SkyCase{"PastNightStaysNight", true, 3, false, Renderer::kNightSky},
                      SkyCase{"Tinted", true, 0, true, {Renderer::kDaySky.r, Renderer::kDaySky.g * 0.5f, Renderer::kDaySky.b * 0.5f, 1}},
                      SkyCase{"NoSkybox", false, 0, false, Renderer::kNoSky}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, NothingToLookThroughIsJustTheSky) {
  MakeShape({0, 0, 5}, {1, 0, 0});
  Draw();  // no camera at all
  EXPECT_TRUE(Near(AtCentre(), Renderer::SkyColor()));
  EXPECT_EQ(Renderer::MainCamera(), nullptr);
}

class ShapeTest : public WorldTest, public ::testing::WithParamInterface<PrimitiveShape> {};

TEST_P(ShapeTest, InFrontOfTheCameraIsDrawnInItsLitColourWhereTheCameraSaysItIs) {
  engine::Camera* cam = MakeCamera();
  cam->transform().SetPosition({1, 2, -3});
  cam->transform().SetEulerAngles({10, 20, 0});
  // The point is given in the camera's own space, 8 units ahead and a little right and up, then
  // turned into world space. The shape is thus in view whatever the camera's pose, but off centre,
  // so a mistake in the camera's rotation or projection moves it away from the tested pixel.
  Vec3 where = cam->transform().TransformPoint({1.5f, 0.5f, 8});
  Color base{0.8f, 0.3f, 0.1f, 1};
  MakeShape(where, base, GetParam(), {1.5f, 1.5f, 1.5f});
  Draw();
  Vec3 vp = cam->WorldToViewportPoint(where);
  // A plane lies flat: look at it from above, or it is only an edge.
  if (GetParam() == PrimitiveShape::Plane) {
    // The camera goes 5 units above the plane and pitches 90 degrees to look straight down. The
    // viewport point has to be worked out again, since the old one belongs to the old pose.
    cam->transform().SetPosition(where + Vec3{0, 5, 0});
    cam->transform().SetEulerAngles({90, 0, 0});
    Draw();
    vp = cam->WorldToViewportPoint(where);
  }
  // Viewport coordinates run from 0 to 1 across the picture, so 0.5 becomes half the width or
  // height in pixels.
  Color got = At(vp.x * kWidth, vp.y * kHeight);
  EXPECT_FALSE(Near(got, Renderer::SkyColor(), 0.05f));
  ExpectHue(got, base);
  EXPECT_GT(renderer->stats().instances, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                           PrimitiveShape::Capsule, PrimitiveShape::Plane));

// Each case starts from the same visible red box and applies one change that must make it vanish.
// The lambdas capture nothing, which lets them convert to a plain function pointer.
struct HiddenCase {
  const char* name;
  void (*hide)(MeshRenderer&);
};

class HiddenTest : public WorldTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenTest, LeavesTheSkyShowing) {
  // The far plane is pulled in to 50 so that the case that moves the box to z 80 lies beyond it.
  MakeCamera()->farClipPlane = 50;
  MeshRenderer* r = MakeShape({0, 0, 5}, {1, 0, 0});
  // One case destroys the object, so r must not be used after this call.
  GetParam().hide(*r);
  Draw();
  EXPECT_TRUE(Near(AtCentre(), Renderer::SkyColor()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenTest,
    ::testing::Values(HiddenCase{"Disabled", [](MeshRenderer& r) { r.SetEnabled(false); }},
                      HiddenCase{"ObjectInactive", [](MeshRenderer& r) { r.gameObject().SetActive(false); }},
                      HiddenCase{"BehindTheCamera", [](MeshRenderer& r) { r.transform().SetPosition({0, 0, -5}); }},
                      HiddenCase{"PastTheFarPlane", [](MeshRenderer& r) { r.transform().SetPosition({0, 0, 80}); }},
                      HiddenCase{"FullySeeThrough", [](MeshRenderer& r) { r.color.a = 0; }},
                      HiddenCase{"Destroyed", [](MeshRenderer& r) { engine::DestroyImmediate(&r.gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The boxes are made in the order middle, nearest, farthest. Drawn in that order without a depth
// test, the green one at z 12 would cover the centre.
TEST_F(WorldTest, TheNearerShapeHidesTheFartherOneWhateverTheOrder) {
  MakeCamera();
  MakeShape({0, 0, 10}, {0, 0, 1}, PrimitiveShape::Box, {4, 4, 1});
  MakeShape({0, 0, 5}, {1, 0, 0}, PrimitiveShape::Box, {1, 1, 1});
  MakeShape({0, 0, 12}, {0, 1, 0}, PrimitiveShape::Box, {8, 8, 1});
  Draw();
  ExpectHue(AtCentre(), {1, 0, 0});
  // The line of sight to x 1.5 at z 10 passes x 0.675 at z 4.5, outside the red box's half width
  // of 0.5, and meets the blue box inside its half width of 2.
  Vec3 vp = Renderer::MainCamera()->WorldToViewportPoint({1.5f, 0, 10});
  ExpectHue(At(vp.x * kWidth, vp.y * kHeight), {0, 0, 1});
}

TEST_F(WorldTest, WhatIsInsideAClosedShapeIsHidden) {
  // Only outsides are drawn: were the insides drawn instead, the inner box would show through.
  MakeCamera();
  // The box spans z 6 to 10 and the sphere z 7 to 9. With the box's front face missing, the sphere
  // would be the first thing in sight.
  MakeShape({0, 0, 8}, {1, 0, 0}, PrimitiveShape::Box, {4, 4, 4});
  MakeShape({0, 0, 8}, {0, 1, 0}, PrimitiveShape::Sphere, {2, 2, 2});
  Draw();
  ExpectHue(AtCentre(), {1, 0, 0});
}

TEST_F(WorldTest, ASeeThroughColourBlendsWithWhatIsBehind) {
  MakeCamera();
  MeshRenderer* r = MakeShape({0, 0, 5}, {1, 0, 0, 0.5f});
  Draw();
  Color half = AtCentre();
  // The same box drawn solid supplies the lit colour, so the test needs no knowledge of the light.
  // At alpha 0.5 the pixel must be the mean: solid 0.8 over sky 0.4 gives 0.6.
  r->color.a = 1;
  Draw();
  Color solid = AtCentre();
  Color sky = Renderer::SkyColor();
  EXPECT_NEAR(half.r, (solid.r + sky.r) / 2, 0.03f);
  EXPECT_NEAR(half.b, (solid.b + sky.b) / 2, 0.03f);
}

TEST_F(WorldTest, AMirroredShapeStillShowsItsOutside) {
  MakeCamera();
  MeshRenderer* r = MakeShape({0, 0, 8}, {0, 0.8f, 0}, PrimitiveShape::Box, {4, 4, 4});
  // A negative scale on one axis reverses the winding of each triangle. Unless the renderer allows
  // for that, it drops the outside faces and the red sphere within shows.
  r->transform().SetLocalScale({-1, 1, 1});
  MakeShape({0, 0, 8}, {1, 0, 0}, PrimitiveShape::Sphere, {2, 2, 2});
  Draw();
  ExpectHue(AtCentre(), {0, 0.8f, 0});
}

TEST_F(WorldTest, TheMainCameraIsTheTaggedOneElseTheFirstThatNoMinimapUses) {
  // Each camera looks at its own coloured box far from the others.
  auto place = [&](engine::Camera* cam, float x, Color c) {
    cam->transform().SetPosition({x, 0, 0});
    MakeShape({x, 0, 5}, c);
  };
  // The map camera is made first, so it would win as the first camera if use by a minimap didn't
  // rule it out.
  engine::Camera* map = MakeCamera("MapCam", "Untagged");
  place(map, 0, {1, 0, 0});
  auto* mm = t.engine.CreateGameObject("Map")->AddComponent<engine::MiniMapController>();
  mm->mapCamera = map;
  engine::Camera* plain = MakeCamera("Plain", "Untagged");
  place(plain, 100, {0, 1, 0});
  Draw();
  EXPECT_EQ(Renderer::MainCamera(), plain);
  ExpectHue(AtCentre(), {0, 1, 0});

  // The tagged camera is made last and still wins, so the tag counts for more than the order of
  // creation.
  engine::Camera* tagged = MakeCamera("Tagged", "MainCamera");
  place(tagged, 200, {0, 0, 1});
  Draw();
  EXPECT_EQ(Renderer::MainCamera(), tagged);
  ExpectHue(AtCentre(), {0, 0, 1});
}

TEST_F(WorldTest, AnOrthographicCameraShowsSizesWithoutPerspective) {
  engine::Camera* cam = MakeCamera();
  cam->orthographic = true;
  cam->orthographicSize = 5;  // 10 units high, 17.8 wide
  MakeShape({0, 0, 50}, {1, 1, 0}, PrimitiveShape::Box, {8, 2, 1});
  Draw();
  // Pixels per world unit: the picture is twice the orthographic size high, 2 * 5 = 10 units. The
  // box is 8 wide, so 3.5 units from the centre is inside its half width of 4 and 4.5 is outside,
  // although it stands 50 units away.
  float unit = kHeight / 10.0f;
  ExpectHue(At(kWidth / 2.0f + 3.5f * unit, kHeight / 2.0f), {1, 1, 0});
  EXPECT_TRUE(Near(At(kWidth / 2.0f + 4.5f * unit, kHeight / 2.0f), Renderer::SkyColor()));
}

TEST_F(WorldTest, AHeightFieldIsDrawnAsTerrainUnderTheCamera) {
  engine::Camera* cam = MakeCamera();
  cam->transform().SetPosition({0, 10, 0});
  cam->transform().SetEulerAngles({90, 0, 0});
  auto* f = t.engine.CreateGameObject("Terrain")->AddComponent<engine::HeightFieldCollider>();
  f->resolution = 2;
  f->size = {40, 40};
  f->heights = {0, 0, 0, 0};
  // The field spreads from its corner along positive x and z, so moving it by half its size puts
  // its middle under the camera.
  f->transform().SetPosition({-20, 0, -20});
  Draw();
  ExpectHue(AtCentre(), engine::SceneRenderer::kTerrainColor);
  f->SetEnabled(false);
  Draw();
  EXPECT_TRUE(Near(AtCentre(), Renderer::SkyColor()));
  f->SetEnabled(true);
  f->heights = {1, 1, 1, 1};  // a changed field is drawn anew: now 1 unit nearer
  // The surface now stands at 1 * 9.5 = 9.5, which is 0.5 below the camera at height 10. The near
  // plane of 0.3 set next keeps it from being clipped.
  f->maxHeight = 9.5f;
  cam->nearClipPlane = 0.3f;
  Draw();
  ExpectHue(AtCentre(), engine::SceneRenderer::kTerrainColor);
}

TEST_F(WorldTest, NightLightsShapesLess) {
  MakeCamera();
  MakeShape({0, 0, 5}, {0.9f, 0.9f, 0.9f});
  auto sky = std::make_shared<engine::Material>("Sky");
  engine::RenderSettings::SetSkybox(sky);
  sky->SetFloat("_Blend", 0);
  // The light is taken from the sky at this call. Without it, the day colour would rest on
  // whatever light was in force before.
  engine::DynamicGI::UpdateEnvironment();
  Draw();
  Color day = AtCentre();
  // Only the sky changes here, and the box at the centre must look the same until the environment
  // is updated again.
  sky->SetFloat("_Blend", 1);
  Draw();
  EXPECT_TRUE(Near(AtCentre(), day, 0.005f)) << "the light follows the environment update, not the sky alone";
  engine::DynamicGI::UpdateEnvironment();
  Draw();
  Color night = AtCentre();
  // The sum of the channels must fall below 60 percent: a day sum of 1.5 needs a night sum under
  // 0.9.
  EXPECT_LT(night.r + night.g + night.b, (day.r + day.g + day.b) * 0.6f);
}

TEST_F(WorldTest, AtNightALampKeepsItsColourAndItsPoolOfLightAppears) {
  engine::Camera* cam = MakeCamera();
  MeshRenderer* lamp = MakeShape({-1.2f, 0, 6}, {0.9f, 0.8f, 0.5f}, PrimitiveShape::Box, {1, 1, 1});
  lamp->emission = 1;
  MakeShape({1.2f, 0, 6}, {0.9f, 0.8f, 0.5f}, PrimitiveShape::Box, {1, 1, 1});
  MeshRenderer* pool = MakeShape({0, -1.5f, 6}, {0.9f, 0.1f, 0.1f}, PrimitiveShape::Box, {1, 0.5f, 1});
  pool->nightOnly = true;
  auto at = [&](Vec3 p) {
    Vec3 vp = cam->WorldToViewportPoint(p);
    return At(vp.x * kWidth, vp.y * kHeight);
  };
  auto sky = std::make_shared<engine::Material>("Sky");
  engine::RenderSettings::SetSkybox(sky);
  sky->SetFloat("_Blend", 0);
  engine::DynamicGI::UpdateEnvironment();
  Draw();
  EXPECT_TRUE(Near(at({0, -1.5f, 5.5f}), Renderer::SkyColor(), 0.02f)) << "a night-only shape is not drawn by day";
  sky->SetFloat("_Blend", 1);
  engine::DynamicGI::UpdateEnvironment();
  Draw();
  Color lit = at({-1.2f, 0, 5.5f}), plain = at({1.2f, 0, 5.5f});
  EXPECT_GT(lit.r + lit.g + lit.b, (plain.r + plain.g + plain.b) * 1.8f);
  ExpectHue(lit, lamp->color);
  Color shown = at({0, -1.5f, 5.5f});
  EXPECT_GT(shown.r, 3 * shown.g) << "the pool at night";
}

TEST_F(WorldTest, TheSkyIsDeeperOverheadThanAtTheHorizon) {
  engine::Camera* cam = MakeCamera();
  cam->transform().SetRotation(engine::Quat::Euler(-30, 0, 0));  // looking up
  Draw();
  Color top = At(kWidth / 2.0f, kHeight - 2.0f), low = At(kWidth / 2.0f, 2.0f);
  EXPECT_LT(top.r + top.g, low.r + low.g);
  cam->orthographic = true;  // a map's camera keeps the flat sky
  Draw();
  EXPECT_TRUE(Near(At(kWidth / 2.0f, kHeight - 2.0f), Renderer::SkyColor()));
}

}  // namespace
}  // namespace render_test