// A clip's fingerprint: what it sounds like on average, for telling clips apart.
//
// Two parts, each normalised so loudness does not count: the timbre (mean
// level in 24 log-spaced bands from 60 Hz to 12 kHz, in dB relative to their
// own mean) and the harmony (the share of each of the 12 pitch classes in the
// spectrum between 80 Hz and 5 kHz). Songs in the same key with the same
// instruments would still differ in melody, but a copied or silent clip, or
// two renders of one style, come out nearly equal.
#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "audio/audio_buffer.hpp"

namespace audio_test {

struct Fingerprint {
  std::array<double, 24> timbre{};  // dB around their mean
  std::array<double, 12> chroma{};  // shares, summing to 1
};

inline void fft(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
    for (size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1.0;
      for (size_t k = 0; k < length / 2; ++k, w *= step) {
        const std::complex<double> even = x[start + k], odd = w * x[start + k + length / 2];
        x[start + k] = even + odd;
        x[start + k + length / 2] = even - odd;
      }
    }
  }
}

inline Fingerprint fingerprint(const contentgen::audio::Audio& audio) {
  constexpr size_t kSize = 4096;
  constexpr size_t kHop = 4 * kSize;  // one window in four: enough for an average, and quick
  const size_t channels = static_cast<size_t>(audio.channels);
  const double bin_hz = static_cast<double>(audio.rate) / kSize;
  std::array<double, 24> band_power{};
  std::array<double, 12> chroma{};
  std::vector<std::complex<double>> frame(kSize);
  for (size_t start = 0; start + kSize <= audio.frames(); start += kHop) {
    for (size_t i = 0; i < kSize; ++i) {
      double mono = 0.0;
      for (size_t c = 0; c < channels; ++c) mono += audio.samples[(start + i) * channels + c];
      double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kSize);
      frame[i] = mono * hann;
    }
    fft(frame);
    for (size_t k = 1; k < kSize / 2; ++k) {
      const double hz = static_cast<double>(k) * bin_hz, power = std::norm(frame[k]);
      const double band = 24.0 * std::log(hz / 60.0) / std::log(12000.0 / 60.0);
      if (band >= 0.0 && band < 24.0) band_power[static_cast<size_t>(band)] += power;
      if (hz >= 80.0 && hz <= 5000.0) {
        const long pitch = std::lround(69.0 + 12.0 * std::log2(hz / 440.0));
        chroma[static_cast<size_t>(((pitch % 12) + 12) % 12)] += power;
      }
    }
  }
  Fingerprint print;
  double mean_db = 0.0;
  for (size_t b = 0; b < 24; ++b) mean_db += print.timbre[b] = 10.0 * std::log10(band_power[b] + 1e-12);
  mean_db /= 24.0;
  for (double& db : print.timbre) db -= mean_db;
  double total = 0.0;
  for (double p : chroma) total += p;
  for (size_t i = 0; i < 12; ++i) print.chroma[i] = total > 0.0 ? chroma[i] / total : 0.0;
  return print;
}

// Root-mean-square timbre difference in dB plus ten times the harmony
// difference (half the L1 distance of the shares, 0 … 1): a few units for
// clearly different songs, near 0 for the same one.
inline double distance(const Fingerprint& a, const Fingerprint& b) {
  double timbre = 0.0, harmony = 0.0;
  for (size_t i = 0; i < a.timbre.size(); ++i) timbre += (a.timbre[i] - b.timbre[i]) * (a.timbre[i] - b.timbre[i]);
  for (size_t i = 0; i < a.chroma.size(); ++i) harmony += std::abs(a.chroma[i] - b.chroma[i]);
  return std::sqrt(timbre / static_cast<double>(a.timbre.size())) + 10.0 * 0.5 * harmony;
}

}  // namespace audio_test
