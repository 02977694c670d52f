#include "loudness.hpp"

#include <ebur128.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <numbers>
#include <vector>

namespace contentgen::audio {
namespace {

struct CloseState {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

double to_db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-9)); }

// Windowed-sinc taps that interpolate a quarter, a half and three quarters of
// the way from sample n to n + 1, from the samples n − 7 … n + 8.
constexpr size_t kTaps = 16;
constexpr double kCentre = 7.0;
using Phase = std::array<float, kTaps>;
std::array<Phase, 3> interpolation_phases() {
  std::array<Phase, 3> phases{};
  for (size_t p = 0; p < 3; ++p) {
    const double frac = static_cast<double>(p + 1) / 4.0;
    double sum = 0.0;
    for (size_t t = 0; t < kTaps; ++t) {
      const double x = static_cast<double>(t) - kCentre - frac;
      const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / (kCentre + 1.5));
      phases[p][t] = static_cast<float>(sinc * window);
      sum += phases[p][t];
    }
    for (float& tap : phases[p]) tap = static_cast<float>(tap / sum);
  }
  return phases;
}

// The highest absolute level of each frame and of the three points after
// it. Between two samples below `floor` (3 dB under the level that matters)
// music does not rise above that level: a band-limited signal overshoots its
// samples by well under 3 dB but for contrived cases. So only the loud
// stretches are interpolated.
std::vector<float> true_levels(const Audio& audio, float floor) {
  static const std::array<Phase, 3> kPhases = interpolation_phases();
  const size_t frames = audio.frames(), channels = static_cast<size_t>(audio.channels);
  std::vector<float> level(frames, 0.0f), padded(frames + kTaps, 0.0f);
  for (size_t c = 0; c < channels; ++c) {
    // padded[n + 7] is frame n, so the taps of frame n start at padded[n].
    for (size_t n = 0; n < frames; ++n) padded[n + 7] = audio.samples[n * channels + c];
    for (size_t n = 0; n < frames; ++n) {
      const float* taps = padded.data() + n;
      float peak = std::abs(taps[7]);
      if (std::max(peak, std::abs(taps[8])) >= floor)
        for (const Phase& phase : kPhases) {
          float sum = 0.0f;
          for (size_t t = 0; t < kTaps; ++t) sum += phase[t] * taps[t];
          peak = std::max(peak, std::abs(sum));
        }
      level[n] = std::max(level[n], peak);
    }
  }
  return level;
}

}  // namespace

double integrated_loudness(const Audio& audio) { return integrated_loudness(audio.samples, audio.channels); }

double integrated_loudness(std::span<const float> samples, int channels) {
  std::unique_ptr<ebur128_state, CloseState> state(
      ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(kSampleRate), EBUR128_MODE_I));
  if (!state || channels <= 0) return -70.0;
  ebur128_add_frames_float(state.get(), samples.data(), samples.size() / static_cast<size_t>(channels));
  double lufs = -HUGE_VAL;
  if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs)) return -70.0;
  return lufs;
}

double integrated_loudness(std::span<const float> left, std::span<const float> right,
                           std::span<const float> taken_out) {
  std::unique_ptr<ebur128_state, CloseState> state(ebur128_init(2, kSampleRate, EBUR128_MODE_I));
  if (!state) return -70.0;
  constexpr size_t kBlock = 4096;
  std::array<float, 2 * kBlock> block{};
  const size_t frames = std::min(left.size(), right.size());
  for (size_t at = 0; at < frames; at += kBlock) {
    const size_t count = std::min(kBlock, frames - at);
    for (size_t i = 0; i < count; ++i) {
      const float out = at + i < taken_out.size() ? taken_out[at + i] : 0.0f;
      block[2 * i] = left[at + i] - out;
      block[2 * i + 1] = right[at + i] - out;
    }
    ebur128_add_frames_float(state.get(), block.data(), count);
  }
  double lufs = -HUGE_VAL;
  if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs)) return -70.0;
  return lufs;
}

Loudness measure_loudness(const Audio& audio) {
  float sample_peak = 0.0f;
  for (float s : audio.samples) sample_peak = std::max(sample_peak, std::abs(s));
  const std::vector<float> level = true_levels(audio, 0.7f * sample_peak);
  return {integrated_loudness(audio), to_db(*std::max_element(level.begin(), level.end()))};
}

void apply_gain_db(Audio& audio, double db) {
  const float gain = static_cast<float>(std::pow(10.0, db / 20.0));
  for (float& s : audio.samples) s *= gain;
}

void limit_true_peaks(Audio& audio, float ceiling_db) {
  const float ceiling = std::pow(10.0f, ceiling_db / 20.0f);
  const std::vector<float> level = true_levels(audio, 0.7f * ceiling);
  const size_t frames = level.size();
  const size_t half = 110;  // 2.5 ms
  std::vector<float> need(frames);
  bool any = false;
  for (size_t n = 0; n < frames; ++n) {
    need[n] = level[n] > ceiling ? ceiling / level[n] : 1.0f;
    any = any || need[n] < 1.0f;
  }
  if (!any) return;
  // The least gain needed within ±half frames (a monotonic queue), then its
  // average over the same span: it eases in before a peak and never lets
  // one through.
  std::vector<float> spread(frames);
  std::deque<size_t> queue;
  for (size_t n = 0; n < frames + half; ++n) {
    if (n < frames) {
      while (!queue.empty() && need[queue.back()] >= need[n]) queue.pop_back();
      queue.push_back(n);
    }
    if (n < half) continue;
    const size_t centre = n - half;
    while (queue.front() + half < centre) queue.pop_front();
    spread[centre] = need[queue.front()];
  }
  auto spread_at = [&](ptrdiff_t k) {
    return (k < 0 || k >= static_cast<ptrdiff_t>(frames)) ? 1.0 : double(spread[size_t(k)]);
  };
  const ptrdiff_t h = static_cast<ptrdiff_t>(half);
  double sum = 0.0;
  for (ptrdiff_t k = -h; k <= h; ++k) sum += spread_at(k);
  const float recovery = 1.0f / (0.05f * kSampleRate);
  float held = 1.0f;
  const size_t channels = static_cast<size_t>(audio.channels);
  for (size_t n = 0; n < frames; ++n) {
    const float smoothed = static_cast<float>(sum / static_cast<double>(2 * half + 1));
    const ptrdiff_t at = static_cast<ptrdiff_t>(n);
    sum += spread_at(at + h + 1) - spread_at(at - h);
    held = std::min(smoothed, held + (1.0f - held) * recovery);
    for (size_t c = 0; c < channels; ++c) audio.samples[n * channels + c] *= held;
  }
}

}  // namespace contentgen::audio
