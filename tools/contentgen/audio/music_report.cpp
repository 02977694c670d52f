/*
 * Gathers per-file figures into named measures, judges each against its limits and prints the
 * result as Markdown. The melody figures are computed here from the styles, while the sound and
 * beat figures arrive already measured. One pass over clips and one over songs fill both the
 * detail table and the measures, so the summary rows can only be made after both loops. Tempo
 * spread and spectral likeness compare files with each other and are therefore worked out
 * separately. The last two functions put the text between two markers in a document and take it
 * out again, and must agree on the newline after the first marker.
 */
#include "music_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "audio.hpp"
#include "theory.hpp"

namespace contentgen::audio {
namespace {

// Stands for an open limit: as `high`, or negated as `low`, it gives an infinite margin, so the
// other limit decides.
constexpr double kNone = std::numeric_limits<double>::infinity();

// Octaves are numbered so that MIDI 60 falls in octave 4: 60 / 12 - 1.
std::string note_name(int midi) { return std::string(pitch_class_name(wrap(midi, 12))) + decimal(midi / 12 - 1); }

std::string signed_fixed(double value, int decimals) { return (value >= 0.0 ? "+" : "") + fixed(value, decimals); }

// One measure over the files: its limits (either may be open) and the value of each file.
struct Measure {
  // The limit text is only printed and the numbers only compared, so a changed constant needs its
  // text changed as well.
  Measure(std::string name_, std::string limit_, double low_, double high_ = kNone, int decimals_ = 2)
      : name(std::move(name_)), limit(std::move(limit_)), low(low_), high(high_), decimals(decimals_) {}

  std::string name, limit;
  double low, high;
  int decimals;
  std::vector<std::pair<std::string, double>> values;

