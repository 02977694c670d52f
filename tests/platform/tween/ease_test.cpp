/*
 * Checks the easing function in two ways: against hand-computed values inside the range, and by
 * walking the enum's numbers to confirm the rules shared at and beyond both ends.
 */
#include "platform/tween/ease.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {

TEST(Easing, ValuesAtChosenPoints) {
  struct Case {
    Ease curve;
    float t;
    float expected;
  };
  // Worked out by hand from the classic formulas.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InOutBack, 0.75f, 1.0996818f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-5f) << "curve " << static_cast<int>(c.curve) << " at t = " << c.t;
  }
}

TEST(Easing, EveryCurveRunsFromZeroToOneAndClampsOutside) {
  // Relies on the enum's values running from 0 without gaps. A curve numbered above OutElastic is
  // not visited, so the bound must move with it.
  for (int i = 0; i <= static_cast<int>(Ease::OutElastic); ++i) {
    const auto curve = static_cast<Ease>(i);
    EXPECT_NEAR(ease(curve, 0), 0, 1e-6f) << "curve " << i << " must start at 0";
    EXPECT_NEAR(ease(curve, 1), 1, 1e-6f) << "curve " << i << " must end at 1";
    EXPECT_EQ(ease(curve, -3), ease(curve, 0)) << "curve " << i << " below 0 reads as 0";
    EXPECT_EQ(ease(curve, 7), ease(curve, 1)) << "curve " << i << " above 1 reads as 1";
  }
}

}  // namespace
}  // namespace velora::platform
