#include "effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <deque>

namespace contentgen::audio {
namespace {

class Comb {
 public:
  explicit Comb(size_t length) : line_(length, 0.0f) {}
  float process(float x, float feedback, float damping) {
    float y = line_[at_];
    filtered_ = y * (1.0f - damping) + filtered_ * damping;
    line_[at_] = x + filtered_ * feedback;
    if (++at_ == line_.size()) at_ = 0;
    return y;
  }

 private:
  std::vector<float> line_;
  size_t at_ = 0;
  float filtered_ = 0.0f;
};

class AllPass {
 public:
  explicit AllPass(size_t length) : line_(length, 0.0f) {}
  float process(float x) {
    float y = line_[at_];
    line_[at_] = x + y * 0.5f;
    if (++at_ == line_.size()) at_ = 0;
    return y - x;
  }

 private:
  std::vector<float> line_;
  size_t at_ = 0;
};

class ReverbSide {
 public:
  explicit ReverbSide(size_t spread) {
    static constexpr std::array<size_t, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<size_t, 4> kAllPasses = {556, 441, 341, 225};
    for (size_t length : kCombs) combs_.emplace_back(length + spread);
    for (size_t length : kAllPasses) all_passes_.emplace_back(length + spread);
  }
  float process(float x, float feedback, float damping) {
    float sum = 0.0f;
    for (Comb& comb : combs_) sum += comb.process(x, feedback, damping);
    for (AllPass& all_pass : all_passes_) sum = all_pass.process(sum);
    return sum;
  }

 private:
  std::vector<Comb> combs_;
  std::vector<AllPass> all_passes_;
};

float db_to_gain(float db) { return std::pow(10.0f, db / 20.0f); }

void high_pass(std::vector<float>& samples, float hz) {
  const float rc = 1.0f / (6.2831853f * hz);
  const float a = rc / (rc + 1.0f / kSampleRate);
  float y = 0.0f, previous = 0.0f;
  for (float& x : samples) {
    y = a * (y + x - previous);
    previous = x;
    x = y;
  }
}

// The gain that keeps every frame at or below the ceiling: the required gain
// of each frame, spread as a minimum over ±half frames and then averaged over
// the same span, so it eases in before a peak, never exceeds what the peak
// needs, and recovers slowly after.
std::vector<float> limiter_gain(const std::vector<float>& left, const std::vector<float>& right,
                                float ceiling) {
  const size_t frames = left.size();
  const size_t half = 110;  // 2.5 ms
  std::vector<float> need(frames);
  for (size_t n = 0; n < frames; ++n) {
    float level = std::max(std::abs(left[n]), std::abs(right[n]));
    need[n] = level > ceiling ? ceiling / level : 1.0f;
  }
  // Sliding minimum with a monotonic queue.
  std::vector<float> spread(frames);
  std::deque<size_t> queue;
  for (size_t n = 0; n < frames + half; ++n) {
    if (n < frames) {
      while (!queue.empty() && need[queue.back()] >= need[n]) queue.pop_back();
      queue.push_back(n);
    }
    if (n < half) continue;
    size_t centre = n - half;
    while (queue.front() + half < centre) queue.pop_front();
    spread[centre] = need[queue.front()];
  }
  // Frames beyond either end need no reduction.
  auto spread_at = [&](ptrdiff_t k) {
    return (k < 0 || k >= static_cast<ptrdiff_t>(frames)) ? 1.0 : double(spread[size_t(k)]);
  };
  const ptrdiff_t h = static_cast<ptrdiff_t>(half);
  double sum = 0.0;
  for (ptrdiff_t k = -h; k <= h; ++k) sum += spread_at(k);
  std::vector<float> gain(frames);
  for (size_t n = 0; n < frames; ++n) {
    gain[n] = static_cast<float>(sum / static_cast<double>(2 * half + 1));
    ptrdiff_t at = static_cast<ptrdiff_t>(n);
    sum += spread_at(at + h + 1) - spread_at(at - h);
  }
  const float recovery = 1.0f / (0.05f * kSampleRate);
  float held = 1.0f;
  for (float& g : gain) {
    held = std::min(g, held + (1.0f - held) * recovery);
    g = held;
  }
  return gain;
}

float fade_curve(double x) {
  return static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979 * std::clamp(x, 0.0, 1.0)));
}

}  // namespace

void add_reverb(std::span<const float> send, float room, float damping, std::span<float> left,
                std::span<float> right) {
  ReverbSide left_side(0), right_side(23);
  const float feedback = 0.7f + 0.28f * room;
  const float damp = 0.4f * damping;
  for (size_t n = 0; n < send.size(); ++n) {
    float x = send[n] * 0.015f;
    left[n] += 3.0f * left_side.process(x, feedback, damp);
    right[n] += 3.0f * right_side.process(x, feedback, damp);
  }
}

void add_echo(std::span<const float> send, size_t delay_frames, float feedback, std::span<float> left,
              std::span<float> right) {
  std::vector<float> line_left(delay_frames, 0.0f), line_right(delay_frames, 0.0f);
  float dark_left = 0.0f, dark_right = 0.0f;
  const float darkening = 0.35f;
  size_t at = 0;
  for (size_t n = 0; n < send.size(); ++n) {
    float out_left = line_left[at], out_right = line_right[at];
    dark_left += darkening * (out_left - dark_left);
    dark_right += darkening * (out_right - dark_right);
    line_left[at] = send[n] + feedback * dark_right;
    line_right[at] = feedback * dark_left;
    if (++at == delay_frames) at = 0;
    left[n] += out_left;
    right[n] += out_right;
  }
}

Audio master(std::vector<float> left, std::vector<float> right, const Mastering& settings) {
  high_pass(left, 30.0f);
  high_pass(right, 30.0f);
  const size_t frames = left.size();
  double energy = 0.0;
  for (size_t n = 0; n < frames; ++n) energy += double(left[n]) * left[n] + double(right[n]) * right[n];
  const double rms = std::sqrt(energy / std::max<double>(1.0, 2.0 * static_cast<double>(frames)));
  const float loudness = rms > 0.0 ? db_to_gain(settings.rms_db) / static_cast<float>(rms) : 1.0f;
  for (size_t n = 0; n < frames; ++n) left[n] *= loudness, right[n] *= loudness;

  const std::vector<float> gain = limiter_gain(left, right, db_to_gain(settings.ceiling_db));
  const size_t fade_in = to_frames(settings.fade_in), fade_out = to_frames(settings.fade_out);
  Audio out;
  out.channels = 2;
  out.samples.resize(2 * frames);
  for (size_t n = 0; n < frames; ++n) {
    float g = gain[n];
    if (n < fade_in) g *= fade_curve(static_cast<double>(n) / static_cast<double>(fade_in));
    size_t from_end = frames - 1 - n;
    if (from_end < fade_out) g *= fade_curve(static_cast<double>(from_end) / static_cast<double>(fade_out));
    out.samples[2 * n] = left[n] * g;
    out.samples[2 * n + 1] = right[n] * g;
  }
  return out;
}

float peak_db(const Audio& audio) {
  float peak = 0.0f;
  for (float s : audio.samples) peak = std::max(peak, std::abs(s));
  return 20.0f * std::log10(std::max(peak, 1e-9f));
}

float rms_db(const Audio& audio) {
  double energy = 0.0;
  for (float s : audio.samples) energy += double(s) * s;
  double mean = energy / std::max<double>(1.0, static_cast<double>(audio.samples.size()));
  return static_cast<float>(10.0 * std::log10(std::max(mean, 1e-18)));
}

}  // namespace contentgen::audio
