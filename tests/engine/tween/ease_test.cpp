// Easing curves: exact ends, the expected shape in between.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Holds each curve in a table to the same terms: 0 at the start, 1 at the end, a known midpoint,
// and a stated answer to whether it leaves 0..1 in between. Each row becomes its own test of
// Evaluate and shares no state with the others. A new curve needs only a new row.
struct EaseCase {
  Ease ease;
  float half;        // value at 0.5
  bool overshoots;   // leaves 0..1 somewhere
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, HitsTheEndsExactlyAndHasItsShape) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(Evaluate(c.ease, 0), 0);
  EXPECT_EQ(Evaluate(c.ease, 1), 1);
  // Input outside 0..1 gives the nearest end value; the curve is not continued.
  EXPECT_EQ(Evaluate(c.ease, -0.5f), 0);
  EXPECT_EQ(Evaluate(c.ease, 1.5f), 1);
  EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-3f);
  bool outside = false;
  // The midpoint alone cannot show an overshoot: InOutBack is 0.5 there yet leaves the range
  // elsewhere. The small margin keeps rounding from counting as leaving.
  for (int i = 1; i < 100; ++i) {
    float v = Evaluate(c.ease, i / 100.0f);
    outside |= v < -1e-4f || v > 1 + 1e-4f;
  }
  EXPECT_EQ(outside, c.overshoots);
}

INSTANTIATE_TEST_SUITE_P(Tween, EaseCurve,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f, false}, EaseCase{Ease::InQuad, 0.25f, false},
                                           EaseCase{Ease::OutQuad, 0.75f, false}, EaseCase{Ease::InOutQuad, 0.5f, false},
                                           EaseCase{Ease::InCubic, 0.125f, false}, EaseCase{Ease::OutCubic, 0.875f, false},
                                           EaseCase{Ease::InOutCubic, 0.5f, false}, EaseCase{Ease::InSine, 0.2929f, false},
                                           EaseCase{Ease::OutSine, 0.7071f, false}, EaseCase{Ease::InOutSine, 0.5f, false},
                                           EaseCase{Ease::InBack, -0.0877f, true}, EaseCase{Ease::OutBack, 1.0877f, true},
                                           EaseCase{Ease::InOutBack, 0.5f, true}, EaseCase{Ease::OutBounce, 0.7656f, false},
                                           EaseCase{Ease::OutElastic, 1.0156f, true}));

}  // namespace
}  // namespace engine
