// The beat files of the rhythm songs, read as the game reads them and checked
// against the songs as the game decodes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/audio.hpp"
#include "audio/codec.hpp"
#include "audio/onsets.hpp"
#include "audio_files.hpp"

namespace {

using contentgen::audio::Audio;

constexpr int kRhythmSongs = static_cast<int>(contentgen::audio::kRhythmSongTitles.size());

// Mean square over [from, from + length) seconds of the mono signal's
// sample-to-sample change: the highs, where a note's start shows even over a
// loud bass.
double energy(const Audio& audio, double from, double length) {
  const size_t channels = static_cast<size_t>(audio.channels);
  const auto first = static_cast<size_t>(std::max(0.0, from) * audio.rate) + 1;
  const auto count = static_cast<size_t>(length * audio.rate);
  auto mono = [&](size_t n) {
    double sum = 0.0;
    for (size_t c = 0; c < channels; ++c) sum += audio.samples[n * channels + c];
    return sum;
  };
  double sum = 0.0;
  for (size_t n = first; n < first + count && n < audio.frames(); ++n)
    sum += (mono(n) - mono(n - 1)) * (mono(n) - mono(n - 1));
  return sum / static_cast<double>(std::max<size_t>(1, count));
}

// Independently of the detector: somewhere within 5 ms of the beat, the
// 10 ms after a point are clearly louder than the 10 ms before it.
bool sound_starts_near(const Audio& audio, double beat) {
  for (double shift = -0.005; shift <= 0.005; shift += 0.0005)
    if (energy(audio, beat + shift, 0.010) > 1.25 * energy(audio, beat + shift - 0.010, 0.010)) return true;
  return false;
}

TEST(BeatFiles, EachParsesAsAscendingBeatsAtATappableDensity) {
  for (int i = 0; i < kRhythmSongs; ++i) {
    const std::string text = content_test::read_file(audio_test::beat_file(i));
    ASSERT_FALSE(text.empty()) << "nb" << i << "time is missing";
    EXPECT_NE(text.back(), '\n') << "nb" << i << "time: a last empty line would be a beat at 0 s";
    EXPECT_EQ(text.find(','), std::string::npos) << "nb" << i << "time: decimals take a point";
    const std::vector<float> beats = audio_test::parse_beats(text);
    ASSERT_GE(beats.size(), 30u) << "nb" << i << "time: the orb pool needs 30 beats";
    EXPECT_GT(beats.front(), 0.0f) << "nb" << i << "time: a line that does not read as a number";
    for (size_t b = 1; b < beats.size(); ++b)
      ASSERT_GT(beats[b], beats[b - 1] + 0.2f) << "nb" << i << "time line " << b + 1 << ": not ascending, or too close";
    const double per_second = static_cast<double>(beats.size()) / (beats.back() - beats.front());
    EXPECT_GE(per_second, 1.2) << "nb" << i << "time: too few beats to keep a player busy";
    EXPECT_LE(per_second, 2.5) << "nb" << i << "time: too many beats to tap";
  }
}

// A player hears the song begin before the first beat, and is never left
// waiting long for the next.
TEST(BeatFiles, TheFirstBeatComesAfterTwoSecondsAndNoGapIsLongerThanTwo) {
  double latest_gap = 0.0, earliest_first = 1e9;
  std::string gap_where, first_where;
  for (int i = 0; i < kRhythmSongs; ++i) {
    const std::vector<float> beats = audio_test::parse_beats(content_test::read_file(audio_test::beat_file(i)));
    ASSERT_FALSE(beats.empty()) << "nb" << i;
    if (beats.front() < earliest_first) earliest_first = beats.front(), first_where = "nb" + std::to_string(i);
    for (size_t b = 1; b < beats.size(); ++b)
      if (beats[b] - beats[b - 1] > latest_gap)
        latest_gap = beats[b] - beats[b - 1],
        gap_where = "nb" + std::to_string(i) + " at " + std::to_string(beats[b - 1]);
  }
  EXPECT_GE(earliest_first, 2.0) << "first beat, s, earliest in " << first_where;
  EXPECT_LE(latest_gap, 2.0) << "longest gap between beats, s, in " << gap_where;
}

TEST(BeatFiles, EveryBeatIsWithinFiveMillisecondsOfAnOnsetOfTheDecodedSong) {
  for (int i = 0; i < kRhythmSongs; ++i) {
    auto song = contentgen::audio::read_audio(audio_test::rhythm_song_file(i));
    ASSERT_TRUE(song.ok()) << song.error();
    const std::vector<double> onsets = contentgen::audio::detect_onsets(*song);
    const std::vector<float> beats = audio_test::parse_beats(content_test::read_file(audio_test::beat_file(i)));
    int off_beat = 0, silent = 0;
    for (float beat : beats) {
      if (contentgen::audio::nearest_onset(onsets, beat, 0.005) < 0.0) ++off_beat;
      if (!sound_starts_near(*song, beat)) ++silent;
    }
    EXPECT_EQ(off_beat, 0) << "nb" << i << ": beats more than 5 ms from any onset";
    EXPECT_EQ(silent, 0) << "nb" << i << ": beats where no sound starts";
    EXPECT_LT(beats.back(), song->seconds()) << "nb" << i << ": beats after the song ends";
  }
}

}  // namespace
