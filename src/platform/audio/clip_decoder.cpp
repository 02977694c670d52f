/*
 * Turns an audio file into 16-bit stereo at the rate the caller asks for, or just counts the
 * frames that decode. Both entry points open the file through libsndfile and pull blocks of 4096
 * frames until a read gives none. Decoding first gathers the whole source as stereo float, then
 * walks the output frames and interpolates between two source neighbours for each. The output
 * length comes from the header when it gives one, so it can differ from what was really read. The
 * file handle is owned by a unique_ptr, so every return closes it.
 */
#include "platform/audio/clip_decoder.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/audio/clip_header.hpp"

namespace velora::platform {
namespace {
struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// Scaling by 32767 after the clamp keeps both ends in range: 1 gives 32767, -1 gives -32767, and
// 1.2 also gives 32767.
int16_t to_int16(float s) { return static_cast<int16_t>(std::lrint(std::clamp(s, -1.f, 1.f) * 32767.f)); }

// Reads every frame as stereo float; a stream may end before its header says.
std::vector<float> read_stereo(SNDFILE* file, const SF_INFO& info) {
  const int channels = info.channels;
  std::vector<float> stereo;
  // The header's count is just a hint for the reservation; an unknown length is reported as
  // SF_COUNT_MAX, which must not be reserved.
  if (info.frames > 0 && info.frames != SF_COUNT_MAX) stereo.reserve(static_cast<size_t>(info.frames) * 2);
  std::vector<float> block(static_cast<size_t>(4096) * channels);
  for (;;) {
    const sf_count_t got = sf_readf_float(file, block.data(), 4096);
    if (got <= 0) break;
    for (sf_count_t i = 0; i < got; ++i) {
      // The block is interleaved, so frame i starts at i * channels: frame 3 of a six-channel file
      // starts at sample 18.
      const float* frame = &block[static_cast<size_t>(i) * channels];
      stereo.push_back(frame[0]);
      stereo.push_back(channels > 1 ? frame[1] : frame[0]);
    }
  }
  return stereo;
}
}  // namespace

Result<int64_t> count_decodable_frames(const std::filesystem::path& path) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return Error{path.string() + ": " + sf_strerror(nullptr)};
  if (info.channels <= 0 || info.samplerate <= 0) return Error{path.string() + ": no audio in the file"};
  std::vector<float> block(static_cast<size_t>(4096) * info.channels);
  int64_t frames = 0;
  for (sf_count_t got; (got = sf_readf_float(file.get(), block.data(), 4096)) > 0;) frames += got;
  if (frames == 0) return Error{path.string() + ": the file holds no frames"};
  return frames;
}

Result<DecodedClip> decode_clip(const std::filesystem::path& path, int device_rate) {
  if (device_rate <= 0) return Error{"no device rate to decode at"};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return Error{path.string() + ": " + sf_strerror(nullptr)};
  if (info.channels <= 0 || info.samplerate <= 0) return Error{path.string() + ": no audio in the file"};
  // Decoded samples past ±1 (lossy codecs overshoot) are clipped, not wrapped.
  sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

  const std::vector<float> source = read_stereo(file.get(), info);
  const auto source_frames = static_cast<int64_t>(source.size() / 2);
  // An empty source must stop here, because the loop below clamps to source_frames - 1 and would
  // index before the start.
  if (source_frames == 0) return Error{path.string() + ": the file holds no frames"};

  DecodedClip clip;
  clip.sample_rate = device_rate;
  // The header's length, when it has one, is what the sources were told.
  const bool header_length = info.frames > 0 && info.frames != SF_COUNT_MAX;
  const ClipHeader header{header_length ? static_cast<int64_t>(info.frames) : source_frames, info.samplerate,
                          info.channels};
  clip.frames = header.frames_at(device_rate);
  clip.samples.resize(static_cast<size_t>(clip.frames) * 2);
  // Source frames per output frame. From 44100 to 48000 it is 0.91875, so output frame 100 lies at
  // 91.875: seven eighths of the way from source frame 91 to 92.
  const double step = static_cast<double>(info.samplerate) / device_rate;
  for (int64_t i = 0; i < clip.frames; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto left = static_cast<int64_t>(at);
    const auto frac = static_cast<float>(at - static_cast<double>(left));
    // Both neighbours stop at the last decoded frame. If the header says 1000 frames but 900
    // decode, at equal rates output frames 900 to 999 repeat source frame 899.
    const int64_t a = std::min(left, source_frames - 1);
    const int64_t b = std::min(left + 1, source_frames - 1);
    for (int side = 0; side < 2; ++side) {
      const float sa = source[static_cast<size_t>(a) * 2 + side];
      const float sb = source[static_cast<size_t>(b) * 2 + side];
      clip.samples[static_cast<size_t>(i) * 2 + side] = to_int16(sa + (sb - sa) * frac);
    }
  }
  return clip;
}

}  // namespace velora::platform
