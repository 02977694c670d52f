#include "songs.hpp"

#include <cmath>
#include <utility>

#include "compose.hpp"
#include "effects.hpp"

namespace contentgen::audio {

using velora::platform::Error;
using velora::platform::Result;
using velora::platform::Status;

namespace {

// The true-peak ceiling before encoding: MP3 overshoots bright peaks more
// than Vorbis does, so it gets more room.
float ceiling_before_encoding(FileFormat format) { return format == FileFormat::Mp3 ? -2.8f : -2.4f; }

}  // namespace

Rendered render_song_clip(const SongStyle& style) {
  Mastering mastering;
  mastering.fade_out = 0.5;
  mastering.ceiling_dbtp = ceiling_before_encoding(FileFormat::OggVorbis);
  return render(style, compose_clip(style), 0.0, mastering);
}

RhythmSong render_rhythm_song(const SongStyle& style) {
  Mastering mastering;
  // The last chord is held into the ring-out and dies away over it.
  mastering.fade_out = kRingOutSeconds;
  mastering.dying_fade = true;
  mastering.ceiling_dbtp = ceiling_before_encoding(FileFormat::Mp3);
  Score score = compose_full_song(style);
  return {render(style, score, kRingOutSeconds, mastering), std::move(score.taps), std::move(score.spare_taps),
          std::move(score.sections)};
}

Result<WrittenSong> write_at_target_loudness(const std::filesystem::path& path, Audio audio, FileFormat format) {
  float ceiling = ceiling_before_encoding(format);
  constexpr double kPeakLimit = kTruePeakCeilingDbtp - kTruePeakMargin;
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (Status written = write_audio(path, audio, format); !written) return Error{written.error()};
    Result<Audio> decoded = read_audio(path);
    if (!decoded) return Error{decoded.error()};
    const Loudness loudness = measure_loudness(*decoded);
    const bool peaks_fit = loudness.true_peak_dbtp <= kPeakLimit;
    if (peaks_fit && std::abs(loudness.integrated_lufs - kTargetLufs) <= kLoudnessTolerance)
      return WrittenSong{std::move(*decoded), loudness, attempt + 1};
    // The encoder's own shift of loudness and peaks is about the same from
    // one try to the next, so the next input aims beside the target by it.
    if (!peaks_fit) ceiling -= static_cast<float>(loudness.true_peak_dbtp - kPeakLimit) + 0.2f;
    double before = integrated_loudness(audio);
    const double aim = kTargetLufs - (loudness.integrated_lufs - before);
    for (int pass = 0; pass < 4; ++pass) {
      apply_gain_db(audio, (pass == 0 ? 1.0 : 1.2) * (aim - before));
      limit_true_peaks(audio, ceiling);
      before = integrated_loudness(audio);
      if (std::abs(before - aim) < 0.05) break;
    }
  }
  return Error{path.string() + ": the decoded file stays off the target loudness or above the true-peak ceiling"};
}

}  // namespace contentgen::audio
