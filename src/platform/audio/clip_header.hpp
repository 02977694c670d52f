// The length of an audio clip, read from its file header without decoding.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/util/result.hpp"

namespace velora::platform {

struct ClipHeader {
  int64_t frames = 0;  // at the file's own rate
  int sample_rate = 0;
  int channels = 0;
  // The clip's frames at another rate (clips are decoded to the device rate).
  int64_t frames_at(int rate) const;
};

// Fails on a missing, unreadable or unknown file, or one whose length the
// header does not give.
Result<ClipHeader> read_clip_header(const std::filesystem::path& file);

}  // namespace velora::platform
