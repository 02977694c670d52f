#include "songs.hpp"

#include <cmath>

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

Result<Audio> write_within_ceiling(const std::filesystem::path& path, Audio audio, FileFormat format) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (Status written = write_audio(path, audio, format); !written) return Error{written.error()};
    Result<Audio> decoded = read_audio(path);
    if (!decoded) return decoded;
    const float peak = peak_db(*decoded);
    if (peak <= kDecodedCeilingDb) return decoded;
    const float gain = std::pow(10.0f, (kDecodedCeilingDb - 0.3f - peak) / 20.0f);
    for (float& s : audio.samples) s *= gain;
  }
  return Error{path.string() + ": decoded peaks stay above the ceiling"};
}

}  // namespace contentgen::audio
