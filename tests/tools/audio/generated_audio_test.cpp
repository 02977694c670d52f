// The clips, rhythm songs and sound effects that the build generated, read
// back with libsndfile as the game reads them.
#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "audio/audio.hpp"
#include "audio/codec.hpp"
#include "audio/effects.hpp"
#include "audio/sfx.hpp"
#include "audio_files.hpp"
#include "clip_fingerprint.hpp"
#include "core/velora_tables.hpp"

namespace {

using contentgen::audio::Audio;
using contentgen::audio::peak_db;
using contentgen::audio::read_audio;

constexpr int kClips = static_cast<int>(velora::tables::kSongs.size());
constexpr int kRhythmSongs = static_cast<int>(contentgen::audio::kRhythmSongTitles.size());

// Level in dBFS of the frames [from, to) seconds.
double rms_db_between(const Audio& audio, double from, double to) {
  const size_t channels = static_cast<size_t>(audio.channels);
  const size_t first = static_cast<size_t>(from * audio.rate) * channels;
  const size_t last = std::min(audio.samples.size(), static_cast<size_t>(to * audio.rate) * channels);
  double energy = 0.0;
  for (size_t i = first; i < last; ++i) energy += double(audio.samples[i]) * audio.samples[i];
  return 10.0 * std::log10(energy / std::max<double>(1.0, static_cast<double>(last - first)) + 1e-20);
}

struct Loudness {
  double lufs = -HUGE_VAL, true_peak_db = HUGE_VAL;
};

// Straight from libebur128, as a loudness meter reads the decoded file.
Loudness loudness_of(const Audio& audio) {
  ebur128_state* state = ebur128_init(static_cast<unsigned>(audio.channels), static_cast<unsigned long>(audio.rate),
                                      EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  Loudness out;
  if (!state) return out;
  ebur128_add_frames_float(state, audio.samples.data(), audio.frames());
  ebur128_loudness_global(state, &out.lufs);
  double peak = 0.0;
  for (unsigned c = 0; c < static_cast<unsigned>(audio.channels); ++c) {
    double channel = 0.0;
    ebur128_true_peak(state, c, &channel);
    peak = std::max(peak, channel);
  }
  out.true_peak_db = 20.0 * std::log10(std::max(peak, 1e-9));
  ebur128_destroy(&state);
  return out;
}

std::set<std::string> file_names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(GeneratedAudio, ThereIsOneClipPerSongTitleAndThirteenRhythmSongs) {
  std::set<std::string> clips, songs;
  for (int i = 0; i < kClips; ++i) clips.insert(audio_test::clip_file(i).filename().string());
  for (int i = 0; i < kRhythmSongs; ++i) songs.insert(audio_test::rhythm_song_file(i).filename().string());
  EXPECT_EQ(kRhythmSongs, 13) << "the rhythm game lists 13 songs";
  EXPECT_EQ(file_names(audio_test::clip_file(0).parent_path()), clips) << "Song/ holds exactly s0 … s43";
  EXPECT_EQ(file_names(audio_test::rhythm_song_file(0).parent_path()), songs)
      << "the songs folder holds exactly nb0.mp3 … nb12.mp3";
}

// Every clip has music from start to end, since one game plays it backwards
// from 9 s and another plays only its first seconds.
TEST(GeneratedAudio, ClipsDecodeAtTheirLengthWithMusicThroughout) {
  for (int i = 0; i < kClips; ++i) {
    auto clip = read_audio(audio_test::clip_file(i));
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_EQ(clip->rate, 44100) << "s" << i;
    EXPECT_TRUE(clip->channels == 1 || clip->channels == 2) << "s" << i;
    EXPECT_GE(clip->seconds(), 12.0) << "s" << i;
    EXPECT_LE(clip->seconds(), 20.0) << "s" << i;
    EXPECT_LE(peak_db(*clip), -1.0f) << "s" << i << " peaks too close to full scale";
    for (double second = 0.0; second + 1.0 < clip->seconds() - 1.5; second += 1.0)
      EXPECT_GT(rms_db_between(*clip, second, second + 1.0), -35.0)
          << "s" << i << " falls silent at " << second << " s";
  }
}

TEST(GeneratedAudio, RhythmSongsDecodeAsMp3OfOneToTwoMinutes) {
  for (int i = 0; i < kRhythmSongs; ++i) {
    auto song = read_audio(audio_test::rhythm_song_file(i));
    ASSERT_TRUE(song.ok()) << song.error();
    EXPECT_EQ(song->rate, 44100) << "nb" << i;
    EXPECT_GE(song->seconds(), 60.0) << "nb" << i;
    EXPECT_LE(song->seconds(), 120.0) << "nb" << i;
    EXPECT_LE(peak_db(*song), -1.0f) << "nb" << i << " peaks too close to full scale";
  }
}

// Every clip and song at one loudness, so a quiz that moves from clip to clip
// never jumps in level, and no peak between samples reaches full scale.
TEST(GeneratedAudio, ClipsAndSongsAreAtMinusFourteenLufsWithTruePeaksAtMostMinusOneDbtp) {
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < kClips; ++i) files.push_back(audio_test::clip_file(i));
  for (int i = 0; i < kRhythmSongs; ++i) files.push_back(audio_test::rhythm_song_file(i));
  for (const auto& file : files) {
    auto audio = read_audio(file);
    ASSERT_TRUE(audio.ok()) << audio.error();
    const Loudness measured = loudness_of(*audio);
    EXPECT_NEAR(measured.lufs, -14.0, 0.5) << file.filename() << ": integrated loudness in LUFS";
    EXPECT_LE(measured.true_peak_db, -1.0) << file.filename() << ": true peak in dBTP";
  }
}

TEST(GeneratedAudio, NoTwoClipsSoundAlike) {
  std::vector<audio_test::Fingerprint> prints;
  for (int i = 0; i < kClips; ++i) {
    auto clip = read_audio(audio_test::clip_file(i));
    ASSERT_TRUE(clip.ok()) << clip.error();
    prints.push_back(audio_test::fingerprint(*clip));
  }
  // Distinct songs measure 2 to 20 here; a copy or two renders of one style measure near 0.
  constexpr double kFloor = 1.0;
  for (int a = 0; a < kClips; ++a)
    for (int b = a + 1; b < kClips; ++b)
      EXPECT_GT(audio_test::distance(prints[static_cast<size_t>(a)], prints[static_cast<size_t>(b)]), kFloor)
          << "s" << a << " (" << velora::tables::kSongs[static_cast<size_t>(a)] << ") and s" << b << " ("
          << velora::tables::kSongs[static_cast<size_t>(b)] << ") sound nearly the same";
}

// Short, clean and complete: no silence, no clipping, no click at either end.
TEST(GeneratedAudio, SoundEffectsAreShortAndClean) {
  for (const auto& effect : contentgen::audio::sound_effects()) {
    const std::string name(effect.name);
    auto sound = read_audio(content_test::kContent.packaged / "Sfx" / (name + ".wav"));
    ASSERT_TRUE(sound.ok()) << sound.error();
    EXPECT_EQ(sound->rate, 44100) << name;
    EXPECT_GT(sound->seconds(), 0.03) << name;
    EXPECT_LT(sound->seconds(), 2.0) << name;
    EXPECT_LE(peak_db(*sound), -1.0f) << name;
    EXPECT_GE(peak_db(*sound), -12.0f) << name << " is barely audible";
    EXPECT_LT(std::abs(sound->samples.front()), 0.01f) << name << " starts with a click";
    EXPECT_LT(std::abs(sound->samples.back()), 0.01f) << name << " ends with a click";
  }
}

}  // namespace
