/*
 * Checks the text and the time spent of a TimerUp, which counts up from the start time given to
 * StartToCount. ElapsedScreen links the text and runs one frame; each test then picks a start
 * time, steps the clock and reads the result.
 */
#include "mechanics/timer_up.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

namespace velora {
namespace {
using platform::Harness;

constexpr int kFps = 128;  // exact frame times
constexpr double kFrame = 1.0 / kFps;

struct ElapsedScreen {
  Harness h;
  platform::Text& display = h.engine().create("Time").add<platform::Text>();
  TimerUp& timer = h.engine().create("Timer").add<TimerUp>();
  ElapsedScreen() {
    h.engine().clock().set_target_fps(kFps);
    timer.display = &display;
    h.step();
  }
  double now() { return h.engine().clock().time(); }
};

TEST(TimerUp, ShowsMinutesAndTwoDigitSeconds) {
  struct Case {
    double elapsed;
    const char* shown;
  };
  // Seconds are cut, not rounded, so 59.9 shows 59. Minutes do not roll over into hours: 3661 s is
  // 61 minutes and 1 second.
  const Case cases[] = {
      {0, "0 : 00"},  {7, "0 : 07"},    {59.9, "0 : 59"},  {60, "1 : 00"},
      {90, "1 : 30"}, {720, "12 : 00"}, {3661, "61 : 01"},
  };
  for (const Case& c : cases) {
    ElapsedScreen s;
    // Started `elapsed` seconds before the next frame.
    s.timer.StartToCount(s.now() + kFrame - c.elapsed);
    // This frame moves the clock on by kFrame, which brings the time spent to c.elapsed.
    s.h.step();
    EXPECT_EQ(s.display.text, c.shown) << c.elapsed << " s";
  }
}

TEST(TimerUp, ShowsNothingBeforeItStartsThenCountsFromNow) {
  ElapsedScreen s;
  s.display.text = "--";
  s.h.step(kFps);
  EXPECT_EQ(s.display.text, "--") << "idle until StartToCount";
  s.timer.StartToCount(s.now());
  s.h.step();
  EXPECT_EQ(s.display.text, "0 : 00") << "right after the start";
  // With the frame before, 61 s and 1/128 s have passed.
  s.h.step(kFps * 61);
  EXPECT_EQ(s.display.text, "1 : 01") << "61 s later";
}

TEST(TimerUp, TimeSpentKeepsGrowing) {
  ElapsedScreen s;
  s.timer.StartToCount(s.now());
  s.h.step(kFps * 2);
  EXPECT_FLOAT_EQ(s.timer.getTimeSpent(), 2) << "2 s of game time";
  s.h.step(kFps);
  EXPECT_FLOAT_EQ(s.timer.getTimeSpent(), 3) << "read once at game over; it does not stop";
}

}  // namespace
}  // namespace velora
