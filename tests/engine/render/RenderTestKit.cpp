/*
 * Opens one off-screen window on demand and keeps it, with the reason for any failure, in a test
 * environment that outlives the single tests. SetUp asks for that context first, skips the test
 * when there is none, and only then initialises a renderer of the test's own. Draw captures into
 * the picture that At reads.
 */
#include "RenderTestKit.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RenderWindow.h"
#include "engine/ui/UiTypes.h"
#include "engine/vehicle/VehicleTypes.h"

namespace render_test {

namespace {

struct SharedContext : ::testing::Environment {
  std::unique_ptr<engine::RenderWindow> window;
  std::string why;
  bool tried = false;
  void TearDown() override { window.reset(); }
};

SharedContext* g_context = static_cast<SharedContext*>(::testing::AddGlobalTestEnvironment(new SharedContext));

}  // namespace

engine::RenderWindow* Context(std::string& why) {
  // One attempt per program: after a failed open, later tests get the stored reason at once.
  if (!g_context->tried) {
    g_context->tried = true;
    engine::WindowOptions o;
    o.offscreen = true;
    o.width = RenderTest::kWidth;
    o.height = RenderTest::kHeight;
    g_context->window = engine::RenderWindow::Open(o, g_context->why);
  }
  why = g_context->why;
  return g_context->window.get();
}

RenderTest::RenderTest() {
  engine::RegisterUiComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  engine::RegisterVehicleComponents();
  engine::Screen::SetResolution(kWidth, kHeight);
}

void RenderTest::SetUp() {
  std::string why;
  if (!Context(why)) GTEST_SKIP() << "no off-screen OpenGL 3.3 here: " << why;
  renderer = std::make_unique<engine::Renderer>();
  std::string error;
  ASSERT_TRUE(renderer->Init(error)) << error;
}

void RenderTest::Draw() {
  std::string error;
  auto img = renderer->Capture(kWidth, kHeight, error);
  ASSERT_TRUE(img) << error;
  picture = std::move(*img);
}

engine::Color RenderTest::At(float x, float y) const {
  // Image rows run from the top, screen y from the bottom: y 0 reads row 179.
  return picture.At(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
}

}  // namespace render_test
