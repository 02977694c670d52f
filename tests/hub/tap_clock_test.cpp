#include "hub/tap_clock.hpp"

#include <gtest/gtest.h>

namespace velora {
namespace {

TEST(TapClock, HeadlessEventsAreOnTheFrameClockAlready) {
  TapClock clock(true);
  EXPECT_DOUBLE_EQ(clock.to_unscaled(4.9, 5.0, 5.01), 4.9) << "taken as stamped";
}

TEST(TapClock, WindowEventsAreMovedOntoTheFrameClock) {
  // SDL's clock runs 2 s ahead of the frame clock (start-up, capped frames).
  TapClock clock(false);
  constexpr double kFrame = 0.01;
  // A tap late in the frame interval gives a loose bound first…
  EXPECT_NEAR(clock.to_unscaled(12.008, 10.0, 10.0 + kFrame), 10.0, 1e-9) << "not before the previous frame";
  // …a tap as a frame began tightens it.
  EXPECT_NEAR(clock.to_unscaled(12.01, 10.01, 10.02), 10.01, 1e-9) << "offset learnt: 2 s";
  EXPECT_NEAR(clock.to_unscaled(12.027, 10.02, 10.03), 10.027, 1e-9) << "later taps keep their place in the frame";
  EXPECT_NEAR(clock.to_unscaled(19.0, 10.03, 10.04), 10.04, 1e-9) << "never after the frame that delivers it";
  clock.reset();
  EXPECT_NEAR(clock.to_unscaled(30.5, 20.5, 20.51), 20.5, 1e-9) << "a new song learns the offset afresh";
}

}  // namespace
}  // namespace velora
