// Music report: one table of every clip and rhythm song with its style and
// its measures (melody_measures.hpp, song_measures.hpp, the voice against
// the band from render.hpp), the worst of each measure against its limit,
// and how well the clips' spectra name their genres. The generator writes
// it as Markdown (`contentgen --music-report FILE`), the same text that
// docs/content.md holds between its two music report markers
// (`--music-doc FILE` puts it there), and the content tests read it back.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "melody_measures.hpp"
#include "output.hpp"
#include "similarity.hpp"
#include "song_measures.hpp"
#include "style.hpp"

namespace contentgen::audio {

// What the generator measured on one written file.
struct FileFigures {
  double seconds = 0.0;
  double voice_to_band_lu = 0.0;
  double correlation = 1.0;  // left against right
};
struct SongFigures {
  FileFigures file;
  double chorus_lift_db = 0.0;
  Ending ending;
  BeatPacing pacing;
};

// The limits the measures are held to.
inline constexpr double kMinMotifAgreement = 0.8;
inline constexpr double kMinStepShare = 0.6;
inline constexpr int kMaxRange = 19;  // an octave and a fifth
inline constexpr double kMinChorusLift = 3.0, kMaxChorusLift = 6.0;
inline constexpr double kMaxVoiceBelowBand = 6.0;  // LU either way
inline constexpr double kMinRingOut = 0.6, kMaxEndSilence = 0.5;
inline constexpr double kMinBeatsPerSecond = 1.2, kMaxBeatsPerSecond = 2.5;
inline constexpr double kMaxBeatGap = 2.0, kMinFirstBeat = 2.0;
inline constexpr double kMinCorrelation = 0.3, kMaxCorrelation = 0.8;
inline constexpr int kMinGenresNamed = 40;
inline constexpr double kMinTempoSpread = 20.0;
inline constexpr double kMaxShapeWithinGenre = 0.98;

// Nearest neighbour by spectral shape (similarity.hpp): for each clip, the
// other clip most alike. `named` counts the clips whose neighbour shares
// their genre.
struct GenreNaming {
  std::vector<size_t> neighbour;
  int named = 0;
};
GenreNaming name_genres(std::span<const SongStyle> styles, std::span<const ClipProfile> profiles);

// `songs[i]` is rhythm song i (audio.hpp's kRhythmSongTitles).
std::string music_report(std::span<const SongStyle> styles, std::span<const FileFigures> clips,
                         std::span<const SongFigures> songs, std::span<const ClipProfile> profiles);

// Replaces what lies between the markers in `doc` by `report`.
inline constexpr std::string_view kReportBegin = "<!-- music report: written by contentgen --music-doc -->";
inline constexpr std::string_view kReportEnd = "<!-- end of music report -->";
Status splice_music_report(const std::filesystem::path& doc, const std::string& report);
// The text between the markers, if both are there.
std::optional<std::string> spliced_music_report(const std::string& doc_text);

}  // namespace contentgen::audio
