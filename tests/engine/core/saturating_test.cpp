// Readouts and stored counters convert and add without undefined behaviour, whatever the input.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Math.h"

namespace {

// Table-driven checks of the clamping float-to-int conversion and int addition from
// engine/core/Math.h. Each table pairs inputs with the expected result, and these two limits are
// the values at which both functions stop.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Saturating, FloatsBecomeWholeNumbersForAnyInput) {
  struct Case {
    float in;
    int out;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // 2147483520 is the largest float below 2^31 and still converts exactly, while 2147483648.f is
  // one past kMax and clamps.
  const Case cases[] = {
      {0.f, 0},     {12.9f, 12},  {-12.9f, -12}, {std::numeric_limits<float>::quiet_NaN(), 0},
      {inf, kMax},  {-inf, kMin}, {1e30f, kMax}, {-1e30f, kMin},
      {2147483520.f, 2147483520}, {2147483648.f, kMax}, {-2147483648.f, kMin},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::SaturatingInt(c.in), c.out) << c.in;
}

TEST(Saturating, CountersStopAtTheEnds) {
  struct Case {
    int a, b, sum;
  };
  const Case cases[] = {
      {1, 2, 3}, {kMax, 1, kMax}, {kMax - 1, 1, kMax}, {kMax, kMax, kMax}, {kMin, -1, kMin}, {kMin, kMax, -1},
      {0, kMin, kMin}, {-5, 5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
