// Short-time power: the power spectra of a recording, window by window.
//
// The one analysis that the similarity measures (similarity.hpp) and the
// contact sheet's spectrograms share: the channels summed to mono, Hann
// windows of `size` frames every `hop` frames, power per FFT bin.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "audio_buffer.hpp"

namespace contentgen::audio {

struct Spectrogram {
  size_t bins = 0;      // per frame: 0 … size/2 − 1
  double bin_hz = 0.0;  // width of a bin
  double hop_seconds = 0.0;
  std::vector<float> power;  // frame after frame, `bins` values each

  size_t frames() const { return bins ? power.size() / bins : 0; }
  std::span<const float> frame(size_t index) const { return {power.data() + index * bins, bins}; }
};

// `size` is a power of two.
Spectrogram spectrogram(const Audio& audio, size_t size, size_t hop);
// The same of the sum of two channels held apart.
Spectrogram spectrogram(std::span<const float> left, std::span<const float> right, size_t size, size_t hop);

}  // namespace contentgen::audio
