// Audio: interleaved float samples at the generator's one sample rate.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace contentgen::audio {

inline constexpr int kSampleRate = 44100;

struct Audio {
  int channels = 2;
  int rate = kSampleRate;
  std::vector<float> samples;  // interleaved, nominally -1 … 1

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double seconds() const { return static_cast<double>(frames()) / rate; }
};

// Multiplies by `gain` and tapers the last 2 ms to silence, so a sound whose
// tail is cut never ends in a click.
inline void scale_and_taper(std::span<float> samples, float gain) {
  const size_t taper = std::min<size_t>(samples.size(), 96);
  for (size_t i = 0; i < samples.size(); ++i) {
    size_t from_end = samples.size() - i;
    float edge = from_end < taper ? static_cast<float>(from_end) / static_cast<float>(taper) : 1.0f;
    samples[i] *= gain * edge;
  }
}

inline size_t to_frames(double seconds) { return static_cast<size_t>(seconds * kSampleRate + 0.5); }

}  // namespace contentgen::audio
