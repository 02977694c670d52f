#include "effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "loudness.hpp"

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
  const size_t fade_in = to_frames(settings.fade_in), fade_out = to_frames(settings.fade_out);
  Audio out;
  out.channels = 2;
  out.samples.resize(2 * frames);
  for (size_t n = 0; n < frames; ++n) {
    float g = 1.0f;
    if (n < fade_in) g *= fade_curve(static_cast<double>(n) / static_cast<double>(fade_in));
    size_t from_end = frames - 1 - n;
    if (from_end < fade_out) g *= fade_curve(static_cast<double>(from_end) / static_cast<double>(fade_out));
    out.samples[2 * n] = left[n] * g;
    out.samples[2 * n + 1] = right[n] * g;
  }
  // Limiting takes a little loudness away, so the gain is set again after
  // it; what is left to correct after the second pass is the encoder's.
  for (int pass = 0; pass < 2; ++pass) {
    const double missing = kTargetLufs - measure_loudness(out, false).integrated_lufs;
    if (pass > 0 && std::abs(missing) < 0.1) break;
    apply_gain_db(out, missing);
    limit_true_peaks(out, settings.ceiling_dbtp);
  }
  return out;
}

float peak_db(const Audio& audio) {
  float peak = 0.0f;
  for (float s : audio.samples) peak = std::max(peak, std::abs(s));
  return 20.0f * std::log10(std::max(peak, 1e-9f));
}

}  // namespace contentgen::audio
