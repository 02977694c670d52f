/*
 * Checks the scoring rules first as plain functions on both sides of their limits, then as running
 * totals in the play object. The second half needs no song, audio or input: ScoreRun supplies just
 * the two labels the scoring writes to, and points go straight into ASuccesTap and MissATap. The
 * row carries over from call to call, so the order of the taps decides what each one is worth.
 */
#include "games/beat/ftb_scoring.hpp"

#include <gtest/gtest.h>

#include "games/beat/ftb_play.hpp"
#include "platform/ui/layout.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

TEST(FTBScoring, JudgesByDistanceFromTheCatcher) {
  struct Case {
    float distance;
    std::string_view quality;
    int points;
  };
  // Both limits are inclusive: 0.2 is still PERFECT and 0.4 still GOOD. There is no outer limit,
  // so even 3 units earns a point; a miss is never the result of this function.
  const Case cases[] = {
      {0, "PERFECT", 5},       {0.2f, "PERFECT", 5},  {0.2001f, "GOOD", 3}, {0.4f, "GOOD", 3},
      {0.4001f, "NOT BAD", 1}, {0.45f, "NOT BAD", 1}, {3, "NOT BAD", 1},
  };
  for (const Case& c : cases) {
    const TapJudgement j = JudgeTheTap(c.distance);
    EXPECT_EQ(j.quality, c.quality) << "at " << c.distance;
    EXPECT_EQ(j.points, c.points) << "at " << c.distance;
  }
}

TEST(FTBScoring, MultiplierStepsWithTheRow) {
  const std::pair<int, int> steps[] = {{1, 1},  {5, 1},  {6, 2},  {11, 2}, {12, 3}, {24, 3},
                                       {25, 4}, {49, 4}, {50, 5}, {51, 5}, {500, 5}};
  for (auto [row, multiplier] : steps) EXPECT_EQ(MultiplierOfRow(row), multiplier) << "row " << row;
}

// A play loop with only its texts, to follow the score as taps come in.
struct ScoreRun {
  // The engine inside h owns the object that `play` points to, so the pointer is good for as long
  // as this struct lives.
  platform::Harness h;
  FTBPlay* play = nullptr;
  ScoreRun() {
    platform::Object& canvas = platform::ui::canvas(h.engine(), "Canvas");
    play = &h.engine().create("_TheGamePlay").add<FTBPlay>();
    play->comboTxt = &platform::ui::label(canvas, "comboTxt", platform::Place::fill(), "");
    play->tapQuality = &platform::ui::label(canvas, "tapQuality", platform::Place::fill(), "");
  }
};

TEST(FTBScoring, SixPerfectTapsThenAMiss) {
  ScoreRun run;
  for (int i = 0; i < 6; ++i) run.play->ASuccesTap(5);
  EXPECT_EQ(run.play->theSCORE, 35) << "5 × 5 at 1x, then 5 × 2";
  EXPECT_EQ(run.play->comboTxt->text, "2x") << "the sixth tap in a row is at 2x";
  run.play->MissATap();
  EXPECT_EQ(run.play->rowTap, 0) << "a miss ends the row";
  EXPECT_EQ(run.play->comboTxt->text, "") << "and empties the multiplier";
  EXPECT_EQ(run.play->tapQuality->text, "MISS");
  run.play->ASuccesTap(1);
  EXPECT_EQ(run.play->theSCORE, 36) << "back at 1x";
}

TEST(FTBScoring, FiftiethTapInARowIsTheFirstAtFive) {
  ScoreRun run;
  for (int i = 0; i < 49; ++i) run.play->ASuccesTap(1);
  EXPECT_EQ(run.play->comboTxt->text, "4x");
  // By now 5 taps at 1x, 6 at 2x, 13 at 3x and 25 at 4x have given 5 + 12 + 39 + 100 = 156. The
  // difference isolates the fiftieth tap from that sum.
  const int before = run.play->theSCORE;
  run.play->ASuccesTap(1);
  EXPECT_EQ(run.play->theSCORE - before, 5) << "a NOT BAD tap counts for the row like any other";
  EXPECT_EQ(run.play->comboTxt->text, "5x");
}

}  // namespace
}  // namespace velora
