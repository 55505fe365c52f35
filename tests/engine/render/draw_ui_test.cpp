// Drawing the canvases: images in their colour, alpha, fill and sprite; texts; the look of controls;
// what is hidden; canvas order; rotations; sliders and toggles; the minimap camera inside its map.
#include <unistd.h>

#include <filesystem>

#include "RenderTestKit.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/vehicle/MiniMapController.h"
#include "engine/vehicle/TouchButton.h"

namespace render_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Renderer;
using engine::Vec2;

constexpr Color kBlack{0, 0, 0, 1};

// Builds small canvases whose units equal screen pixels, so the numbers given to MakeBox can be
// probed directly with At.
class UiDrawTest : public RenderTest {
 protected:
  // The canvas matches the screen (reference resolution = the 320 x 180 screen), so canvas units
  // are pixels.
  engine::Canvas* MakeCanvas(int order = 0, const std::string& name = "Canvas") {
    GameObject* o = t.engine.CreateGameObject(name);
    o->AddComponent<engine::RectTransform>();
    auto* c = o->AddComponent<engine::Canvas>();
    c->referenceResolution = {kWidth, kHeight};
    c->sortingOrder = order;
    return c;
  }
  // An object with its bottom-left corner at (x, y), w x h.
  GameObject* MakeBox(GameObject& parent, float x, float y, float w, float h, const std::string& name = "Box") {
    GameObject* o = t.engine.CreateGameObject(name, &parent.transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    // With both anchors and the pivot at the parent's bottom-left corner, anchoredPosition is the
    // box's own corner and sizeDelta its plain width and height. A box inside another box is
    // therefore placed relative to that box, not to the screen.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return o;
  }
  Image* MakeImage(GameObject& parent, float x, float y, float w, float h, Color c) {
    auto* img = MakeBox(parent, x, y, w, h)->AddComponent<Image>();
    img->color = c;
    return img;
  }
  // A black backdrop over the whole screen, under everything else of the canvas.
  GameObject& Backdrop(engine::Canvas& canvas) {
    // Has to be made before the canvas's other images, because later siblings are painted over
    // earlier ones.
    MakeImage(canvas.gameObject(), 0, 0, kWidth, kHeight, kBlack);
    return canvas.gameObject();
  }
};

TEST_F(UiDrawTest, AnImageFillsItsRectangleInItsColourAndAlphaBlends) {
  GameObject& c = Backdrop(*MakeCanvas());
  MakeImage(c, 20, 30, 100, 50, {0.2f, 0.4f, 0.9f, 1});
  MakeImage(c, 200, 30, 100, 50, {1, 1, 1, 0.5f});
  Draw();
  // The first image spans x 20 to 120 and y 30 to 80. Two probes lie one pixel inside opposite
  // corners and two just beyond the right and top edges, so a shifted or wrongly scaled rectangle
  // fails.
  EXPECT_TRUE(Near(At(21, 31), {0.2f, 0.4f, 0.9f}));
  EXPECT_TRUE(Near(At(119, 79), {0.2f, 0.4f, 0.9f}));
  EXPECT_TRUE(Near(At(121, 50), kBlack));
  EXPECT_TRUE(Near(At(50, 81), kBlack));
  // White at alpha 0.5 over black: 1 * 0.5 + 0 * 0.5 = 0.5.
  EXPECT_TRUE(Near(At(250, 50), {0.5f, 0.5f, 0.5f}));
}

TEST_F(UiDrawTest, CanvasesScaleFromTheirReferenceResolution) {
  engine::Canvas* canvas = MakeCanvas();
  canvas->referenceResolution = {1920, 1080};  // six times the screen: 1 pixel is 6 units
  // Divided by six, this covers x 160 to 320 and y 0 to 90, the lower right quarter. The probes
  // are the centres of three quarters: (240, 45) is inside, (80, 45) and (240, 135) are outside.
  MakeImage(canvas->gameObject(), 960, 0, 960, 540, {1, 0, 0, 1});
  Draw();
  EXPECT_TRUE(Near(At(kWidth * 0.75f, kHeight * 0.25f), {1, 0, 0}));
  EXPECT_FALSE(Near(At(kWidth * 0.25f, kHeight * 0.25f), {1, 0, 0}));
  EXPECT_FALSE(Near(At(kWidth * 0.75f, kHeight * 0.75f), {1, 0, 0}));
}

TEST_F(UiDrawTest, AFilledImageShowsOnlyItsFillAmount) {
  GameObject& c = Backdrop(*MakeCanvas());
  Image* bar = MakeImage(c, 0, 0, 200, 40, {1, 1, 0, 1});
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  bar->fillAmount = 0.25f;
  Draw();
  // A quarter of 200 is 50 pixels from the left, so x 40 is filled and x 60 is not.
  EXPECT_TRUE(Near(At(40, 20), {1, 1, 0}));
  EXPECT_TRUE(Near(At(60, 20), kBlack));
  // At zero even the left end, which was filled before, has to show the backdrop.
  bar->SetFillAmount(0);
  Draw();
  EXPECT_TRUE(Near(At(10, 20), kBlack));
}

TEST_F(UiDrawTest, ASpriteIsDrawnFromItsPngTimesTheImageColour) {
  namespace fs = std::filesystem;
  // The process id keeps test programs running at the same time out of each other's folder.
  fs::path assets = fs::temp_directory_path() / ("render-sprites-" + std::to_string(::getpid()));
  engine::RgbaImage sprite(4, 2);  // left half red, right half blue, top row first
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) sprite.Set(x, y, x < 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
  std::string error;
  // The file's folder and name have to match what the image looks up: "Flag" is found as
  // sprites/Flag.png under the assets root.
  ASSERT_TRUE(engine::WritePng(assets / "sprites" / "Flag.png", sprite, error)) << error;
  engine::SceneManager::SetAssetsRoot(assets);

  GameObject& c = Backdrop(*MakeCanvas());
  Image* flag = MakeImage(c, 0, 0, 160, 80, Color::white());
  flag->sprite = "Flag";
  Image* tinted = MakeImage(c, 160, 100, 160, 80, {0.5f, 1, 1, 1});
  tinted->sprite = "Flag";
  Image* missing = MakeImage(c, 0, 100, 100, 60, {0, 1, 0, 1});
  missing->sprite = "NoSuchSprite";
  Draw();
  // Each of the four sprite columns is stretched to 40 pixels, so x 20 and x 140 are the centres
  // of the outermost ones, far from the seam at 80 where smoothing could mix red and blue.
  EXPECT_TRUE(Near(At(20, 40), {1, 0, 0}));
  EXPECT_TRUE(Near(At(140, 40), {0, 0, 1}));
  // Also the centre of a red column, 20 pixels into the tinted image: (1, 0, 0) times (0.5, 1, 1)
  // gives (0.5, 0, 0).
  EXPECT_TRUE(Near(At(180, 140), {0.5f, 0, 0}));
  EXPECT_TRUE(Near(At(50, 130), {0, 1, 0})) << "an image whose sprite has no file shows its colour";
  fs::remove_all(assets);
}

TEST_F(UiDrawTest, ATextShowsItsPlainTextInItsColour) {
  if (engine::TextCache::FindFont().empty()) GTEST_SKIP() << "no font on this machine (Debian's fonts-dejavu-core)";
  GameObject& c = Backdrop(*MakeCanvas());
  GameObject* label = MakeBox(c, 10, 10, 300, 100, "Label");
  auto* text = label->AddComponent<engine::Text>();
  text->color = {1, 1, 1, 1};
  text->fontSize = 60;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->text = "<color=red>GO</color>";
  Draw();
  int lit = 0, red = 0;
  for (int x = 10; x < 310; ++x)
    for (int y = 10; y < 110; ++y) {
      Color p = At(x, y);
      // Smoothed glyph edges are greys between white and black. The high bound counts only solid
      // strokes, and a grey can't pass as red below because its channels are equal.
      if (p.r > 0.8f && p.g > 0.8f && p.b > 0.8f) ++lit;
      if (p.r > 0.5f && p.g < 0.3f) ++red;
    }
  EXPECT_GT(lit, 100) << "the glyphs are drawn in the label's colour";
  EXPECT_EQ(red, 0) << "markup is not drawn, nor its colours";
  // Copied because the next Draw replaces the picture.
  engine::RgbaImage rich = picture;
  text->text = "GO";
  Draw();
  // Equal in every pixel, so the tags affect neither the colour nor the width by which the text is
  // centred.
  EXPECT_EQ(picture.pixels, rich.pixels);
  text->text = "";
  Draw();
  EXPECT_TRUE(Near(At(160, 60), kBlack));
}

TEST_F(UiDrawTest, ControlsLookDimmedWhenNotInteractableAndDarkerWhileHeld) {
  GameObject& c = Backdrop(*MakeCanvas());
  Image* img = MakeImage(c, 0, 0, 100, 100, {1, 1, 1, 1});
  auto* button = img->gameObject().AddComponent<engine::Button>();
  Image* gasImg = MakeImage(c, 200, 0, 100, 100, {1, 1, 1, 1});
  auto* gas = gasImg->gameObject().AddComponent<engine::TouchButton>();
  Draw();
  // Baseline: at rest neither control changes its white image, so the later differences come from
  // the two state changes alone.
  EXPECT_TRUE(Near(At(50, 50), {1, 1, 1}));
  EXPECT_TRUE(Near(At(250, 50), {1, 1, 1}));
  button->SetInteractable(false);
  gas->Hold(true);
  Draw();
  EXPECT_TRUE(Near(At(50, 50), {0.39f, 0.39f, 0.39f}));  // 0.78 at half alpha over black
  EXPECT_TRUE(Near(At(250, 50), {0.78f, 0.78f, 0.78f}));
}

// One way to make an image vanish. The function gets the image and the panel around it after both
// are built. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct HideCase {
  const char* name;
  void (*hide)(Image& img, GameObject& panel);
};

