#include "codec.hpp"

#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ogg_serial.hpp"

namespace contentgen::audio {
namespace {

using velora::platform::Error;

constexpr size_t kBlockFrames = 4096;

struct CloseFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using File = std::unique_ptr<SNDFILE, CloseFile>;

int format_code(FileFormat format) {
  switch (format) {
    case FileFormat::OggVorbis:
      return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case FileFormat::Mp3:
      return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    case FileFormat::Wav16:
      return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  }
  return 0;
}

Error failure(const std::filesystem::path& path, const char* what, SNDFILE* file) {
  return Error{path.string() + ": " + what + ": " + sf_strerror(file)};
}

}  // namespace

velora::platform::Status write_audio(const std::filesystem::path& path, const Audio& audio, FileFormat format) {
  SF_INFO info{};
  info.samplerate = audio.rate;
  info.channels = audio.channels;
  info.format = format_code(format);
  File file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file) return failure(path, "cannot open for writing", nullptr);
  if (format == FileFormat::OggVorbis) {
    double quality = 0.5;  // libsndfile's 0 … 1 scale; about 128 kbit/s for stereo
    sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  } else if (format == FileFormat::Mp3) {
    int mode = SF_BITRATE_MODE_VARIABLE;
    sf_command(file.get(), SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    double level = 0.5;  // about 120 kbit/s for these songs
    sf_command(file.get(), SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  } else {
    // Float samples at full scale become full-scale 16-bit ones, clipped rather than wrapped.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  }
  // In blocks: libvorbis's analysis buffer fails on very long single writes.
  const size_t frames = audio.frames(), channels = static_cast<size_t>(audio.channels);
  for (size_t at = 0; at < frames; at += kBlockFrames) {
    const sf_count_t count = static_cast<sf_count_t>(std::min(kBlockFrames, frames - at));
    if (sf_writef_float(file.get(), audio.samples.data() + at * channels, count) != count)
      return failure(path, "short write", file.get());
  }
  // Closing flushes the encoder (and writes the MP3 header that tells the
  // decoder how much padding to drop); only then is the file complete.
  if (sf_close(file.release()) != 0) return Error{path.string() + ": closing failed"};
  if (format == FileFormat::OggVorbis) return set_ogg_serial(path, serial_of_samples(audio.samples));
  return velora::platform::Status::success();
}

velora::platform::Result<Audio> read_audio(const std::filesystem::path& path) {
  SF_INFO info{};
  File file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return failure(path, "cannot open", nullptr);
  Audio audio;
  audio.channels = info.channels;
  audio.rate = info.samplerate;
  // Compressed formats may not know their length in advance: read in blocks.
  std::vector<float> block(kBlockFrames * static_cast<size_t>(info.channels));
  for (;;) {
    sf_count_t got = sf_readf_float(file.get(), block.data(), static_cast<sf_count_t>(kBlockFrames));
    if (got <= 0) break;
    audio.samples.insert(audio.samples.end(), block.begin(), block.begin() + got * info.channels);
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) return failure(path, "decoding failed", file.get());
  return audio;
}

}  // namespace contentgen::audio
