// Songs as written: a style rendered into a clip or a full rhythm song, and
// the encoding that keeps decoded peaks below the ceiling.
#pragma once

#include <filesystem>
#include <vector>

#include "audio_buffer.hpp"
#include "codec.hpp"
#include "style.hpp"

namespace contentgen::audio {

// The level a player's decoder may show at most.
inline constexpr float kDecodedCeilingDb = -1.0f;

Audio render_song_clip(const SongStyle& style);

struct RhythmSong {
  Audio audio;
  std::vector<double> taps;  // intended tap times, seconds
};
RhythmSong render_rhythm_song(const SongStyle& style);

// Encodes and reads the file back as the game will. Encoders overshoot the
// peaks they are given a little; when a decoded peak passes the ceiling, the
// audio is encoded again a little quieter. Returns the decoded audio.
velora::platform::Result<Audio> write_within_ceiling(const std::filesystem::path& path, Audio audio,
                                                     FileFormat format);

}  // namespace contentgen::audio
