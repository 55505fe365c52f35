// Easing curves for tweens: map the linear progress of a tween (0..1) to the eased progress.
// Back and Elastic curves overshoot past 0 or 1 on purpose.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

// Eased progress for t in 0..1; every curve gives exactly 0 at 0 and exactly 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
