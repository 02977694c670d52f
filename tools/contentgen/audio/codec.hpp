// Codec: writes and reads audio files through libsndfile.
//
// The generator writes song clips as Ogg Vorbis, rhythm songs as MP3 and
// sound effects as 16-bit WAV, and reads files back the way the game does, so
// what it measures (levels, onsets) is what a player hears.
#pragma once

#include <filesystem>

#include "audio_buffer.hpp"
#include "platform/util/result.hpp"

namespace contentgen::audio {

enum class FileFormat { OggVorbis, Mp3, Wav16 };

velora::platform::Status write_audio(const std::filesystem::path& path, const Audio& audio, FileFormat format);
velora::platform::Result<Audio> read_audio(const std::filesystem::path& path);

}  // namespace contentgen::audio
