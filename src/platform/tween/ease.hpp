// Easing curves: pure functions from linear progress to eased progress.
//
// ease(curve, t) takes t in 0…1 and gives 0 at t = 0 and 1 at t = 1; the
// Back and Elastic curves overshoot in between (below 0 or above 1). Values
// of t outside 0…1 are clamped. The formulas are the classic ones
// (Penner's), with the usual overshoot of 1.70158 for Back.
#pragma once

#include <cstdint>

namespace velora::platform {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
};

float ease(Ease curve, float t);

}  // namespace velora::platform
