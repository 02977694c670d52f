#include "songs.hpp"

#include <cmath>
#include <utility>

#include "compose.hpp"
#include "effects.hpp"
#include "render.hpp"

namespace contentgen::audio {

using velora::platform::Error;
using velora::platform::Result;
using velora::platform::Status;

Audio render_song_clip(const SongStyle& style) {
  return render(style, compose_clip(style), 0.0, Mastering{});
}

RhythmSong render_rhythm_song(const SongStyle& style) {
  Mastering mastering;
  mastering.fade_out = 0.8;  // the song ends on a held chord; only its last ring fades
  Score score = compose_full_song(style);
  return {render(style, score, 2.5, mastering), std::move(score.taps)};
}

Result<WrittenSong> write_at_target_loudness(const std::filesystem::path& path, Audio audio, FileFormat format) {
  float ceiling = Mastering{}.ceiling_dbtp;
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (Status written = write_audio(path, audio, format); !written) return Error{written.error()};
    Result<Audio> decoded = read_audio(path);
    if (!decoded) return Error{decoded.error()};
    const Loudness loudness = measure_loudness(*decoded, true);
    const bool peaks_fit = loudness.true_peak_dbtp <= kTruePeakCeilingDbtp;
    if (peaks_fit && std::abs(loudness.integrated_lufs - kTargetLufs) <= kLoudnessTolerance)
      return WrittenSong{std::move(*decoded), loudness};
    if (!peaks_fit) ceiling -= static_cast<float>(loudness.true_peak_dbtp - kTruePeakCeilingDbtp) + 0.2f;
    apply_gain_db(audio, kTargetLufs - loudness.integrated_lufs);
    limit_true_peaks(audio, ceiling);
  }
  return Error{path.string() + ": the decoded file stays off the target loudness or above the true-peak ceiling"};
}

}  // namespace contentgen::audio
