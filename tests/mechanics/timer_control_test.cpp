/*
 * Drives a TimerControl frame by frame through start, pause, penalty and end, and checks the bar's
 * width, the seconds shown and the onTimeUp message. TimerScreen links the timer to a Controller
 * that counts messages and, unless told not to, to a bar and a text, then runs one frame so that
 * start can read the bar. The tests call StartCountDown and step the clock, so times count from
 * that call. Many checks sit one frame before the end and then on it, which needs exact frame
 * times.
 */
#include "mechanics/timer_control.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.hpp"

namespace velora {
namespace {
using platform::Harness;

// 128 frames a second: every frame time is exact in binary, so "exactly
// 15 s left" is exactly that.
constexpr int kFps = 128;
// The cast drops a part frame, so pass multiples of 1/128 s: 1.5 s is 192 frames, but 0.1 s would
// be 12.8 and become 12.
int frames(double seconds) { return static_cast<int>(seconds * kFps); }

// Stands in for the game that is told when the time is up. The handler is found by its message
// name, so that string must match the one the timer sends.
class Controller : public platform::Component {
 public:
  Controller() {
    on("onTimeUp", [this] { ++time_ups; });
  }
  // A count and not a flag, so that a message sent twice is noticed.
  int time_ups = 0;
};

struct TimerScreen {
  Harness h;
  Controller& game = h.engine().create("Game").add<Controller>();
  platform::RectTransform& bar = h.engine().create("Bar").add<platform::RectTransform>();
  platform::Text& count = h.engine().create("Count").add<platform::Text>();
  TimerControl& timer = h.engine().create("Timer").add<TimerControl>();

