// The 44 clips measured as a listener tells songs apart: by the band's sound
// (timbre) and by the tune (melody), on the files as the game decodes them.
#include <gtest/gtest.h>

#include <vector>

#include "audio/codec.hpp"
#include "audio/distinctness.hpp"
#include "audio/similarity.hpp"
#include "audio/songs.hpp"
#include "audio/style.hpp"
#include "audio_files.hpp"
#include "rng.hpp"

namespace {

using namespace contentgen::audio;

const std::vector<SongStyle>& styles() {
  static const std::vector<SongStyle> all = song_styles(contentgen::kDefaultSeed);
  return all;
}

ClipProfile profile_of(const Audio& audio, const SongStyle& style) { return profile(audio, 60.0 / style.bpm); }

TEST(Distinctness, ClipsOfDifferentGenresSoundDifferentAndNoTwoShareATune) {
  std::vector<ClipProfile> profiles;
  for (const SongStyle& style : styles()) {
    auto clip = read_audio(audio_test::clip_file(style.index));
    ASSERT_TRUE(clip.ok()) << clip.error();
    profiles.push_back(profile_of(*clip, style));
  }
  for (size_t a = 0; a < profiles.size(); ++a)
    for (size_t b = a + 1; b < profiles.size(); ++b) {
      const std::string pair = styles()[a].describe() + " / " + styles()[b].describe();
      if (styles()[a].genre != styles()[b].genre)
        EXPECT_LE(timbre_similarity(profiles[a], profiles[b]), kMaxTimbreAcrossGenres) << pair << ": one band's sound";
      EXPECT_LE(melody_similarity(profiles[a], profiles[b]), kMaxMelody) << pair << ": one tune";
    }
}

// The melody measure would catch a copied tune even in another key, and a
// clip measures as itself in both ways.
TEST(Distinctness, ATuneMovedToAnotherKeyStillCountsAsTheSameTune) {
  for (size_t index : {3u, 12u, 20u}) {
    const SongStyle& style = styles()[index];
    SongStyle moved = style;
    moved.tonic_pc = (style.tonic_pc + 5) % 12;
    const ClipProfile original = profile_of(render_song_clip(style).audio, style);
    EXPECT_GT(melody_similarity(original, profile_of(render_song_clip(moved).audio, style)), kMaxMelody)
        << style.describe() << " a fourth up";
    EXPECT_NEAR(melody_similarity(original, original), 1.0, 1e-9) << style.describe();
    EXPECT_NEAR(timbre_similarity(original, original), 1.0, 1e-9) << style.describe();
  }
}

}  // namespace
