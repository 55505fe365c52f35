// Drawing speed in Mesa's software renderer, off-screen at 1280 x 720: a street of 400 boxes on a
// ground plane seen from a driver's camera, with a HUD over it (panels, a filled bar, buttons and
// labels, one label changing every frame as a speedometer does), and the same with a minimap camera
// drawing the street a second time into its corner. The "fps" counter is frames per second; the
// target is 60 or more.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/vehicle/MiniMapController.h"
#include "engine/vehicle/VehicleTypes.h"

namespace {

using namespace engine;

// The window, the screen resolution and each Draw call share this one size, and kBoxes fills a
// street of 20 rows by 20 columns.
constexpr int kWidth = 1280, kHeight = 720, kBoxes = 400;

// Anchors and pivot are the same point, so pos is the offset from that point of the parent to the
// same point of the new rectangle, and size is its real size. With {1, 1} and {-40, -30}, the top
// right corner lies 40 left of and 30 below the parent's.
RectTransform* Rect(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = Engine::Current().CreateGameObject(name, &parent.transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

Image* Panel(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Color c) {
  auto* img = Rect(parent, name, anchor, pos, size)->gameObject().AddComponent<Image>();
  img->color = c;
  return img;
}

// The anchors span the whole parent and sizeDelta is zero, so the text area follows the panel's
// size and the centred text lands in its middle.
Text* Label(GameObject& parent, const char* text, int size) {
  GameObject* o = Engine::Current().CreateGameObject("Label", &parent.transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::white();
  return t;
}

// Members are destroyed in reverse order: the renderer goes first, while the window it draws with
// still exists, and the engine goes last. Keep this declaration order.
struct World {
  Engine engine;
  std::unique_ptr<RenderWindow> window;
  std::unique_ptr<Renderer> renderer;
  Text* speed = nullptr;
  MiniMapController* map = nullptr;

  // Returns false with error filled by the step that failed, leaving the object half built; Get
  // then deletes it. The component types are registered before the scene uses them, and the window
  // opens before the renderer's Init.
  bool Build(std::string& error) {
    Log::SetConsoleLevel(LogLevel::Warning);
    RegisterUiComponents();
    RegisterRenderComponents();
    RegisterVehicleComponents();
    engine.CreateScene("Bench");
    WindowOptions o;
    o.offscreen = true;
    o.width = kWidth;
    o.height = kHeight;
    window = RenderWindow::Open(o, error);
    if (!window) return false;
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init(error)) return false;
    Screen::SetResolution(kWidth, kHeight);

    GameObject* cam = engine.CreateGameObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->farClipPlane = 600;
    cam->transform().SetPosition({0, 6, -20});
    cam->transform().SetEulerAngles({12, 0, 0});
    auto* ground = engine.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
    ground->shape = PrimitiveShape::Plane;
    ground->size = {600, 1, 600};
    ground->color = {0.35f, 0.5f, 0.3f};
    for (int i = 0; i < kBoxes; ++i) {
      auto* b = engine.CreateGameObject("Building")->AddComponent<MeshRenderer>();
      // For i = 45, row is 2 and col is 5, so the box stands at x = -54, z = 24. The + 6 puts
      // columns 9 and 10 at x = -6 and 6, leaving a gap from -3 to 3 in front of the camera at x =
      // 0.
      int row = i / 20, col = i % 20;
      // Heights run from 4 to 20 and are the same in every run, so timings stay comparable; i = 45
      // gives 1665 % 17 = 16, a height of 20.
      float h = 4.0f + static_cast<float>((i * 37) % 17);
      b->size = {6, h, 6};
      b->transform().SetPosition({(col - 10) * 12.0f + 6, h / 2, row * 12.0f});
      b->color = {0.4f + 0.03f * (i % 7), 0.4f + 0.04f * (i % 5), 0.45f + 0.05f * (i % 3)};
    }

    GameObject* hud = engine.CreateGameObject("HUD");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>();
    const Color button{0.2f, 0.45f, 0.85f, 1};
    for (int i = 0; i < 3; ++i)
      Label(Panel(*hud, "TopButton", {1, 1}, {-40.0f - 280 * i, -30}, {260, 90}, button)->gameObject(), "Pause", 40);
    Panel(*hud, "HealthBase", {0, 1}, {40, -40}, {500, 50}, {0, 0, 0, 0.6f});
    // Inset by 5 on each side of HealthBase: 45 = 40 + 5, 490 = 500 - 10 and 40 = 50 - 10.
    Image* health = Panel(*hud, "Health", {0, 1}, {45, -45}, {490, 40}, {0.2f, 0.8f, 0.2f, 1});
    health->type = ImageType::Filled;
    health->fillMethod = FillMethod::Horizontal;
    health->fillAmount = 0.7f;
    Label(Panel(*hud, "Timer", {0.5f, 1}, {0, -20}, {260, 80}, {0, 0, 0, 0.6f})->gameObject(), "01:23", 48);
    speed = Label(Panel(*hud, "Speed", {1, 0}, {-460, 40}, {220, 90}, {0, 0, 0, 0.6f})->gameObject(), "0", 48);
    // Two columns, filled from the bottom up: i = 4 gives column 0, row 2, at (40, 440).
    for (int i = 0; i < 5; ++i) Panel(*hud, "Control", {0, 0}, {40.0f + 200 * (i % 2), 40.0f + 200 * (i / 2)}, {180, 180}, {1, 1, 1, 0.35f});
    for (int i = 0; i < 10; ++i) Panel(*hud, "Strip", {0, 1}, {40.0f + 50 * i, -120}, {40, 40}, {1, 0.8f, 0.1f, 0.5f});
    Image* minimap = Panel(*hud, "Minimap", {1, 0.5f}, {-40, 0}, {300, 300}, {0, 0, 0, 1});
    GameObject* mapCam = engine.CreateGameObject("MapCamera");
    auto* mc = mapCam->AddComponent<Camera>();
    mc->orthographic = true;
    mc->orthographicSize = 80;
    mapCam->transform().SetPosition({0, 200, 100});
    mapCam->transform().SetEulerAngles({90, 0, 0});
    map = minimap->gameObject().AddComponent<MiniMapController>();
    map->mapCamera = mc;
    // DrawFrames switches this on or off for each run.
    map->SetEnabled(false);
    return true;
  }
};

// Shared by both benchmarks and all their runs; made by Get on first use, deleted at the end of
// main.
World* g_world = nullptr;

// Builds the world once, before the caller's timed loop. On failure it marks the run as skipped
// and leaves g_world null, so the next call tries again.
World* Get(benchmark::State& state) {
  if (!g_world) {
    auto* w = new World();
    std::string error;
    if (!w->Build(error)) {
      state.SkipWithError(("no off-screen OpenGL: " + error).c_str());
      delete w;
      return nullptr;
    }
    g_world = w;
  }
  return g_world;
}

void DrawFrames(benchmark::State& state, bool minimap) {
  World* w = Get(state);
  if (!w) return;
  // Set in both cases, because the shared world keeps the state of the run before.
  w->map->SetEnabled(minimap);
  long frame = 0;
  for (auto _ : state) {
    w->speed->SetText(std::to_string(frame++ % 180));
    // A fixed time step, so the scene advances equally per frame however long drawing takes.
    w->engine.Tick(1.0f / 60);
    w->renderer->Draw(kWidth, kHeight);
    glFinish();  // the software renderer draws on other threads: wait for the picture
  }
  // kIsRate divides the frame count by the elapsed time: 240 frames in 2 s show as 120.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["instances"] = w->renderer->stats().instances;
}

void BM_BoxesAndHud(benchmark::State& state) { DrawFrames(state, false); }
void BM_BoxesHudAndMinimap(benchmark::State& state) { DrawFrames(state, true); }

// Wall-clock time is needed here, since the main thread's CPU time would miss work done on the
// drawing threads.
BENCHMARK(BM_BoxesAndHud)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BoxesHudAndMinimap)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Still null if no benchmark ran or every build failed; deleting null does nothing.
  delete g_world;
  return 0;
}
