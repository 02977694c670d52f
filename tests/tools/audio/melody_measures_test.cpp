// The tunes as written: motifs that come back as tunes, lines that move by
// step within a singable range, and the measure that says so.
#include "audio/melody_measures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/style.hpp"
#include "rng.hpp"

namespace {

using namespace contentgen::audio;

// Checks melodies as note numbers, without rendering sound. Hand-written motif pairs first pin
// down what motif_agreement counts; then measure_melody runs on the style of each title, and the
// worst title for each figure is held to a limit. The styles are computed once from the default
// seed.
TEST(MotifAgreement, CountsIntervalsKeptButForTheEnding) {
  struct Case {
    std::vector<int> first, answer;
    double expected;
    const char* what;
  };
  // Five notes make four intervals, and the last is left out. In the 1/3 case the moves +2 +2 -2
  // meet +2 -2 +2, so one of three agrees. A semitone's difference still counts as kept (+2
  // against +1), but +7 against +2 does not. With two notes the single interval is compared.
  const std::vector<Case> cases = {
      {{60, 62, 64, 62, 60}, {65, 67, 69, 67, 65}, 1.0, "moved a fourth up"},
      {{60, 62, 64, 62, 60}, {62, 64, 65, 64, 62}, 1.0, "moved onto another chord: major steps turn minor"},
      {{60, 62, 64, 62, 60}, {60, 62, 64, 62, 67}, 1.0, "only the ending changed"},
      {{60, 62, 64, 62, 60}, {60, 58, 56, 58, 60}, 0.0, "turned upside down"},
      {{60, 62, 64, 62, 60}, {60, 62, 60, 62, 60}, 1.0 / 3.0, "two moves the other way"},
      {{60, 67, 65}, {60, 62, 60}, 0.0, "a leap answered by a step"},
      {{60, 64}, {60, 63}, 1.0, "two notes: the one interval"},
  };
  for (const Case& c : cases) EXPECT_NEAR(motif_agreement(c.first, c.answer), c.expected, 1e-9) << c.what;
}

const std::vector<SongStyle>& styles() {
  static const std::vector<SongStyle> all = song_styles(contentgen::kDefaultSeed);
  return all;
}

std::string name(const SongStyle& style) { return "s" + std::to_string(style.index) + " " + style.describe(); }

// Each figure over all titles, with the worst named.
TEST(Melody, EveryTitleHasAReturningMotifMostlyInStepsWithinASingableRange) {
  struct Worst {
    double value;
    std::string where;
  };
  // Each start value lies beyond what its figure can reach, so the first title replaces it: low is
  // worse for motif and steps, high for range and centre.
  Worst motif{2.0, ""}, steps{2.0, ""}, range{-1.0, ""}, centre{-1.0, ""};
  for (const SongStyle& style : styles()) {
    const MelodyMeasures m = measure_melody(style);
    if (m.motif_agreement < motif.value) motif = {m.motif_agreement, name(style)};
    if (m.step_share < steps.value) steps = {m.step_share, name(style)};
    if (m.range > range.value) range = {static_cast<double>(m.range), name(style)};
    if (m.centre > centre.value) centre = {static_cast<double>(m.centre), name(style)};
  }
  EXPECT_GE(motif.value, 0.8) << "motif agreement of the answer, worst: " << motif.where;
  EXPECT_GE(steps.value, 0.6) << "share of steps, worst: " << steps.where;
  EXPECT_LE(range.value, 19) << "semitones of a phrase, widest: " << range.where;
  EXPECT_LT(centre.value, 81) << "median sung pitch (A5 is 81), highest: " << centre.where;
}

}  // namespace