class UiHiddenTest : public UiDrawTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(UiHiddenTest, LeavesWhatIsUnderneath) {
  GameObject& c = Backdrop(*MakeCanvas());
  GameObject* panel = MakeBox(c, 0, 0, kWidth, kHeight, "Panel");
  panel->AddComponent<engine::Canvas>();  // a canvas inside the canvas
  Image* img = MakeImage(*panel, 50, 50, 100, 50, {1, 0, 0, 1});
  GetParam().hide(*img, *panel);
  Draw();
  // The centre of the image, which spans x 50 to 150 and y 50 to 100; red here means the case
  // failed to hide it.
  EXPECT_TRUE(Near(At(100, 75), kBlack));
}

// The cases switch off the image itself, switch off something above it, or leave it nothing to
// paint: alpha 0, or a width of 0 with the height kept at 50. The lambdas must stay without
// captures to convert to the plain function pointer.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiHiddenTest,
    ::testing::Values(HideCase{"ObjectInactive", [](Image& i, GameObject&) { i.gameObject().SetActive(false); }},
                      HideCase{"ImageDisabled", [](Image& i, GameObject&) { i.SetEnabled(false); }},
                      HideCase{"ParentInactive", [](Image&, GameObject& p) { p.SetActive(false); }},
                      HideCase{"InnerCanvasDisabled", [](Image&, GameObject& p) { p.GetComponent<engine::Canvas>()->SetEnabled(false); }},
                      HideCase{"Transparent", [](Image& i, GameObject&) { i.SetAlpha(0); }},
                      HideCase{"NoSize", [](Image& i, GameObject&) { i.GetComponent<engine::RectTransform>()->sizeDelta = {0, 50}; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiDrawTest, AHigherSortingOrderIsDrawnOnTopAndChildrenOverParents) {
  // The top canvas is made first on purpose: if creation order decided, the bottom one would cover
  // it.
  engine::Canvas* top = MakeCanvas(5, "Top");
  engine::Canvas* bottom = MakeCanvas(0, "Bottom");
  MakeImage(top->gameObject(), 0, 0, 100, 100, {0, 1, 0, 1});
  Image* parent = MakeImage(bottom->gameObject(), 0, 0, 200, 100, {1, 0, 0, 1});
  MakeImage(parent->gameObject(), 150, 0, 50, 50, {0, 0, 1, 1});
  Draw();
  // Both canvases have an image here, so green shows that the sorting order won. At (125, 75) only
  // the red parent lies, and at (175, 25) its blue child covers it.
  EXPECT_TRUE(Near(At(50, 50), {0, 1, 0}));
  EXPECT_TRUE(Near(At(125, 75), {1, 0, 0}));
  EXPECT_TRUE(Near(At(175, 25), {0, 0, 1}));
}

TEST_F(UiDrawTest, AnObjectTurnedAboutItsPivotIsDrawnTurned) {
  GameObject& c = Backdrop(*MakeCanvas());
  GameObject* bar = MakeBox(c, 160, 90, 120, 20, "Needle");
  auto* rt = bar->GetComponent<engine::RectTransform>();
  // Moving the pivot to the middle makes (160, 90) the bar's centre instead of its corner, so it
  // spans x 100 to 220 and y 80 to 100.
  rt->pivot = {0.5f, 0.5f};
  bar->AddComponent<Image>()->color = {1, 1, 1, 1};
  Draw();
  EXPECT_TRUE(Near(At(210, 90), {1, 1, 1}));
  EXPECT_TRUE(Near(At(160, 140), kBlack));
  bar->transform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn: now it stands upright
  Draw();
  // The same two points, each 50 pixels from the pivot and so within the bar's half length of 60,
  // swap colours: upright, the bar spans x 150 to 170 and y 30 to 150.
  EXPECT_TRUE(Near(At(210, 90), kBlack));
  EXPECT_TRUE(Near(At(160, 140), {1, 1, 1}));
}

TEST_F(UiDrawTest, SlidersShowTheirValueAndTogglesTheirState) {
  GameObject& c = Backdrop(*MakeCanvas());
  auto* slider = MakeBox(c, 0, 100, 200, 40, "Volume")->AddComponent<engine::Slider>();
  slider->SetValue(0.5f);
  auto* toggle = MakeBox(c, 0, 0, 150, 50, "Sound")->AddComponent<engine::Toggle>();
  toggle->SetIsOnWithoutNotify(true);
  Draw();
  // Read before the second Draw replaces the picture. The colours are compared with each other
  // instead of fixed values, so the test doesn't depend on the exact look of the controls.
  Color fill = At(50, 120), past = At(150, 120), check = At(25, 25);
  EXPECT_FALSE(Near(fill, kBlack));
  EXPECT_TRUE(Near(past, kBlack));
  slider->SetValue(1);
  toggle->SetIsOnWithoutNotify(false);
  Draw();
  // At full value the fill reaches the point that was black at one half, in the colour seen at x
  // 50 before.
  EXPECT_TRUE(Near(At(150, 120), fill));
  EXPECT_FALSE(Near(At(25, 25), check));
}

TEST_F(UiDrawTest, AMinimapCameraIsDrawnInsideTheMap) {
  // The main camera looks at empty sky; the map camera looks down on a red box.
  t.engine.CreateGameObject("Main")->AddComponent<engine::Camera>()->gameObject().tag = "MainCamera";
  auto* mapCam = t.engine.CreateGameObject("MapCam")->AddComponent<engine::Camera>();
  mapCam->orthographic = true;
  mapCam->orthographicSize = 10;
  mapCam->transform().SetPosition({500, 50, 0});
  mapCam->transform().SetEulerAngles({90, 0, 0});
  auto* box = t.engine.CreateGameObject("Box")->AddComponent<engine::MeshRenderer>();
  box->transform().SetPosition({500, 0, 0});
  box->size = {4, 1, 4};
  box->color = {1, 0, 0, 1};
  engine::Canvas* canvas = MakeCanvas();
  GameObject* map = MakeBox(canvas->gameObject(), 200, 60, 100, 100, "Minimap");
  map->AddComponent<Image>()->color = {0, 0, 0, 1};
  GameObject* icons = MakeBox(*map, 10, 10, 80, 80, "Icons");
  auto* mm = map->AddComponent<engine::MiniMapController>();
  mm->mapCamera = mapCam;
  mm->iconRoot = icons->GetComponent<engine::RectTransform>();
  Draw();
  Color centre = At(250, 110);
  EXPECT_GT(centre.r, 0.4f);
  EXPECT_LT(centre.g, 0.15f);
  EXPECT_TRUE(Near(At(212, 112), Renderer::SkyColor())) << "inside the icon root: the map camera's sky";
  EXPECT_TRUE(Near(At(205, 112), kBlack)) << "the map's own image around its icon root";
  engine::Camera* main = engine::Camera::main();
  ASSERT_TRUE(main);
  EXPECT_TRUE(Near(At(100, 110), Renderer::SkyColorToward(main->ScreenPointToRay({100, 110}).direction))) << "the main view";
  mapCam->SetEnabled(false);
  Draw();
  EXPECT_TRUE(Near(At(250, 110), kBlack));
}

}  // namespace
}  // namespace render_test
