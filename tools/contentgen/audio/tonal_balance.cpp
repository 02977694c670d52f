#include "tonal_balance.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "effects.hpp"
#include "similarity.hpp"

namespace contentgen::audio {
namespace {

// Each region is five mel bands; their levels, dB, in the mean of the first
// clips this generator made: where a pop mix usually sits.
constexpr size_t kPerRegion = kMelBands / kToneBands;
// The most the equaliser moves a band, dB.
constexpr float kMostDb = 24.0f;
constexpr std::array<float, kToneBands> kPopBalance = {28.8f, 27.4f, 20.0f, 13.4f, 8.8f, 3.4f, -0.4f, -4.6f};

// The pop balance without its mean, at unit length.
std::array<double, kToneBands> unit_balance() {
  std::array<double, kToneBands> b{};
  double mean = 0.0, norm = 0.0;
  for (float v : kPopBalance) mean += v / static_cast<double>(kToneBands);
  for (size_t r = 0; r < kToneBands; ++r) b[r] = kPopBalance[r] - mean, norm += b[r] * b[r];
  for (double& v : b) v /= std::sqrt(norm);
  return b;
}

// Cosine waves across the regions (1 … 7 half periods; none moves the mean
// level), the balance taken out of each and each made at right angles to
// the ones before; the wave most like the balance, whose rest is shortest,
// is left out.
std::array<std::array<double, kToneBands>, kToneAxes> axes() {
  const std::array<double, kToneBands> balance = unit_balance();
  std::vector<std::array<double, kToneBands>> kept;
  std::vector<double> rest;
  for (size_t k = 1; k < kToneBands; ++k) {
    std::array<double, kToneBands> v{};
    for (size_t r = 0; r < kToneBands; ++r)
      v[r] = std::cos(std::numbers::pi * static_cast<double>(k) * (static_cast<double>(r) + 0.5) / kToneBands);
    double along = 0.0;
    for (size_t r = 0; r < kToneBands; ++r) along += v[r] * balance[r];
    for (size_t r = 0; r < kToneBands; ++r) v[r] -= along * balance[r];
    kept.push_back(v);
    double norm = 0.0;
    for (double x : v) norm += x * x;
    rest.push_back(norm);
  }
  kept.erase(kept.begin() + (std::min_element(rest.begin(), rest.end()) - rest.begin()));
  std::array<std::array<double, kToneBands>, kToneAxes> out{};
  for (size_t a = 0; a < kToneAxes; ++a) {
    std::array<double, kToneBands> v = kept[a];
    for (size_t b = 0; b < a; ++b) {
      double along = 0.0;
      for (size_t r = 0; r < kToneBands; ++r) along += v[r] * out[b][r];
      for (size_t r = 0; r < kToneBands; ++r) v[r] -= along * out[b][r];
    }
    double norm = 0.0;
    for (double x : v) norm += x * x;
    for (size_t r = 0; r < kToneBands; ++r) out[a][r] = v[r] / std::sqrt(norm);
  }
  return out;
}

}  // namespace

ToneShape tone_shape(size_t axis, float amount) {
  static const auto kAxes = axes();
  ToneShape shape{};
  for (size_t r = 0; r < kToneBands; ++r) shape[r] = amount * static_cast<float>(kAxes[axis % kToneAxes][r]);
  return shape;
}

void match_tonal_balance(std::vector<float>& left, std::vector<float>& right, const ToneShape& target) {
  // Measured once; the rounds work on what the equaliser would make of the
  // measured spectrum (its response at each band's centre), and the mix is
  // filtered once at the end. Every other 2048-frame window is plenty for a
  // long-term average.
  const std::array<double, kMelBands> mel = mean_log_mel(spectrogram(left, right, 2048, 4096));
  std::array<float, kToneBands> gains{};
  for (int round = 0; round < 4; ++round) {
    std::array<float, kToneBands> change{};
    float mean = 0.0f;
    for (size_t r = 0; r < kToneBands; ++r) {
      double level = 0.0;
      for (size_t b = r * kPerRegion; b < (r + 1) * kPerRegion; ++b)
        level += (mel[b] + shape_tone_response_db(gains, mel_band_centre_hz(b))) / kPerRegion;
      change[r] = kPopBalance[r] + target[r] - static_cast<float>(level);
      mean += change[r] / static_cast<float>(kToneBands);
    }
    for (size_t r = 0; r < kToneBands; ++r) gains[r] = std::clamp(gains[r] + change[r] - mean, -kMostDb, kMostDb);
  }
  shape_tone(left, gains);
  shape_tone(right, gains);
}

}  // namespace contentgen::audio
