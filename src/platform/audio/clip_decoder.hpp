// Decoding a clip file (OGG, MP3, WAV, FLAC: whatever libsndfile reads) into
// what the mixer plays: 16-bit stereo at the device rate.
//
// A clip at another rate is resampled with linear interpolation to exactly
// ClipHeader::frames_at(rate) frames, so its decoded length is the length the
// audio system gives its sources. Mono is copied to both sides; from three
// channels on, the first two are kept. Decoding reads the whole file: run it
// off the frame (the mixer's worker thread does).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/util/result.hpp"

namespace velora::platform {

struct DecodedClip {
  int sample_rate = 0;
  int64_t frames = 0;
  std::vector<int16_t> samples;  // interleaved left, right; 2 × frames
};

// Fails on a missing, unreadable or empty file.
Result<DecodedClip> decode_clip(const std::filesystem::path& file, int device_rate);
// Reads the whole file as decode_clip does but keeps nothing, a block at a
// time: the frames that decode, failing exactly when decode_clip would. For
// checking a file without holding its samples (a song is tens of MB).
Result<int64_t> count_decodable_frames(const std::filesystem::path& file);

}  // namespace velora::platform
