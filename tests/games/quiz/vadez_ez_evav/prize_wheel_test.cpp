// The prize wheel: which slice stands under the pointer, what a stop
// reports, and how taps, flicks and repeated spins are taken.
#include <gtest/gtest.h>

#include <cmath>

#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "games/quiz/vadez_ez_evav/prize_wheel.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_walk.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

// Slices are centred on multiples of 45°, so the borders lie at 22.5°, 67.5° and so on, and the
// table sits 0.1° either side of some. Whole turns drop out in both directions: 810 - 720 = 90° is
// slice 2, and -45° is the same as 315°, slice 7.
TEST(PrizeWheel, SliceUnderThePointerForATableOfAngles) {
  struct Case {
    float degrees;
    int slice;
  };
  // Eight slices of 45°; a counter-clockwise turn brings the clockwise neighbours up.
  const Case cases[] = {{0, 0},      {22.4f, 0}, {22.6f, 1}, {45, 1},     {90, 2},  {180, 4}, {337.4f, 7},
                        {337.6f, 0}, {359, 0},   {-45, 7},   {-22.6f, 7}, {810, 2}, {-720, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PrizeWheel::slice_at(c.degrees, 8), c.slice) << "turned " << c.degrees << "°";
  }
  EXPECT_EQ(PrizeWheel::slice_at(123, 0), 0) << "a wheel without slices answers 0";
}

// Opens game 8 on its wheel. wheel() and face() are two components of the same object: the first
// takes spins, the second holds the angle in rotation.z. Tests turn the face through either and
// compare the angle with what the screen's texts report.
struct WheelScreen {
  WheelScreen() : h({.screens = app::register_screens, .content = VELORA_TEST_BIN_DIR "/content"}) {
    MyCommon::playingGame = 8;
    h.start("GM8");
    h.step();
  }
  PrizeWheel& wheel() { return *h.find("PrizeWheel")->get<PrizeWheel>(); }
  platform::RectTransform& face() { return *h.find("PrizeWheel")->get<platform::RectTransform>(); }
  bool active(std::string_view name) {
    platform::Object* o = h.find(name);
    return o && o->active_in_hierarchy();
  }
  // Steps until the wheel stands still; false when it still turns after a minute.
  bool run_until_stopped() {
    // Looks before it steps, so it returns on the very frame the wheel is found at rest and a
    // delay measured from the stop is not shortened.
    for (int frame = 0; frame < 120 * 60; ++frame) {
      if (!wheel().spinning()) return true;
      h.step();
    }
    return false;
  }
  platform::Harness h;
};

// The expected seconds come from the angle at rest, not from the angle asked for, as the push may
// move the wheel a little. Stopping near 100° gives slice 2 and 8 seconds; near -100°, which is
// 260°, it gives slice 6 and 6 seconds.
TEST(PrizeWheel, ReportsTheSecondsOfTheSliceItStopsOn) {
  // The layout's slices, clockwise from the pointer, as the wheel art is painted.
  const int painted[8] = {5, 2, 8, 3, 10, 1, 6, 4};
  for (const float stop_near : {0.f, 30.f, 100.f, 200.f, 250.f, 330.f, -100.f}) {
    WheelScreen s;
    // Setting the angle by hand places a chosen slice under the pointer, and the weak spin then
    // triggers the normal stop there.
    s.face().rotation.z = stop_near;
    ASSERT_TRUE(s.wheel().spin(0.5f)) << "a shown wheel takes a spin";
    ASSERT_TRUE(s.run_until_stopped());
    const float stopped = s.face().rotation.z;
    // fmod keeps the sign, so a start at -100 is expected to rest near -100 and not near 260.
    EXPECT_NEAR(stopped, std::fmod(stop_near, 360.f), 0.5f) << "a gentle push barely moves it";
    const int expected = painted[PrizeWheel::slice_at(stopped, 8)];
    EXPECT_EQ(s.h.text("Prize"), "+" + composed_key("", expected) + " s") << "stopped at " << stopped << "°";
    // The 0.8 s before the wheel goes, plus six frames.
    s.h.step_seconds(0.85);
    EXPECT_FALSE(s.active("_Wheel")) << "the wheel goes 0.8 s after its stop";
    EXPECT_EQ(s.h.text("txtPrepListen"), "You have " + composed_key("", expected) + " seconds to listen.\nBe ready")
        << "the listening time is the slice's";
  }
}

