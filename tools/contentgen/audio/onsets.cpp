#include "onsets.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace contentgen::audio {
namespace {

constexpr size_t kHop = 32;
constexpr size_t kWindow = 128;  // a multiple of kHop
constexpr size_t kBands = 6;
// Band 0 is the bass below the first split; the others are cut from what a
// steep high-pass at that split leaves, so a loud bass cannot mask them.
constexpr std::array<float, kBands - 1> kSplitsHz = {150.0f, 400.0f, 800.0f, 1600.0f, 3200.0f};
constexpr double kRiseDb = 4.5;
constexpr double kSilence = 1e-7;  // mean square in a band, -70 dBFS
constexpr double kMinGap = 0.030;
// How far back the level a rise is measured against reaches: longer than a
// period of the lowest bass note, so a held note's waveform is not an onset.
constexpr double kMemory = 0.025;

// A second-order Butterworth high-pass (the audio cookbook's biquad).
class HighPass {
 public:
  HighPass(float hz, float rate) {
    const double w = 6.283185307179586 * hz / rate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
    const double a0 = 1.0 + alpha;
    b0_ = (1.0 + c) / 2.0 / a0, b1_ = -(1.0 + c) / a0, b2_ = b0_;
    a1_ = -2.0 * c / a0, a2_ = (1.0 - alpha) / a0;
  }
  float process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Mean-square energy per band of the window starting at each hop. Above the
// bass, bands come from a chain of one-pole low-passes: band b is what passes
// below split b and not below split b-1.
std::vector<std::array<double, kBands>> band_energies(const Audio& audio) {
  const size_t frames = audio.frames(), channels = static_cast<size_t>(audio.channels);
  const float rate = static_cast<float>(audio.rate);
  std::array<float, kBands - 1> coefficient{}, state{};
  for (size_t i = 0; i < kSplitsHz.size(); ++i) coefficient[i] = 1.0f - std::exp(-6.2831853f * kSplitsHz[i] / rate);
  HighPass first(kSplitsHz[0], rate), second(kSplitsHz[0], rate);
  std::vector<std::array<double, kBands>> per_hop(frames / kHop);
  for (size_t n = 0; n < per_hop.size() * kHop; ++n) {
    float mono = 0.0f;
    for (size_t c = 0; c < channels; ++c) mono += audio.samples[n * channels + c];
    mono /= static_cast<float>(channels);
    std::array<double, kBands>& sum = per_hop[n / kHop];
    state[0] += coefficient[0] * (mono - state[0]);
    sum[0] += double(state[0]) * state[0];
    const float upper = second.process(first.process(mono));
    float below = 0.0f;
    for (size_t i = 1; i < kSplitsHz.size(); ++i) {
      state[i] += coefficient[i] * (upper - state[i]);
      float band = state[i] - below;
      sum[i] += double(band) * band;
      below = state[i];
    }
    float top = upper - below;
    sum[kBands - 1] += double(top) * top;
  }
  constexpr size_t kHopsPerWindow = kWindow / kHop;
  const size_t windows = per_hop.size() >= kHopsPerWindow ? per_hop.size() - kHopsPerWindow + 1 : 0;
  std::vector<std::array<double, kBands>> energy(windows);
  for (size_t k = 0; k < windows; ++k)
    for (size_t j = k; j < k + kHopsPerWindow; ++j)
      for (size_t b = 0; b < kBands; ++b) energy[k][b] += per_hop[j][b] / kWindow;
  return energy;
}

}  // namespace

std::vector<double> detect_onsets(const Audio& audio) {
  const auto energy = band_energies(audio);
  const size_t hops = energy.size(), back = kWindow / kHop;
  const double hop_seconds = static_cast<double>(kHop) / audio.rate;
  const size_t memory = static_cast<size_t>(kMemory / hop_seconds);
  std::vector<double> rise(hops, 0.0);
  for (size_t k = back; k < hops; ++k)
    for (size_t b = 0; b < kBands; ++b) {
      if (energy[k][b] <= kSilence) continue;
      // The windows that end where this one begins, over the memory span.
      const size_t last = k - back, first = last > memory ? last - memory : 0;
      double before = 0.0;
      for (size_t j = first; j <= last; ++j) before = std::max(before, energy[j][b]);
      rise[k] = std::max(rise[k], 10.0 * std::log10(energy[k][b] / (before + kSilence * 0.1)));
    }

  std::vector<double> onsets;
  const size_t neighbourhood = static_cast<size_t>(kMinGap / hop_seconds);
  for (size_t k = back; k < hops; ++k) {
    if (rise[k] < kRiseDb) continue;
    size_t from = k > neighbourhood ? k - neighbourhood : 0, to = std::min(hops, k + neighbourhood + 1);
    bool peak = true;
    for (size_t j = from; j < to && peak; ++j) peak = rise[j] < rise[k] || (rise[j] == rise[k] && j >= k);
    if (peak) onsets.push_back(static_cast<double>(k) * hop_seconds);
  }
  return onsets;
}

double nearest_onset(std::span<const double> onsets, double time, double tolerance) {
  auto after = std::lower_bound(onsets.begin(), onsets.end(), time);
  double best = -1.0, best_distance = tolerance;
  if (after != onsets.end() && *after - time <= best_distance) best = *after, best_distance = *after - time;
  if (after != onsets.begin() && time - *(after - 1) <= best_distance) best = *(after - 1);
  return best;
}

namespace {

// Mean square of the mono signal's sample-to-sample change over [from, from + length) seconds.
double high_energy(const Audio& audio, double from, double length) {
  const size_t channels = static_cast<size_t>(audio.channels);
  const size_t first = static_cast<size_t>(std::max(0.0, from) * audio.rate) + 1;
  const size_t count = static_cast<size_t>(length * audio.rate);
  auto mono = [&](size_t n) {
    double sum = 0.0;
    for (size_t c = 0; c < channels; ++c) sum += audio.samples[n * channels + c];
    return sum;
  };
  double sum = 0.0;
  for (size_t n = first; n < first + count && n < audio.frames(); ++n) {
    const double change = mono(n) - mono(n - 1);
    sum += change * change;
  }
  return sum / static_cast<double>(std::max<size_t>(1, count));
}

}  // namespace

bool starts_clearly(const Audio& audio, double time, double tolerance, double rise) {
  constexpr double kSpan = 0.010, kStep = 0.0005;
  for (double at = time - tolerance; at <= time + tolerance + 1e-9; at += kStep)
    if (high_energy(audio, at, kSpan) > rise * high_energy(audio, at - kSpan, kSpan)) return true;
  return false;
}

}  // namespace contentgen::audio
