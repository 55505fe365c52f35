// The shapes the UI renderer fills: filled images cover their fill amount of the rectangle in the
// right place, and rotations turn about the pivot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/UiRenderer.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

float Area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) / 2;
}

// Whether q lies in the fan of triangles from the first point, as the shape is drawn (a radial fill
// past half a turn is not convex, but every part of it is seen from its pivot).
bool Inside(const std::vector<Vec2>& p, Vec2 q) {
  auto side = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (size_t i = 1; i + 1 < p.size(); ++i) {
    float d1 = side(p[0], p[i], q), d2 = side(p[i], p[i + 1], q), d3 = side(p[i + 1], p[0], q);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  Vec2 filled, empty;  // a point of each, in the 0..100 x 0..50 rectangle
};

class FilledImage : public ::testing::TestWithParam<FillCase> {};

TEST_P(FilledImage, CoversItsAmountOfTheRectangle) {
  const FillCase& c = GetParam();
  Rect r{0, 0, 100, 50};
  auto pts = FilledArea(r, static_cast<int>(c.method), c.amount);
  // Radial 90 sweeps a quarter turn of a rectangle that is not square: the area is not in
  // proportion, so it is checked by its points only.
  if (c.method != FillMethod::Radial90) {
    EXPECT_NEAR(Area(pts), 5000 * c.amount, 1);
  }
  EXPECT_TRUE(Inside(pts, c.filled));
  EXPECT_FALSE(Inside(pts, c.empty));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FilledImage,
    ::testing::Values(FillCase{"HorizontalFromTheLeft", FillMethod::Horizontal, 0.3f, {10, 25}, {50, 25}},
                      FillCase{"VerticalFromTheBottom", FillMethod::Vertical, 0.5f, {50, 10}, {50, 40}},
                      FillCase{"Radial360FromTheBottomClockwise", FillMethod::Radial360, 0.25f, {20, 10}, {80, 10}},
                      FillCase{"Radial360ThreeQuarters", FillMethod::Radial360, 0.75f, {80, 40}, {80, 10}},
                      FillCase{"Radial180FromTheLeft", FillMethod::Radial180, 0.5f, {10, 40}, {90, 40}},
                      FillCase{"Radial90FromTheTop", FillMethod::Radial90, 0.5f, {5, 45}, {95, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilledImageEnds, NothingAtZeroAndTheWholeRectangleAtOne) {
  Rect r{10, 20, 30, 40};
  for (int m = 0; m <= 4; ++m) {
    EXPECT_TRUE(FilledArea(r, m, 0).empty()) << "method " << m;
    EXPECT_TRUE(FilledArea(r, m, -1).empty()) << "method " << m;
    EXPECT_NEAR(Area(FilledArea(r, m, 1)), 1200, 1e-2f) << "method " << m;
    EXPECT_NEAR(Area(FilledArea(r, m, 3)), 1200, 1e-2f) << "method " << m;
  }
}

TEST(Affine2, TurnsAboutThePivotAndComposes) {
  Affine2 quarter = Affine2::RotateAbout({10, 10}, kPi / 2);
  Vec2 pivot = quarter.Apply({10, 10});
  EXPECT_NEAR(pivot.x, 10, 1e-5f);
  EXPECT_NEAR(pivot.y, 10, 1e-5f);
  Vec2 p = quarter.Apply({20, 10});  // counter-clockwise: right of the pivot goes above it
  EXPECT_NEAR(p.x, 10, 1e-4f);
  EXPECT_NEAR(p.y, 20, 1e-4f);
  Vec2 half = (quarter * quarter).Apply({20, 10});
  EXPECT_NEAR(half.x, 0, 1e-4f);
  EXPECT_NEAR(half.y, 10, 1e-4f);
  EXPECT_TRUE(Affine2{}.identity());
  EXPECT_FALSE(quarter.identity());
}

}  // namespace
}  // namespace engine
