// Songs as written: a style rendered into a clip or a full rhythm song, and
// the encoding that keeps the decoded file at the target loudness.
#pragma once

#include <filesystem>
#include <vector>

#include "audio_buffer.hpp"
#include "codec.hpp"
#include "loudness.hpp"
#include "render.hpp"
#include "style.hpp"

namespace contentgen::audio {

Rendered render_song_clip(const SongStyle& style);

struct RhythmSong {
  Rendered rendered;
  std::vector<double> taps;           // intended tap times, seconds
  std::vector<double> spare_taps;     // other hits on the beat, for gaps the taps leave
  std::vector<SectionSpan> sections;  // the form
};
RhythmSong render_rhythm_song(const SongStyle& style);

struct WrittenSong {
  Audio decoded;  // as the game will read it
  Loudness loudness;
  int encodings = 1;  // how many tries it took
};

// Encodes and reads the file back as the game will, and measures it. Lossy
// encoders overshoot the peaks they are given and shift the loudness a
// little; when the decoded file passes the true-peak ceiling or misses the
// target loudness, the audio is corrected (limited harder, or its gain set
// again) and encoded once more.
velora::platform::Result<WrittenSong> write_at_target_loudness(const std::filesystem::path& path, Audio audio,
                                                               FileFormat format);

}  // namespace contentgen::audio