  // Distance to the nearer limit, negative outside the range. With limits 3 and 6, a value of 4.5
  // has margin 1.5 and 6.5 has -0.5. If both limits are open the margin is infinite, so the
  // measure is shown but cannot fail.
  double margin(double value) const { return std::min(value - low, high - value); }
  std::string row() const {
    // Without values there is no worst file or median to read, so the row is left out.
    if (values.empty()) return "";
    // The worst is the smallest margin, not the smallest value, which also works for upper and
    // two-sided limits. On a tie the earliest file is named.
    auto worst = std::min_element(values.begin(), values.end(),
                                  [&](const auto& a, const auto& b) { return margin(a.second) < margin(b.second); });
    std::vector<double> sorted;
    for (const auto& [file, value] : values) sorted.push_back(value);
    std::sort(sorted.begin(), sorted.end());
    // A value exactly on a limit has margin 0 and still meets it.
    const bool met = margin(worst->second) >= 0.0;
    return "| " + name + " | " + limit + " | " + fixed(worst->second, decimals) + " (" + worst->first + ") | " +
           fixed(sorted[sorted.size() / 2], decimals) + " | " + (met ? "yes" : "**no**") + " |\n";
  }
};

std::string cell(double value, int decimals) { return fixed(value, decimals); }

}  // namespace

// `styles[i]` must describe the clip behind `profiles[i]`. The relation need not be mutual: b may
// be nearest to a while another clip is nearest to b.
GenreNaming name_genres(std::span<const SongStyle> styles, std::span<const ClipProfile> profiles) {
  GenreNaming out;
  for (size_t a = 0; a < profiles.size(); ++a) {
    // Starting at the clip itself keeps the index valid even when there is no other clip to
    // compare.
    size_t best = a;
    double best_similarity = -2.0;
    for (size_t b = 0; b < profiles.size(); ++b) {
      if (b == a) continue;
      const double similarity = spectral_shape_similarity(profiles[a], profiles[b]);
      if (similarity > best_similarity) best = b, best_similarity = similarity;
    }
    out.neighbour.push_back(best);
    // Genres are compared by address, so styles of one genre must point to the same Genre object.
    if (styles[best].genre == styles[a].genre) ++out.named;
  }
  return out;
}

// Clip i belongs to `styles[i]`, while song i finds its style through kRhythmSongTitles. Melodies
// are stored by position but `row` looks them up by `style.index`, so the two must agree.
std::string music_report(std::span<const SongStyle> styles, std::span<const FileFigures> clips,
                         std::span<const SongFigures> songs, std::span<const ClipProfile> profiles) {
  std::vector<MelodyMeasures> melodies;
  for (const SongStyle& style : styles) melodies.push_back(measure_melody(style));
  Measure motif{"Motif agreement, first bar and answer", "at least 0.8", kMinMotifAgreement};
  Measure steps{"Share of steps (at most 2 semitones)", "at least 0.6", kMinStepShare};
  Measure leaps{"Leaps resolved by a step back", "", -kNone};
  Measure range{"Range of a phrase, semitones", "at most 19", -kNone, static_cast<double>(kMaxRange), 0};
  Measure lift{"Chorus minus verse, dB", "3 to 6", kMinChorusLift, kMaxChorusLift, 1};
  Measure voice{"Voice minus band, LU", "-6 to +6", -kMaxVoiceBelowBand, kMaxVoiceBelowBand, 1};
  Measure ring{"Ring-out, s", "at least 0.6", kMinRingOut, kNone, 2};
  Measure silence{"Silence at the end, s", "at most 0.5", -kNone, kMaxEndSilence, 2};
  Measure density{"Beats per second", "1.2 to 2.5", kMinBeatsPerSecond, kMaxBeatsPerSecond, 2};
  Measure gap{"Longest gap between beats, s", "at most 2", -kNone, kMaxBeatGap, 2};
  Measure first{"First beat, s", "at least 2", kMinFirstBeat, kNone, 2};
  Measure stereo{"Left/right correlation", "0.3 to 0.8", kMinCorrelation, kMaxCorrelation, 2};

  std::string table =
      "| File | Title | Genre | bpm | Key | Singer | Length | Motif | Steps | Range | Centre | Voice - band | L/R | "
      "Chorus - verse | Ring-out | End silence | Beats/s | Longest gap | First beat |\n"
      "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  // Fills the first 13 of the table's 19 columns and leaves the row open; the caller must add the
  // other six cells and the newline.
  auto row = [&](const std::string& file, const SongStyle& style, const FileFigures& figures) {
    const MelodyMeasures& m = melodies[static_cast<size_t>(style.index)];
    return "| " + file + " | " + std::string(style.title) + " | " + std::string(style.genre->name) + " | " +
           decimal(static_cast<long long>(style.bpm)) + " | " + std::string(pitch_class_name(style.tonic_pc)) + " " +
           std::string(mode(style.mode).name) + " | " + std::string(style.singer->name) + " | " +
           fixed(figures.seconds, 1) + " s | " + cell(m.motif_agreement, 2) + " | " + cell(m.step_share, 2) + " | " +
           decimal(m.range) + " | " + note_name(m.centre) + " | " + signed_fixed(figures.voice_to_band_lu, 1) + " | " +
           cell(figures.correlation, 2) + " | ";
  };
  for (size_t i = 0; i < clips.size(); ++i) {
    const std::string file = "s" + decimal(static_cast<long long>(i));
    // Clips have no chorus lift, ending or pacing figures, so their last six cells stay blank.
    table += row(file, styles[i], clips[i]) + " |  |  |  |  |  |\n";
    motif.values.emplace_back(file, melodies[i].motif_agreement);
    steps.values.emplace_back(file, melodies[i].step_share);
    leaps.values.emplace_back(file, melodies[i].resolved_leaps);
    range.values.emplace_back(file, melodies[i].range);
    voice.values.emplace_back(file, clips[i].voice_to_band_lu);
    stereo.values.emplace_back(file, clips[i].correlation);
  }
  for (size_t i = 0; i < songs.size(); ++i) {
    const std::string file = "nb" + decimal(static_cast<long long>(i));
    const SongFigures& s = songs[i];
    // Only figures measured on the song itself go into the measures; melody figures depend on the
    // style alone and are entered in the clip loop. Voice and stereo therefore mix clips and
    // songs, told apart by the "s" and "nb" prefixes.
    table += row(file, styles[static_cast<size_t>(kRhythmSongTitles[i])], s.file) + signed_fixed(s.chorus_lift_db, 1) +
             " | " + cell(s.ending.ring_out, 2) + " s | " + cell(s.ending.silence, 2) + " s | " +
             cell(s.pacing.per_second, 2) + " | " + cell(s.pacing.longest_gap, 2) + " s | " + cell(s.pacing.first, 2) +
             " s |\n";
    lift.values.emplace_back(file, s.chorus_lift_db);
    voice.values.emplace_back(file, s.file.voice_to_band_lu);
    stereo.values.emplace_back(file, s.file.correlation);
    ring.values.emplace_back(file, s.ending.ring_out);
    silence.values.emplace_back(file, s.ending.silence);
    density.values.emplace_back(file, s.pacing.per_second);
    gap.values.emplace_back(file, s.pacing.longest_gap);
    first.values.emplace_back(file, s.pacing.first);
  }

  std::string out = "| Measure | Limit | Worst | Median | Met |\n|---|---|---|---|---|\n";
  for (const Measure* m :
       {&motif, &steps, &leaps, &range, &lift, &voice, &ring, &silence, &density, &gap, &first, &stereo})
    out += m->row();

  // Tempo: how far the songs of each genre spread.
  double narrowest = 1e9;
  std::string narrowest_genre;
  for (const Genre& genre : genres()) {
    // The reversed start values mark a genre without styles: high stays below low and the genre is
    // skipped below. Tempos of 90, 112 and 124 give a spread of 34; a genre with a single style
    // gives 0.
    double low = 1e9, high = -1e9;
    for (const SongStyle& style : styles)
      if (style.genre == &genre) low = std::min(low, style.bpm), high = std::max(high, style.bpm);
    if (high >= low && high - low < narrowest) narrowest = high - low, narrowest_genre = std::string(genre.name);
  }
  out += "| Tempo spread inside a genre, bpm | at least " + decimal(static_cast<long long>(kMinTempoSpread)) + " | " +
         fixed(narrowest, 0) + " (" + narrowest_genre + ") | | " + (narrowest >= kMinTempoSpread ? "yes" : "**no**") +
         " |\n";

  // Timbre: the genre each clip's nearest neighbour names, and the closest pairs.
  const GenreNaming naming = name_genres(styles, profiles);
  double within = -1.0, across = -1.0;
  std::string within_pair, across_pair;
  for (size_t a = 0; a < profiles.size(); ++a)
    for (size_t b = a + 1; b < profiles.size(); ++b) {
      const double similarity = spectral_shape_similarity(profiles[a], profiles[b]);
      const bool same = styles[a].genre == styles[b].genre;
      // The reference lets one body update either record; the pair's name must be chosen by the
      // same test to stay in step with it.
      double& best = same ? within : across;
      // Ties keep the pair found first, so the report does not change between runs on the same
      // input.
      if (similarity <= best) continue;
      best = similarity;
      (same ? within_pair : across_pair) = "s" + decimal(static_cast<long long>(a)) + " / s" +
                                           decimal(static_cast<long long>(b));
    }
  out += "| Clips whose nearest neighbour in spectral shape names their genre | at least " + decimal(kMinGenresNamed) +
         " of " + decimal(static_cast<long long>(profiles.size())) + " | " + decimal(naming.named) + " | | " +
         (naming.named >= kMinGenresNamed ? "yes" : "**no**") + " |\n";
  out += "| Spectral shape, closest clips of one genre | at most 0.98 | " + fixed(within, 3) + " (" + within_pair +
         ") | | " + (within <= kMaxShapeWithinGenre ? "yes" : "**no**") + " |\n";
  // This row is for information: it has no limit, so its verdict cell is empty.
  out += "| Spectral shape, closest clips of two genres | | " + fixed(across, 3) + " (" + across_pair + ") | | |\n";
  std::string misnamed;
  for (size_t a = 0; a < naming.neighbour.size(); ++a) {
    const size_t b = naming.neighbour[a];
    if (styles[a].genre == styles[b].genre) continue;
    misnamed += (misnamed.empty() ? "" : ", ") + ("s" + decimal(static_cast<long long>(a))) + " (" +
                std::string(styles[a].genre->name) + ") nearest to s" + decimal(static_cast<long long>(b)) + " (" +
                std::string(styles[b].genre->name) + ")";
  }
  if (!misnamed.empty()) out += "\nNamed wrong: " + misnamed + ".\n";
  return out + "\n" + table;
}

Status splice_music_report(const std::filesystem::path& doc, const std::string& report) {
  std::string text;
  {
    // The whole document is read and closed before it is written again, since source and target
    // are the same path.
    std::FILE* file = std::fopen(doc.c_str(), "rb");
    if (!file) return Error{"cannot read " + doc.string()};
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
  }
  const size_t begin = text.find(kReportBegin), end = text.find(kReportEnd);
  // Both markers must be present and in order, otherwise the lengths taken below would be wrong;
  // the document is then left as it was.
  if (begin == std::string::npos || end == std::string::npos || end < begin)
    return Error{doc.string() + ": the music report markers are missing"};
  const size_t from = begin + kReportBegin.size();
  // Both markers survive, so a later run finds them again and replaces the report instead of
  // adding a second one.
  return write_file(doc, text.substr(0, from) + "\n" + report + text.substr(end));
}

std::optional<std::string> spliced_music_report(const std::string& doc_text) {
  const size_t begin = doc_text.find(kReportBegin), end = doc_text.find(kReportEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin) return std::nullopt;
  // Skips the marker and the newline that splice_music_report writes after it, so the text
  // returned equals the report put in.
  const size_t from = begin + kReportBegin.size() + 1;
  return doc_text.substr(from, end - from);
}

}  // namespace contentgen::audio
