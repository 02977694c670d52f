// The onset detector and the beat map built on it, on sounds made here.
#include "audio/onsets.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <vector>

#include "audio/beat_map.hpp"
#include "audio/synth.hpp"

namespace {

using namespace contentgen::audio;

// A held low note (a bass a detector must not mistake for onsets) with
// short decaying tones starting at the given times.
Audio tones_over_a_bass(const std::vector<double>& starts, double seconds) {
  Audio audio;
  audio.channels = 1;
  audio.samples.assign(to_frames(seconds), 0.0f);
  for (size_t n = 0; n < audio.samples.size(); ++n)
    audio.samples[n] = 0.3f * sine_turns(55.0 * static_cast<double>(n) / kSampleRate);
  for (double start : starts)
    for (size_t n = 0; n < to_frames(0.15); ++n) {
      double t = static_cast<double>(n) / kSampleRate;
      audio.samples[to_frames(start) + n] += 0.2f * sine_turns(660.0 * t) * static_cast<float>(std::exp(-t / 0.05));
    }
  return audio;
}

TEST(Onsets, FindsEachToneWithinAMillisecondAndNothingInTheBass) {
  const std::vector<double> starts = {0.5, 0.8123, 1.25, 1.6, 2.0017};
  const std::vector<double> onsets = detect_onsets(tones_over_a_bass(starts, 2.5));
  // The bass itself starts at 0: one onset there is right.
  std::vector<double> after_start;
  for (double onset : onsets)
    if (onset > 0.1) after_start.push_back(onset);
  ASSERT_EQ(after_start.size(), starts.size()) << "one onset per tone, none from the held bass";
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(after_start[i], starts[i], 0.001) << "tone " << i;
}

TEST(Onsets, NearestOnsetHonoursTheTolerance) {
  const std::vector<double> onsets = {1.0, 2.0, 3.0};
  struct Case {
    double time, tolerance, expected;
  };
  const std::vector<Case> cases = {
      {1.004, 0.005, 1.0}, {1.006, 0.005, -1.0}, {2.6, 0.5, 3.0}, {0.0, 0.5, -1.0}, {9.0, 7.0, 3.0}};
  for (const Case& c : cases) EXPECT_EQ(nearest_onset(onsets, c.time, c.tolerance), c.expected) << "at " << c.time;
}

TEST(BeatMap, FollowsTheCodecShiftAndLeavesOutMaskedHits) {
  const std::vector<double> intended = {1.0, 1.5, 2.0, 2.5, 3.0};
  // Decoded 25 ms late; the hit at 2.0 has no onset of its own; 2.7 is a hat.
  const std::vector<double> onsets = {1.025, 1.5252, 2.525, 2.7, 3.0248};
  const BeatMap map = measure_beats(intended, onsets);
  EXPECT_NEAR(map.shift, 0.025, 0.0005);
  EXPECT_EQ(map.beats, (std::vector<double>{1.025, 1.5252, 2.525, 3.0248})) << "beats are the measured onsets";
  EXPECT_EQ(map.dropped, 1u);
}

// A tone that starts under a loud ringing hiss is no beat a player hears;
// the same tone in the quiet is.
TEST(BeatMap, LeavesOutBeatsWhereNoSoundClearlyStarts) {
  Audio audio = tones_over_a_bass({0.5, 1.5}, 2.0);
  for (size_t n = to_frames(1.3); n < to_frames(1.8); ++n)
    audio.samples[n] += 0.4f * sine_turns(5000.0 * static_cast<double>(n) / kSampleRate) *
                        sine_turns(7300.0 * static_cast<double>(n) / kSampleRate);
  BeatMap map;
  map.beats = {0.5, 1.5};
  keep_clear_starts(map, audio);
  EXPECT_EQ(map.beats, (std::vector<double>{0.5})) << "the tone at 1.5 s is drowned by the hiss";
  EXPECT_EQ(map.dropped, 1u);
}

TEST(BeatMap, WritesPointDecimalsWhateverTheLocaleAndNoTrailingNewline) {
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale, where installed
  EXPECT_EQ(format_beat_file(std::vector<double>{0.5, 12.25, 61.0004}), "0.500\n12.250\n61.000");
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
