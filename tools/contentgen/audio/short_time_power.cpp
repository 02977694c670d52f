/*
 * Both public overloads wrap their input in a reader that returns one mono frame, and power_frames
 * does the rest: it windows each block, transforms it in place and appends the lower half of the
 * bins. The window and the twiddles depend only on the size, so they are built once per call.
 */
#include "short_time_power.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace contentgen::audio {
namespace {

// In-place radix-2 FFT with precomputed twiddles (`twiddle[k]` = e^(−2πik/n)).
void fft(std::vector<std::complex<float>>& x, const std::vector<std::complex<float>>& twiddle) {
  const size_t n = x.size();
  // Bit-reversal order: j counts along with i but carries from the top bit down, so for n = 8, i =
  // 3 meets j = 6. Swapping only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const size_t stride = n / length, half = length / 2;
    for (size_t start = 0; start < n; start += length)
      for (size_t k = 0; k < half; ++k) {
        const std::complex<float> even = x[start + k], odd = twiddle[k * stride] * x[start + k + half];
        x[start + k] = even + odd;
        x[start + k + half] = even - odd;
      }
  }
}

// `mono(n)` gives frame n of `frames`.
template <class Mono>
Spectrogram power_frames(const Mono& mono, size_t frames, size_t size, size_t hop) {
  Spectrogram out;
  out.bins = size / 2;
  out.bin_hz = static_cast<double>(kSampleRate) / static_cast<double>(size);
  out.hop_seconds = static_cast<double>(hop) / kSampleRate;
  std::vector<std::complex<float>> twiddle(size / 2), frame(size);
  for (size_t k = 0; k < size / 2; ++k)
    twiddle[k] = std::polar(1.0f, static_cast<float>(-2.0 * std::numbers::pi * k / size));
  std::vector<float> window(size);
  for (size_t i = 0; i < size; ++i)
    window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / size));
  // Only whole windows count: 4096 frames at size 2048 and hop 1024 give three, and a clip shorter
  // than one window gives none. The hop must be above zero or the loop never ends.
  for (size_t start = 0; start + size <= frames; start += hop) {
    for (size_t i = 0; i < size; ++i) frame[i] = mono(start + i) * window[i];
    fft(frame, twiddle);
    for (size_t k = 0; k < out.bins; ++k) out.power.push_back(std::norm(frame[k]));
  }
  return out;
}

}  // namespace

Spectrogram spectrogram(const Audio& audio, size_t size, size_t hop) {
  const size_t channels = static_cast<size_t>(std::max(1, audio.channels));
  auto mono = [&](size_t n) {
    // A sum, not a mean: two identical channels give four times the power of one.
    float sum = 0.0f;
    for (size_t c = 0; c < channels; ++c) sum += audio.samples[n * channels + c];
    return sum;
  };
  return power_frames(mono, audio.frames(), size, hop);
}

Spectrogram spectrogram(std::span<const float> left, std::span<const float> right, size_t size, size_t hop) {
  auto mono = [&](size_t n) { return left[n] + right[n]; };
  return power_frames(mono, std::min(left.size(), right.size()), size, hop);
}

}  // namespace contentgen::audio
