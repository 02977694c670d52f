// Ogg stream serials that come from the content, not from the clock.
//
// libsndfile starts every Ogg stream with a serial drawn from a clock-seeded
// random number, so the same samples encode to different bytes at every
// build. set_ogg_serial rewrites the serial of every page of a finished
// file and recomputes each page's checksum; the audio is untouched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/util/result.hpp"

namespace contentgen::audio {

velora::platform::Status set_ogg_serial(const std::filesystem::path& path, uint32_t serial);

// A serial for a stream of these samples: the same samples give the same
// serial, so the same seed gives the same file.
uint32_t serial_of_samples(std::span<const float> samples);

}  // namespace contentgen::audio
