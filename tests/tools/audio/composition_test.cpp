// The composer's promises: every title its own style, clips and songs of the
// lengths the games need, taps a player can follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "audio/compose.hpp"
#include "audio/style.hpp"
#include "audio/theory.hpp"
#include "core/velora_tables.hpp"
#include "rng.hpp"

namespace {

using namespace contentgen::audio;

// Built on the first call and kept for the whole process, so the tests share one composed set. It
// has to return a reference: callers pair begin() and end() from separate calls, and those
// iterators must belong to the same vector.
const std::vector<SongStyle>& styles() {
  static const std::vector<SongStyle> all = song_styles(contentgen::kDefaultSeed);
  return all;
}

TEST(Theory, DegreesWrapIntoOtherOctaves) {
  const Scale d_minor(62, ModeId::Minor);
  // Degrees count from 0 and the tonic is MIDI pitch 62. The minor steps are 0, 2, 3, 5, 7, 8, 10,
  // so degree 2 is 62 + 3 = 65, degree 9 is an octave plus degree 2, 62 + 12 + 3 = 77, and degree
  // -1 is the last step an octave down, 62 - 12 + 10 = 60.
  const std::vector<std::pair<int, int>> cases = {{0, 62}, {2, 65}, {7, 74}, {-1, 60}, {-7, 50}, {9, 77}};
  for (auto [degree, pitch] : cases) EXPECT_EQ(d_minor.pitch(degree), pitch) << "degree " << degree;
  EXPECT_FALSE(Scale(60, ModeId::MajorPentatonic).tuneful(3)) << "a major pentatonic tune skips the fourth";
}

TEST(SongStyles, EveryTitleHasItsOwnKeyAndATempoOfItsGenre) {
  ASSERT_EQ(styles().size(), velora::tables::kSongs.size());
  // The pair is what must be unique: two songs may share a tonic if their modes differ. A repeated
  // pair makes insert() return false in its second member.
  std::set<std::pair<int, ModeId>> keys;
  std::map<std::string_view, int> per_genre;
  for (const SongStyle& style : styles()) {
    EXPECT_EQ(style.title, velora::tables::kSongs[static_cast<size_t>(style.index)]);
    EXPECT_TRUE(keys.insert({style.tonic_pc, style.mode}).second) << style.describe() << ": key and mode taken twice";
    EXPECT_GE(style.bpm, style.genre->bpm_low) << style.describe();
    EXPECT_LE(style.bpm, style.genre->bpm_high) << style.describe();
    ++per_genre[style.genre->name];
  }
  // Walks the genre list rather than the map, so a genre that no song uses is read as 0 and fails
  // instead of going unnoticed.
  for (const Genre& genre : genres())
    EXPECT_GE(per_genre[genre.name], 3) << genre.name << " is used too rarely: genres should spread evenly";
}

// Songs of one genre must not all sit at one tempo.
TEST(SongStyles, TemposInsideEachGenreSpreadOverTwentyBeatsAMinute) {
  for (const Genre& genre : genres()) {
    double low = 1e9, high = 0.0;
    // Matches by address, so genres() must hand out the very objects the styles point to; equal
    // copies would match nothing. Without a match, high - low stays at -1e9 and the check below
    // fails.
    for (const SongStyle& style : styles())
      if (style.genre == &genre) low = std::min(low, style.bpm), high = std::max(high, style.bpm);
    EXPECT_GE(high - low, 20.0) << genre.name << ": " << low << " to " << high << " bpm";
  }
}

TEST(SongStyles, TitlesThatNameAFeelGetIt) {
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {{"Wishbone Waltz", "waltz"},
                                                                            {"Sapphire Swing", "swing"},
                                                                            {"Silver Lullaby", "ballad"},
                                                                            {"June Arcade", "chiptune"}};
  for (auto [title, genre] : cases) {
    auto style = std::find_if(styles().begin(), styles().end(), [&](const SongStyle& s) { return s.title == title; });
    // Stops the test before the iterator is dereferenced when no style carries the title.
    ASSERT_NE(style, styles().end()) << title;
    EXPECT_EQ(style->genre->name, genre) << title;
  }
}

// Clips must run past 9 s (one game plays them backwards from there) and stay
// within 12 … 20 s, with every part playing from the first bar.
TEST(Compose, ClipsAreTwelveToTwentySecondsWithTheTuneFromTheStart) {
  for (const SongStyle& style : styles()) {
    const Score clip = compose_clip(style);
    EXPECT_GE(clip.length, 12.0) << style.describe();
    EXPECT_LE(clip.length, 20.0) << style.describe();
    std::set<Part> first_bar;
    // Only a note's start counts: one that begins exactly on the second bar line is already too
    // late.
    for (const Note& note : clip.notes)
      if (note.start < style.bar_seconds()) first_bar.insert(note.part);
    for (Part part : {Part::Lead, Part::Keys, Part::Bass, Part::Kick})
      EXPECT_TRUE(first_bar.count(part)) << style.describe() << ": part " << static_cast<int>(part) << " waits";
    EXPECT_TRUE(clip.taps.empty()) << "clips are not tapped";
  }
}

// Every full song has the whole form: intro, verse, a build into the first
// chorus, a bridge, a last chorus after it, and an outro.
TEST(Compose, FullSongsHaveEverySectionInOrder) {
  for (const SongStyle& style : styles()) {
    const Score song = compose_full_song(style);
    std::vector<SectionKind> kinds;
    for (const SectionSpan& section : song.sections) kinds.push_back(section.kind);
    // Seven is the shortest form the checks below allow: intro, verse, build, chorus, bridge,
    // chorus, outro. It also keeps the fixed indices in range and the last chorus, at index 5 of
    // 7, distinct from the first at index 3.
    ASSERT_GE(kinds.size(), 7u) << style.describe();
    EXPECT_EQ(kinds.front(), SectionKind::Intro) << style.describe();
    EXPECT_EQ(kinds[1], SectionKind::Verse) << style.describe();
    EXPECT_EQ(kinds[2], SectionKind::Build) << style.describe();
    EXPECT_EQ(kinds[3], SectionKind::Chorus) << style.describe();
    EXPECT_EQ(kinds.back(), SectionKind::Outro) << style.describe();
    EXPECT_EQ(kinds[kinds.size() - 2], SectionKind::Chorus) << style.describe() << ": the last chorus";
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), SectionKind::Bridge), kinds.end()) << style.describe();
    // Each section starts where the one before it ends, so the form has neither gaps nor overlaps.
    for (size_t i = 1; i < song.sections.size(); ++i)
      EXPECT_DOUBLE_EQ(song.sections[i].start, song.sections[i - 1].end) << style.describe();
  }
}

TEST(Compose, FullSongsLastOneToTwoMinutesWithTappableBeats) {
  for (const SongStyle& style : styles()) {
    const Score song = compose_full_song(style);
    EXPECT_GE(song.length, 60.0) << style.describe();
    EXPECT_LE(song.length, 115.0) << style.describe();
    // An assertion rather than an expectation, because taps.back() below needs a non-empty list.
    ASSERT_GE(song.taps.size(), 30u) << style.describe();
    // The 1e-9 leaves room for floating-point rounding, so taps spaced exactly a quarter of a
    // second apart still pass.
    for (size_t i = 1; i < song.taps.size(); ++i)
      ASSERT_GE(song.taps[i] - song.taps[i - 1], 0.25 - 1e-9) << style.describe() << ": taps " << i << " too close";
    EXPECT_LE(song.taps.back(), song.length) << style.describe();
  }
}

}  // namespace
