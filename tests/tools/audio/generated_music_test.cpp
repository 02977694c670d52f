// The music as the game decodes it, held to what docs/content.md promises:
// choruses over verses, endings that ring out, a band spread between the
// speakers, a voice that carries, clips whose sound names their genre, and
// the generator's report in the document. Each check names the worst file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio.hpp"
#include "audio/codec.hpp"
#include "audio/compose.hpp"
#include "audio/music_report.hpp"
#include "audio/similarity.hpp"
#include "audio/song_measures.hpp"
#include "audio/style.hpp"
#include "audio_files.hpp"
#include "rng.hpp"

namespace {

using namespace contentgen::audio;

// Decodes the built clips and songs, measures each, and folds the figures into Extremes, so one
// expectation on the lowest or highest value covers a whole set and its message names one file.
// The styles come from the default seed and are computed once, on first use; they must match the
// ones the files were built from. The chorus check composes each song again to learn where its
// sections lie, since the audio does not say. The last two tests read the generator's written
// report instead of sound.
const std::vector<SongStyle>& styles() {
  static const std::vector<SongStyle> all = song_styles(contentgen::kDefaultSeed);
  return all;
}

// Rhythm songs have their own numbering: entry i of kRhythmSongTitles is the place in styles() of
// the style that song i uses.
const SongStyle& rhythm_style(size_t i) { return styles()[static_cast<size_t>(kRhythmSongTitles[i])]; }

// A failed decode is recorded and an empty Audio returned, so the caller's loop goes on to the
// other files; ASSERT_TRUE would not compile in a function that returns a value.
Audio decoded(const std::filesystem::path& file) {
  auto audio = read_audio(file);
  EXPECT_TRUE(audio.ok()) << audio.error();
  return audio.ok() ? std::move(*audio) : Audio{};
}

// The lowest and highest of a figure, with the files they belong to.
struct Extremes {
  double low = HUGE_VAL, high = -HUGE_VAL;
  std::string lowest, highest;
  void add(double value, const std::string& file) {
    // Two separate tests, not an else: the first value has to replace both infinities. On a tie
    // the earlier file keeps its place.
    if (value < low) low = value, lowest = file;
    if (value > high) high = value, highest = file;
  }
};

std::string song_name(size_t i) { return "nb" + std::to_string(i); }

TEST(GeneratedMusic, ChorusesStandThreeToSixDecibelsOverTheVersesAndEndingsRingOut) {
  Extremes lift, ring, silence;
  for (size_t i = 0; i < kRhythmSongTitles.size(); ++i) {
    const Audio song = decoded(audio_test::rhythm_song_file(static_cast<int>(i)));
    lift.add(chorus_lift_db(song, compose_full_song(rhythm_style(i)).sections), song_name(i));
    const Ending ending = measure_ending(song);
    ring.add(ending.ring_out, song_name(i));
    silence.add(ending.silence, song_name(i));
  }
  EXPECT_GE(lift.low, kMinChorusLift) << "chorus minus verse, dB, least in " << lift.lowest;
  EXPECT_LE(lift.high, kMaxChorusLift) << "chorus minus verse, dB, most in " << lift.highest;
  EXPECT_GE(ring.low, kMinRingOut) << "ring-out, s, shortest in " << ring.lowest;
  EXPECT_LE(silence.high, kMaxEndSilence) << "digital silence at the end, s, longest in " << silence.highest;
}

TEST(GeneratedMusic, EveryMixIsSpreadBetweenTheSpeakers) {
  Extremes correlation;
  for (int i = 0; i < static_cast<int>(styles().size()); ++i)
    correlation.add(channel_correlation(decoded(audio_test::clip_file(i))), "s" + std::to_string(i));
  for (size_t i = 0; i < kRhythmSongTitles.size(); ++i)
    correlation.add(channel_correlation(decoded(audio_test::rhythm_song_file(static_cast<int>(i)))), song_name(i));
  // The two bounds catch opposite failings: at 1 both sides carry the same signal, at 0 they are
  // unrelated, and below 0 they work against each other.
  EXPECT_GE(correlation.low, kMinCorrelation) << "left/right correlation, lowest in " << correlation.lowest;
  EXPECT_LE(correlation.high, kMaxCorrelation) << "left/right correlation, highest in " << correlation.highest;
}

TEST(GeneratedMusic, ClipsNameTheirGenreBySpectralShapeAndNoTwoOfAGenreShareOne) {
  std::vector<ClipProfile> profiles;
  // One beat lasts 60 / bpm seconds, 0.5 s at 120 bpm. Profiles are pushed in the order of
  // styles(), so an index below means the same clip in both lists.
  for (const SongStyle& style : styles())
    profiles.push_back(profile(decoded(audio_test::clip_file(style.index)), 60.0 / style.bpm));
  const GenreNaming naming = name_genres(styles(), profiles);
  std::string misnamed;
  // Collects names for the failure message only; wrong neighbours are allowed as long as
  // naming.named reaches its minimum.
  for (size_t a = 0; a < profiles.size(); ++a)
    if (styles()[naming.neighbour[a]].genre != styles()[a].genre)
      misnamed += " s" + std::to_string(a) + " (" + std::string(styles()[a].genre->name) + ") by s" +
                  std::to_string(naming.neighbour[a]);
  EXPECT_GE(naming.named, kMinGenresNamed) << "named wrong:" << misnamed;
  Extremes within;
  // Starting b at a + 1 visits each pair once and never compares a clip with itself.
  for (size_t a = 0; a < profiles.size(); ++a)
    for (size_t b = a + 1; b < profiles.size(); ++b)
      if (styles()[a].genre == styles()[b].genre)
        within.add(spectral_shape_similarity(profiles[a], profiles[b]),
                   "s" + std::to_string(a) + " / s" + std::to_string(b));
  EXPECT_LE(within.high, kMaxShapeWithinGenre) << "spectral shape of two clips of one genre: " << within.highest;
}

// The table the generator wrote: one row per clip and song, the voice within
// 6 LU of the band in each.
TEST(GeneratedMusic, TheReportListsEveryClipAndSongWithAVoiceThatCarries) {
  std::istringstream report(content_test::read_file(VELORA_MUSIC_REPORT));
  std::vector<std::string> files;
  Extremes voice;
  for (std::string line; std::getline(report, line);) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    // A row opens with a bar, so cells[0] is empty, File is cells[1] and Voice - band is
    // cells[12]; hence the minimum of 13 cells.
    for (std::string cell; std::getline(row, cell, '|');) {
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    // | File | Title | Genre | bpm | Key | Singer | Length | Motif | Steps | Range | Centre | Voice - band | ...
    if (cells.size() < 13 || (cells[1].rfind("s", 0) != 0 && cells[1].rfind("nb", 0) != 0)) continue;
    // The prefix alone would let in a word such as "song"; its o rejects it here, while s12 and
    // nb3 pass.
    if (cells[1].find_first_not_of("snb0123456789") != std::string::npos) continue;
    files.push_back(cells[1]);
    voice.add(std::stod(cells[12]), cells[1]);
  }
  std::vector<std::string> expected;
  for (size_t i = 0; i < styles().size(); ++i) expected.push_back("s" + std::to_string(i));
  for (size_t i = 0; i < kRhythmSongTitles.size(); ++i) expected.push_back(song_name(i));
  EXPECT_EQ(files, expected) << "one row per clip, then one per song";
  // One constant bounds both directions: the voice may lie that far under the band or that far
  // over it.
  EXPECT_GE(voice.low, -kMaxVoiceBelowBand) << "voice minus band, LU, lowest in " << voice.lowest;
  EXPECT_LE(voice.high, kMaxVoiceBelowBand) << "voice minus band, LU, highest in " << voice.highest;
}

TEST(GeneratedMusic, DocsContentHoldsTheGeneratorsReport) {
  const std::string doc = content_test::read_file(std::filesystem::path(VELORA_SOURCE_DIR) / "docs" / "content.md");
  const auto spliced = spliced_music_report(doc);
  ASSERT_TRUE(spliced.has_value()) << "docs/content.md lacks the music report markers";
  EXPECT_EQ(*spliced, content_test::read_file(VELORA_MUSIC_REPORT))
      << "docs/content.md is behind the music: run contentgen --out DIR --music-doc docs/content.md";
}

}  // namespace
