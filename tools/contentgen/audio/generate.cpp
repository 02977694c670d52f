// The audio half's entry point: one pool task per clip, song and sound.
#include <cstdio>
#include <string>
#include <vector>

#include "audio.hpp"
#include "beat_map.hpp"
#include "codec.hpp"
#include "distinctness.hpp"
#include "effects.hpp"
#include "music_report.hpp"
#include "onsets.hpp"
#include "output.hpp"
#include "sfx.hpp"
#include "song_measures.hpp"
#include "songs.hpp"
#include "style.hpp"

namespace contentgen::audio {
namespace {

using velora::platform::Result;

// What rendering, encoding and measuring a rhythm song (up to two minutes)
// and a clip (up to 20 s) hold at their peak: a mono bus of a long song is
// 21 MB, and the mix holds eight of them at once.
constexpr size_t kRhythmSongMb = 200;
constexpr size_t kClipMb = 30;

std::string numbered(std::string_view prefix, int number, std::string_view suffix) {
  return std::string(prefix) + decimal(number) + std::string(suffix);
}

std::string count(size_t n) { return decimal(static_cast<long long>(n)); }

// The duration comes from the decoded audio, so it includes whatever the codec did to the length.
// The encoding count is shown only when a single pass was not enough.
std::string levels(const WrittenSong& song) {
  return fixed(song.decoded.seconds(), 1) + " s, " + fixed(song.loudness.integrated_lufs, 1) + " LUFS, true peak " +
         fixed(song.loudness.true_peak_dbtp, 1) + " dBTP" +
         (song.encodings > 1 ? ", encoded " + count(static_cast<size_t>(song.encodings)) + " times" : "");
}

// The 1.0 stands in when there are fewer than two beats, which avoids both reading the ends of an
// empty list and dividing by zero. The rate counts beats, not gaps: three beats over one second
// give 3.00/s.
std::string beat_summary(const BeatMap& map) {
  const double span = map.beats.size() > 1 ? map.beats.back() - map.beats.front() : 1.0;
  return count(map.beats.size()) + " beats (" + fixed(static_cast<double>(map.beats.size()) / span, 2) + "/s, " +
         count(map.dropped) + " masked hits left out, codec shift " + fixed(map.shift * 1000.0, 1) + " ms)";
}

void make_clip(const SongStyle& style, const Outputs& out, Failures& failures, std::string& report,
               ClipProfile& profile_out, FileFigures& figures) {
  auto path = out.packaged / "Song" / numbered("s", style.index, ".ogg");
  if (Status made = make_parent_folder(path); !made) return failures.record(made);
  Rendered clip = render_song_clip(style);
  Result<WrittenSong> written = write_at_target_loudness(path, std::move(clip.audio), FileFormat::OggVorbis);
  if (!written) return failures.record(Error{written.error()});
  const Audio& decoded = written->decoded;
  if (decoded.seconds() < 12.0 || decoded.seconds() > 20.0)
    failures.record(Error{path.string() + ": clip lasts " + fixed(decoded.seconds(), 1) + " s, not 12-20"});
  report = numbered("s", style.index, "  ") + style.describe() + "; " + levels(*written);
  profile_out = profile(decoded, 60.0 / style.bpm);
  figures = {decoded.seconds(), clip.voice_to_band_lu, channel_correlation(decoded)};
}

void make_rhythm_song(int number, const SongStyle& style, const Outputs& out, Failures& failures, std::string& report,
                      SongFigures& figures) {
  RhythmSong song = render_rhythm_song(style);
  auto song_path = OutputTree{out.packaged, out.served}.storage("VeloraBand/ZivoRuvAved") /
                   numbered("nb", number, ".mp3");
  if (Status made = make_parent_folder(song_path); !made) return failures.record(made);
  Result<WrittenSong> written = write_at_target_loudness(song_path, std::move(song.rendered.audio), FileFormat::Mp3);
  if (!written) return failures.record(Error{written.error()});
  const Audio& decoded = written->decoded;
  if (decoded.seconds() < 60.0 || decoded.seconds() > 120.0)
    failures.record(Error{song_path.string() + ": song lasts " + fixed(decoded.seconds(), 1) + " s, not 60-120"});

  const std::vector<double> onsets = detect_onsets(decoded);
  BeatMap beats = measure_beats(song.taps, onsets);
  keep_clear_starts(beats, decoded);
  BeatMap spares = measure_beats(song.spare_taps, onsets);
  keep_clear_starts(spares, decoded);
  // No gap a player waits through, and where the taps are sparse, spares
  // in the longest gaps until the beat comes often enough; where no spare
  // hit sounds clearly, any onset that does.
  fill_gaps(beats, spares.beats, 1.8, 0.25);
  for (double gap = 1.5; beat_pacing(beats.beats).per_second < 1.35 && gap > 0.6; gap -= 0.15)
    fill_gaps(beats, spares.beats, gap, 0.25);
  BeatMap heard;
  heard.beats = onsets;
  keep_clear_starts(heard, decoded);
  fill_gaps(beats, heard.beats, 1.8, 0.25);
  auto beat_path = out.packaged / "Beats" / numbered("nb", number, "time.txt");
  // The game's orb pool lays out the first 30 beats at once.
  if (beats.beats.size() < 30)
    failures.record(Error{beat_path.string() + ": only " + count(beats.beats.size()) + " beats"});
  failures.record(write_file(beat_path, format_beat_file(beats.beats)));
  report = numbered("nb", number, "  ") + style.describe() + "; " + levels(*written) + "; " + beat_summary(beats);
  figures.file = {decoded.seconds(), song.rendered.voice_to_band_lu, channel_correlation(decoded)};
  figures.chorus_lift_db = chorus_lift_db(decoded, song.sections);
  figures.ending = measure_ending(decoded);
  figures.pacing = beat_pacing(beats.beats);
}

void make_sound_effect(const SoundEffect& effect, const Outputs& out, Failures& failures) {
  auto path = out.packaged / "Sfx" / (std::string(effect.name) + ".wav");
  if (Status made = make_parent_folder(path); !made) return failures.record(made);
  failures.record(write_audio(path, effect.make(), FileFormat::Wav16));
}

}  // namespace

int generate(const Outputs& out, uint64_t seed, ThreadPool& pool, const ReportFiles& report_files) {
  const std::vector<SongStyle> styles = song_styles(seed);
  Failures failures;
  std::vector<std::string> song_reports(kRhythmSongTitles.size()), clip_reports(styles.size());
  std::vector<ClipProfile> profiles(styles.size());
  std::vector<FileFigures> clip_figures(styles.size());
  std::vector<SongFigures> song_figures(kRhythmSongTitles.size());
  // The long songs first, so no worker is left with one at the end; each
  // holds its mix, buses and decoded copy, so the pool's budget lets two run
  // at once (or one beside a few clips), whatever the number of workers.
  for (size_t i = 0; i < kRhythmSongTitles.size(); ++i)
    pool.submit(
        [&, i] {
          make_rhythm_song(static_cast<int>(i), styles[static_cast<size_t>(kRhythmSongTitles[i])], out, failures,
                           song_reports[i], song_figures[i]);
        },
        kRhythmSongMb);
  for (size_t i = 0; i < styles.size(); ++i)
    pool.submit([&, i] { make_clip(styles[i], out, failures, clip_reports[i], profiles[i], clip_figures[i]); },
                kClipMb);
  for (const SoundEffect& effect : sound_effects()) pool.submit([&] { make_sound_effect(effect, out, failures); });
  pool.wait();

  for (const std::vector<std::string>* reports : {&clip_reports, &song_reports})
    for (const std::string& line : *reports)
      if (!line.empty()) std::printf("audio: %s\n", line.c_str());
  for (const std::string& line : distinctness_report(styles, profiles)) std::printf("audio: %s\n", line.c_str());
  if (!report_files.report.empty() || !report_files.doc.empty()) {
    const std::string report = music_report(styles, clip_figures, song_figures, profiles);
    if (!report_files.report.empty()) failures.record(write_file(report_files.report, report));
    if (!report_files.doc.empty()) failures.record(splice_music_report(report_files.doc, report));
  }
  const auto messages = failures.messages();
  for (const std::string& message : messages) std::fprintf(stderr, "audio: %s\n", message.c_str());
  return messages.empty() ? 0 : 1;
}

}  // namespace contentgen::audio
