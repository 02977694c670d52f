// The song measures on sounds made here, where the right answer is known.
#include "audio/song_measures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/beat_map.hpp"
#include "audio/synth.hpp"
#include "rng.hpp"

namespace {

using namespace contentgen::audio;

// A steady tone for `held` seconds that then falls `db_per_second`, followed
// by `silence` seconds of zeros; stereo, both sides alike.
Audio ending(double held, double db_per_second, double silence) {
  Audio audio;
  // The tone stops once it has fallen 80 dB: after 0.2 s at 400 dB a second, after about 2.7 s at
  // 30.
  const double fall = 80.0 / db_per_second;
  const size_t sounding = to_frames(held + fall), total = sounding + to_frames(silence);
  // Two samples per frame, zeroed, so whatever lies past the sounding part is already digital
  // silence.
  audio.samples.assign(2 * total, 0.0f);
  for (size_t n = 0; n < sounding; ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    // Level falls in a straight line in decibels: at 30 dB a second, one second past the hold
    // gives -30 dB, a factor of about 0.03.
    const double db = t < held ? 0.0 : -db_per_second * (t - held);
    const float s = 0.3f * static_cast<float>(std::pow(10.0, db / 20.0)) * sine_turns(330.0 * t);
    audio.samples[2 * n] = audio.samples[2 * n + 1] = s;
  }
  return audio;
}

TEST(SongMeasures, EndingTellsADeadStopFromARingAndCountsTheSilence) {
  struct Case {
    double db_per_second, silence, ring_low, ring_high, silence_expected;
    const char* what;
  };
  // The ring windows bracket the time a 40 dB fall takes: 40 / 400 = 0.1 s, 40 / 30 = 1.33 s and
  // 40 / 60 = 0.67 s.
  const std::vector<Case> cases = {
      {400.0, 2.4, 0.0, 0.15, 2.4, "a dead stop: 40 dB in 100 ms, then silence"},
      {30.0, 0.1, 1.2, 1.45, 0.1, "a chord ringing out, 30 dB a second"},
      {60.0, 0.0, 0.6, 0.75, 0.0, "a quicker ring, to the very end"},
  };
  for (const Case& c : cases) {
    const Ending measured = measure_ending(ending(4.0, c.db_per_second, c.silence));
    EXPECT_GE(measured.ring_out, c.ring_low) << c.what;
    EXPECT_LE(measured.ring_out, c.ring_high) << c.what;
    EXPECT_NEAR(measured.silence, c.silence_expected, 0.02) << c.what;
  }
}

TEST(SongMeasures, CorrelationRunsFromMonoToOppositeSides) {
  // A fixed seed keeps the noise, and so the measured figures, the same on each run.
  contentgen::Rng rng(7);
  Audio audio;
  audio.samples.resize(2 * 44100);
  struct Case {
    double right_share, expected;  // right = share · left + rest · fresh noise
    const char* what;
  };
  const std::vector<Case> cases = {
      {1.0, 1.0, "mono"}, {0.0, 0.0, "two unrelated sides"}, {-1.0, -1.0, "inverted"}, {0.6, 0.6, "partly shared"}};
  for (const Case& c : cases) {
    for (size_t n = 0; n < audio.frames(); ++n) {
      const double left = rng.uniform(-1.0, 1.0), other = rng.uniform(-1.0, 1.0);
      audio.samples[2 * n] = static_cast<float>(left);
      // The weights' squares add up to 1, so right is as strong as left and the correlation equals
      // the share: 0.6 of left goes with 0.8 of fresh noise.
      audio.samples[2 * n + 1] = static_cast<float>(c.right_share * left +
                                                    std::sqrt(1.0 - c.right_share * c.right_share) * other);
    }
    // Chance correlation over 44100 frames is about 1 / sqrt(44100) = 0.005, well inside the
    // tolerance.
    EXPECT_NEAR(channel_correlation(audio), c.expected, 0.02) << c.what;
  }
}

TEST(SongMeasures, BeatPacingIsTheRateTheLongestGapAndTheFirstBeat) {
  const std::vector<double> beats = {2.5, 3.0, 3.5, 6.0, 6.5};
  const BeatPacing pacing = beat_pacing(beats);
  // Beats are counted, not gaps: five beats over the 4 s from 2.5 to 6.5.
  EXPECT_NEAR(pacing.per_second, 5.0 / 4.0, 1e-9);
  EXPECT_NEAR(pacing.longest_gap, 2.5, 1e-9);
  EXPECT_NEAR(pacing.first, 2.5, 1e-9);
}

TEST(BeatMap, FillsLongGapsWithSparesNearestTheMiddle) {
  struct Case {
    std::vector<double> beats, spares, expected;
    const char* what;
  };
  // In the second case 2.9 lies nearest the middle, 3.0; the 2.1 s left up to 5.0 is still too
  // long, so 4.0 goes in, while the 1.9 s before 2.9 needs nothing. The third case ends with gaps
  // of exactly 2.0, which are allowed.
  const std::vector<Case> cases = {
      {{1.0, 2.0}, {1.5}, {1.0, 2.0}, "no gap over the limit: nothing added"},
      {{1.0, 5.0}, {1.2, 2.9, 4.0, 4.9}, {1.0, 2.9, 4.0, 5.0}, "the spare nearest the middle, then again"},
      {{0.0, 8.0}, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}, {0.0, 2.0, 4.0, 6.0, 8.0}, "halved until short enough"},
      {{1.0, 5.0}, {1.1, 4.95}, {1.0, 5.0}, "spares too close to a beat are not taken"},
      {{1.0, 5.0}, {}, {1.0, 5.0}, "no spares: the gap stays"},
  };
  for (const Case& c : cases) {
    BeatMap map;
    map.beats = c.beats;
    // Gaps over 2.0 s are filled, and a spare must keep 0.25 s from its neighbours: 1.1 is only
    // 0.1 s after 1.0.
    fill_gaps(map, c.spares, 2.0, 0.25);
    EXPECT_EQ(map.beats, c.expected) << c.what;
  }
}

}  // namespace
