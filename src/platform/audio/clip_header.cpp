/*
 * Reads a clip's length, rate and channel count from its header and converts that length to
 * another rate.
 */
#include "platform/audio/clip_header.hpp"

#include <sndfile.h>
#include <cmath>

namespace velora::platform {

int64_t ClipHeader::frames_at(int rate) const {
  if (sample_rate <= 0 || rate <= 0) return 0;
  // Rounds to the nearest frame, multiplying in double before dividing: 1000 frames at 44100
  // become 1088 at 48000, from 1088.44.
  return std::llround(static_cast<double>(frames) * rate / sample_rate);
}

Result<ClipHeader> read_clip_header(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) return Error{file.string() + ": " + sf_strerror(nullptr)};
  sf_close(sf);
  // A stream of unknown length reports the largest count.
  if (info.samplerate <= 0 || info.frames < 0 || info.frames == SF_COUNT_MAX) {
    return Error{file.string() + ": the header gives no length"};
  }
  return ClipHeader{static_cast<int64_t>(info.frames), info.samplerate, info.channels};
}

}  // namespace velora::platform