TEST(PrizeWheel, FastSpinSlowsDownAndRewardsTheSliceUnderThePointer) {
  WheelScreen s;
  ASSERT_TRUE(s.wheel().spin(-1000)) << "clockwise spin";
  // Starts far above any real speed, so the first frame always passes the comparison.
  double last_speed = 1e9;
  float last_angle = s.face().rotation.z;
  float turned = 0;
  for (int frame = 0; frame < 120 * 30 && s.wheel().spinning(); ++frame) {
    s.h.step();
    // Old angle minus new, because a clockwise spin lowers the angle; a positive step is thus
    // movement in the spin's direction.
    float step = last_angle - s.face().rotation.z;
    // Undoes the jump where the angle wraps: from 5° to 357° the difference is -352, and adding
    // 360 gives the true step of 8°.
    if (step < -180) step += 360;
    const double speed = step * 120.0;
    // The small allowance takes up rounding in the float angles, which multiplying by 120
    // enlarges.
    EXPECT_LE(speed, last_speed + 1e-3) << "never speeds up on its own";
    last_speed = speed;
    last_angle = s.face().rotation.z;
    turned += step;
  }
  EXPECT_FALSE(s.wheel().spinning()) << "it comes to rest";
  EXPECT_GT(turned, 720.f) << "a strong spin turns the wheel a few times";
  EXPECT_EQ(s.h.text("Prize"), "+" + composed_key("", s.wheel().seconds_here()) + " s")
      << "the reward is the slice under the pointer";
}

TEST(PrizeWheel, SpinWhileSpinningOrAfterTheStopIsIgnored) {
  WheelScreen s;
  ASSERT_TRUE(s.h.tap("PrizeWheel")) << "a tap spins the wheel";
  s.h.step();
  EXPECT_TRUE(s.wheel().spinning()) << "spinning after a tap";
  EXPECT_FALSE(s.wheel().spin(500)) << "a second spin while it turns is ignored";
  // tap() reports that the wheel could be hit, not that a spin was accepted; the spin itself is
  // refused as above.
  EXPECT_TRUE(s.h.tap("PrizeWheel")) << "the wheel is still there to tap";
  ASSERT_TRUE(s.run_until_stopped());
  EXPECT_FALSE(s.wheel().spin(500)) << "a stopped wheel waits for its next showing";
  s.h.step_seconds(2.0);
  EXPECT_TRUE(s.active("_Listenning")) << "one spin, one listening panel";
}

TEST(PrizeWheel, FlickSpinsTheWayTheFingerWent) {
  for (const float direction : {1.f, -1.f}) {
    WheelScreen s;
    auto& input = s.h.engine().system<platform::Input>();
    const platform::Rect r = s.face().canvas_rect();
    const platform::Vec2 c = r.center();
    // Four tenths of the width keeps the finger inside the wheel, whose edge is at half the width.
    const float radius = r.w * 0.4f;
    // The events carry their own timestamps, advanced by one frame with each step so that a speed
    // can be worked out from them.
    double t = 1.0;
    auto at = [&](float degrees) {
      const float rad = degrees * 3.14159265f / 180.f;
      return platform::Vec2{c.x + radius * std::cos(rad), c.y + radius * std::sin(rad)};
    };
    input.push_down(0, at(90), t);
    s.h.step();
    // Six moves of 8° in 1/120 s each make 48° in 0.05 s, a flick of 960° per second.
    for (int k = 1; k <= 6; ++k) {
      t += 1.0 / 120;
      input.push_move(0, at(90 + direction * 8.f * static_cast<float>(k)), t);
      s.h.step();
    }
    input.push_up(0, at(90 + direction * 48.f), t);
    s.h.step();
    ASSERT_TRUE(s.wheel().spinning()) << "a flick spins the wheel";
    const float before = s.face().rotation.z;
    s.h.step();
    float moved = s.face().rotation.z - before;
    // Brings the difference into -180 to 180, so that a wrap between the two frames does not look
    // like a turn the other way.
    if (moved > 180) moved -= 360;
    if (moved < -180) moved += 360;
    // Multiplying by the direction lets one check serve both flicks: a turn of -8° after a flick
    // of -1 gives 8.
    EXPECT_GT(moved * direction, 0.f) << "in the flick's direction";
  }
}

}  // namespace
}  // namespace velora
