// A fixture for drawing tests: one off-screen OpenGL context for the whole program (Mesa's software
// renderer, no display needed; the tests skip, saying why, where there is none), a fresh engine per
// test with a small screen, and helpers to read the drawn picture in screen coordinates.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/render/RenderWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/RgbaImage.h"

namespace render_test {

// The shared context, opened on first use; null (with the reason) when it cannot be had.
engine::RenderWindow* Context(std::string& why);

inline ::testing::AssertionResult Near(engine::Color got, engine::Color want, float eps = 0.02f) {
  if (std::fabs(got.r - want.r) <= eps && std::fabs(got.g - want.g) <= eps && std::fabs(got.b - want.b) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ") is not (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

class RenderTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 320, kHeight = 180;

 protected:
  RenderTest();
  void SetUp() override;

  // Draws the current state and keeps the picture.
  void Draw();
  // The drawn pixel at a screen point (pixels from the bottom-left corner).
  engine::Color At(float x, float y) const;
  engine::Color AtCentre() const { return At(kWidth / 2.0f, kHeight / 2.0f); }

  testing_support::TestEngine t;
  std::unique_ptr<engine::Renderer> renderer;
  engine::RgbaImage picture;
};

}  // namespace render_test