  explicit TimerScreen(bool with_displays = true) {
    // Set before the first frame, so that no frame runs at another rate.
    h.engine().clock().set_target_fps(kFps);
    // The width must be in place before the step below, because start takes fullScale from it.
    bar.size_delta = {600, 40};
    timer.theControl = &game.object();
    timer.fullScale = 123;  // a layout value, replaced by the bar's width
    if (with_displays) {
      timer.theScale = &bar;
      timer.txtCount = &count;
    }
    h.step();  // the screen starts
  }
  float width() const { return bar.size_delta.x; }
};

TEST(TimerControl, StartShowsTheLimitAndAFullBar) {
  TimerScreen s;
  EXPECT_EQ(s.timer.fullScale, 600) << "fullScale comes from the bar at start";
  // A wrong width, put right by StartCountDown itself: no frame runs before the checks that
  // follow.
  s.bar.size_delta.x = 10;
  s.timer.StartCountDown(30);
  EXPECT_EQ(s.count.text, "30") << "the limit shows at once";
  EXPECT_EQ(s.width(), 600) << "the bar is full";
  EXPECT_EQ(s.bar.size_delta.y, 40) << "the height is never touched";
  // With the full 30 s left, whole seconds plus one would give 31, so this frame checks that the
  // text stays at the limit.
  s.h.engine().clock().set_time_scale(0);
  s.h.step();
  EXPECT_EQ(s.count.text, "30") << "a frame step before any time has gone still shows the limit";
  s.h.engine().clock().set_time_scale(1);
  // 127 frames leave a little over 29 s, which still shows as 30.
  s.h.step(frames(1) - 1);
  EXPECT_EQ(s.count.text, "30") << "still 30 during the first second";
  EXPECT_TRUE(s.timer.counting) << "running";
}

TEST(TimerControl, BarAndSecondsFollowTheTimeLeft) {
  struct Case {
    double elapsed;
    float width;
    // Whole seconds left plus one: 15 s left shows 16, 14.5 s shows 15 and 0.5 s shows 1. The bar
    // loses 600 / 30 = 20 a second, so 14.5 s left is a width of 290.
    const char* shown;
  };
  // A 30 s countdown on a 600-wide bar.
  const Case cases[] = {
      {0.5, 590, "30"}, {1, 580, "30"}, {15, 300, "16"}, {15.5, 290, "15"}, {29.5, 10, "1"},
  };
  for (const Case& c : cases) {
    TimerScreen s;
    s.timer.StartCountDown(30);
    s.h.step(frames(c.elapsed));
    EXPECT_FLOAT_EQ(s.width(), c.width) << c.elapsed << " s into the countdown";
    EXPECT_EQ(s.count.text, c.shown) << c.elapsed << " s into the countdown";
    EXPECT_EQ(s.bar.size_delta.y, 40) << "the height is never touched";
  }
}

TEST(TimerControl, FollowsTheTimeScale) {
  TimerScreen s;
  s.timer.StartCountDown(30);
  s.h.engine().clock().set_time_scale(0.5f);
  s.h.step(frames(2));
  EXPECT_FLOAT_EQ(s.width(), 580) << "2 s at half speed are 1 s of game time";
  s.h.engine().clock().set_time_scale(0);
  s.h.step(frames(60));
  EXPECT_FLOAT_EQ(s.width(), 580) << "a stopped clock stops the countdown";
  EXPECT_EQ(s.game.time_ups, 0) << "no time is up while the clock stands";
  s.h.engine().clock().set_time_scale(1);
  // One second of game time is used up, so 29 more at full speed make the 30.
  s.h.step(frames(29));
  EXPECT_EQ(s.game.time_ups, 1) << "the rest of the time runs out as usual";
}

TEST(TimerControl, PauseAndResumeAddTheLengthOfThePause) {
  TimerScreen s;
  s.timer.StartCountDown(30);
  s.h.step(frames(5));
  s.timer.onPause();
  EXPECT_FALSE(s.timer.counting) << "a pause stops the counting";
  // After 5 s, 25 s are left: a width of 500 and the text 26. Both must survive the pause and the
  // resume.
  const float at_pause = s.width();
  const std::string shown_at_pause = s.count.text;
  s.h.step(frames(10));
  EXPECT_EQ(s.width(), at_pause) << "nothing moves while paused";
  s.timer.onResume();
  EXPECT_TRUE(s.timer.counting) << "resume counts again";
  EXPECT_EQ(s.width(), at_pause) << "the bar keeps the width it had at the pause";
  EXPECT_EQ(s.count.text, shown_at_pause) << "and the seconds the text showed";
  // 5 s run, 10 s paused and 25 s run put the end 40 s after the start; this stops one frame short
  // of it.
  s.h.step(frames(25) - 1);
  EXPECT_EQ(s.game.time_ups, 0) << "10 s of pause moved the end 10 s later";
  s.h.step();
  EXPECT_EQ(s.game.time_ups, 1) << "the end, 10 s late";
}

TEST(TimerControl, PenaltyShortensOrEndsTheCountdownOnce) {
  struct Case {
    double left;
    float penalty;
    // True when the penalty takes all that is left, an exact match such as 1 s off 1 s included.
    // The message then goes out inside penaltyTime, before another frame runs.
    bool ends_at_once;
  };
  const Case cases[] = {{5, 1, false}, {0.5, 1, true}, {1, 1, true}, {1, 30, true}};
  for (const Case& c : cases) {
    TimerScreen s;
    s.timer.StartCountDown(30);
    s.h.step(frames(30 - c.left));
    s.timer.penaltyTime(c.penalty);
    EXPECT_EQ(s.game.time_ups, c.ends_at_once ? 1 : 0) << c.penalty << " s off " << c.left << " s left";
    EXPECT_EQ(s.timer.counting, !c.ends_at_once) << c.penalty << " s off " << c.left << " s left";
    if (!c.ends_at_once) {
      // 5 s less 1 s leaves 4 s, or 512 frames: 511 pass in silence and the next one sends the
      // message.
      const double remaining = c.left - c.penalty;
      s.h.step(frames(remaining) - 1);
      EXPECT_EQ(s.game.time_ups, 0) << remaining << " s remain";
      s.h.step();
    } else {
      // More frames after the early end, to catch a second message from the same countdown.
      s.h.step(frames(5));
    }
    EXPECT_EQ(s.game.time_ups, 1) << "onTimeUp is sent once, " << c.penalty << " s off " << c.left << " s left";
  }
}

TEST(TimerControl, TimeUpIsSentOnceToTheController) {
  TimerScreen s;
  s.timer.StartCountDown(30);
  // 3839 of 3840 frames, so 1/128 s is left.
  s.h.step(frames(30) - 1);
  EXPECT_EQ(s.game.time_ups, 0) << "a frame before the end";
  EXPECT_EQ(s.count.text, "1") << "the last fraction of a second shows 1";
  s.h.step();
  EXPECT_EQ(s.game.time_ups, 1) << "sent in the frame the end is reached";
  EXPECT_FALSE(s.timer.counting) << "sending onTimeUp stops the countdown";
  s.h.step(frames(5));
  EXPECT_EQ(s.game.time_ups, 1) << "and never again";
  // Started straight after the last one ended, with no other call to make the timer ready again.
  s.timer.StartCountDown(2);
  EXPECT_EQ(s.count.text, "2") << "a new countdown restarts with its own limit";
  s.h.step(frames(2));
  EXPECT_EQ(s.game.time_ups, 2) << "the new countdown ends on its own time";
}

TEST(TimerControl, ClearingCountingStopsWithoutAMessage) {
  TimerScreen s;
  s.timer.StartCountDown(30);
  s.h.step(frames(3));
  s.timer.counting = false;
  // 27 s were left, so 40 s run well past the point where the message would have come.
  s.h.step(frames(40));
  EXPECT_EQ(s.game.time_ups, 0) << "a game that clears counting gets no onTimeUp";
}

TEST(TimerControl, RunsOnTheClockAloneWithoutBarOrText) {
  TimerScreen s(/*with_displays=*/false);
  s.timer.StartCountDown(2);
  // Takes 2 s down to 1.5 s, or 192 frames. It also runs penaltyTime with nothing linked.
  s.timer.penaltyTime(0.5f);
  s.h.step(frames(1.5) - 1);
  EXPECT_EQ(s.game.time_ups, 0) << "the penalty took 0.5 s off";
  s.h.step();
  EXPECT_EQ(s.game.time_ups, 1) << "the countdown ends on time with nothing to show it on";
  EXPECT_EQ(s.width(), 600) << "an unlinked bar is left alone";
  EXPECT_EQ(s.count.text, "") << "an unlinked text is left alone";
}

}  // namespace
}  // namespace velora
