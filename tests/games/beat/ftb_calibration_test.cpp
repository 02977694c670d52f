/*
 * Feeds the calibration panel timed touch events and checks the number it proposes, then checks
 * what that number does to a song. The two tests meet only in the store: the first ends with the
 * panel writing RhythmOffsetMs, and the second puts a value under the same key and finds the song
 * clock behind the player's position by that much. The unit is whole milliseconds in the store and
 * seconds on the clocks, so 40 becomes 0.040.
 */
#include "hub/ftb_calibration.hpp"

#include <gtest/gtest.h>

#include "beat_run.hpp"
#include "platform/input/input.hpp"

namespace velora {
namespace {
using testing_beat::BeatRun;

TEST(FTBCalibration, TapsAlongTheClicksProposeAndStoreTheOffset) {
  BeatRun run;
  run.open();
  ASSERT_TRUE(run.wait_list());
  ASSERT_TRUE(run.h().tap("ClickCalibrate"));
  ASSERT_TRUE(run.shown("_Calibration"));
  auto& calibration = *run.h().find("_TheCalibration")->get<FTBCalibration>();
  const platform::FrameClock& clock = run.h().engine().clock();
  const double first_click = clock.unscaled_time();
  platform::Object* pad = platform::find_by_object_path(run.h().engine(), "TapAlong");
  const platform::Vec2 at = pad->get<platform::RectTransform>()->canvas_rect().center();
  auto& input = run.h().engine().system<platform::Input>();
  for (int k = 0; k < FTBCalibration::kTapsNeeded; ++k) {
    // Every target is computed from first_click rather than from the previous tap, so rounding to
    // frames never adds up. The event carries the exact time even though the frame delivering it
    // comes slightly later.
    const double tap = first_click + k * FTBCalibration::kClickEvery + 0.030;  // 30 ms after each click
    while (clock.unscaled_time() < tap) run.h().step();
    input.push_down(1, at, tap);
    input.push_up(1, at, tap);
    run.h().step();
  }
  ASSERT_TRUE(calibration.proposal().has_value()) << "eight taps make a proposal";
  EXPECT_NEAR(*calibration.proposal(), 30, 9) << "30 ms late, within a frame of the clicks' timing";
  EXPECT_EQ(run.text("_Proposal"), "Proposed offset: " + std::to_string(*calibration.proposal()) + " ms");
  ASSERT_TRUE(run.h().tap("ClickUseOffset"));
  EXPECT_FALSE(run.shown("_Calibration"));
  EXPECT_EQ(run.h().store().get_int("RhythmOffsetMs", -1), *calibration.proposal()) << "stored for every song";
}

TEST(FTBCalibration, TheStoredOffsetMovesTheSongClock) {
  BeatRun run;
  run.h().store().set_int("RhythmOffsetMs", 40);
  run.have_song(1);
  run.open();
  ASSERT_TRUE(run.wait_list());
  run.lib().PickASong(1);
  ASSERT_TRUE(run.wait_play());
  FTBPlay& play = run.play();
  // The music starts only after theDelayToStart, so two seconds more put the comparison inside the
  // song, with the player running.
  run.h().step_seconds(play.theDelayToStart + 2);
  ASSERT_TRUE(play.sPlayer->is_playing());
  EXPECT_NEAR(play.SongTime(), play.sPlayer->position() - 0.040, 1e-3)
      << "orbs meet the catchers 40 ms after the mixer plays their beat";
}

}  // namespace
}  // namespace velora
