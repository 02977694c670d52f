#include "effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>

#include "loudness.hpp"

namespace contentgen::audio {
namespace {

// A recirculating delay: the output was written line_.size() calls earlier, and a low-passed copy
// of it is fed back, so high frequencies die out sooner than low ones. The length must be at least
// 1, as process() reads the line before it checks the index.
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
  // A spread of 23 makes the first comb 1139 samples long instead of 1116. The combs run in
  // parallel on the same input, the all-passes in series on their sum.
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
    // Saved before x is overwritten: x refers to the sample in the buffer, and the next step needs
    // the unfiltered value.
    previous = x;
    x = y;
  }
}

// One audio-cookbook biquad, run in place.
class Biquad {
 public:
  enum class Shape { LowShelf, Bell, Band, HighShelf, LowPass };
  // `q` is the low-pass's resonance and the band's width; the others ignore it.
  Biquad(Shape shape, double hz, double db, double q = 0.7071) {
    const double a = std::pow(10.0, db / 40.0), w = 6.283185307179586 * hz / kSampleRate;
    const double c = std::cos(w), s = std::sin(w);
    double b0, b1, b2, a0, a1, a2;
    if (shape == Shape::LowPass) {
      const double alpha = s / (2.0 * q);
      b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    } else if (shape == Shape::Bell || shape == Shape::Band) {
      const double alpha = s / (2.0 * (shape == Shape::Bell ? 0.8 : q));
      b0 = 1 + alpha * a, b1 = -2 * c, b2 = 1 - alpha * a, a0 = 1 + alpha / a, a1 = -2 * c, a2 = 1 - alpha / a;
    } else {
      const double alpha = s / 2.0 * std::sqrt(2.0), root = 2.0 * std::sqrt(a) * alpha;
      const double sign = shape == Shape::LowShelf ? 1.0 : -1.0;
      b0 = a * ((a + 1) - sign * (a - 1) * c + root);
      b1 = sign * 2 * a * ((a - 1) - sign * (a + 1) * c);
      b2 = a * ((a + 1) - sign * (a - 1) * c - root);
      a0 = (a + 1) + sign * (a - 1) * c + root;
      a1 = -sign * 2 * ((a - 1) + sign * (a + 1) * c);
      a2 = (a + 1) + sign * (a - 1) * c - root;
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
  }
  // The gain at `hz`, dB.
  double response_db(double hz) const {
    const std::complex<double> z = std::polar(1.0, -6.283185307179586 * hz / kSampleRate);
    const std::complex<double> h = (b0_ + b1_ * z + b2_ * z * z) / (1.0 + a1_ * z + a2_ * z * z);
    return 20.0 * std::log10(std::abs(h));
  }
  void run(std::vector<float>& samples) const {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& sample : samples) {
      const double x = sample, y = b0_ * x + b1_ * x1 + b2_ * x2 - a1_ * y1 - a2_ * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      sample = static_cast<float>(y);
    }
  }

 private:
  double b0_, b1_, b2_, a1_, a2_;
};

// A raised cosine, level at both ends so a fade has no corner: 0 gives 0, 0.5 gives 0.5 and 1
// gives 1.
float fade_curve(double x) {
  return static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979 * std::clamp(x, 0.0, 1.0)));
}

// 60 dB down at an even rate as `left` (of the fade, 1 … 0) runs out, and
// to silence over the last 20 ms.
float dying_gain(double left, double seconds_left) {
  return static_cast<float>(std::pow(10.0, -3.0 * (1.0 - left)) * std::min(1.0, seconds_left / 0.02));
}

}  // namespace

void add_reverb(std::span<const float> send, float room, float damping, std::span<float> left, std::span<float> right) {
  ReverbSide left_side(0), right_side(23);
  // A room from 0 to 1 maps to 0.7 to 0.98, so the loop gain stays below 1 and the tail dies away;
  // 0.5 gives 0.84.
  const float feedback = 0.7f + 0.28f * room;
  const float damp = 0.4f * damping;
  for (size_t n = 0; n < send.size(); ++n) {
    float x = send[n] * 0.015f;
    left[n] += 3.0f * left_side.process(x, feedback, damp);
    right[n] += 3.0f * right_side.process(x, feedback, damp);
  }
}

// The send enters the left line only and each line feeds the other. With a delay of 100 frames, an
// impulse at frame 0 sounds left at 100, right at 200 and left at 300, duller each time. The delay
// must be at least 1 frame, and both outputs at least as long as the send.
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

void equalise(std::vector<float>& samples, float low_db, float mid_db, float mid_hz, float high_db) {
  if (low_db != 0.0f) Biquad(Biquad::Shape::LowShelf, 150.0, low_db).run(samples);
  if (mid_db != 0.0f) Biquad(Biquad::Shape::Bell, mid_hz, mid_db).run(samples);
  if (high_db != 0.0f) Biquad(Biquad::Shape::HighShelf, 5000.0, high_db).run(samples);
}

// The eight filters of shape_tone.
std::vector<Biquad> tone_filters(std::span<const float, kToneBands> gains_db) {
  static constexpr std::array<double, kToneBands - 2> kBands = {640, 1230, 2070, 3280, 5030, 7530};
  std::vector<Biquad> filters = {Biquad(Biquad::Shape::LowShelf, 300.0, gains_db[0])};
  for (size_t b = 0; b < kBands.size(); ++b) filters.emplace_back(Biquad::Shape::Band, kBands[b], gains_db[b + 1], 1.4);
  filters.emplace_back(Biquad::Shape::HighShelf, 10000.0, gains_db[kToneBands - 1]);
  return filters;
}

void shape_tone(std::vector<float>& samples, std::span<const float, kToneBands> gains_db) {
  for (const Biquad& filter : tone_filters(gains_db)) filter.run(samples);
}

double shape_tone_response_db(std::span<const float, kToneBands> gains_db, double hz) {
  double db = 0.0;
  for (const Biquad& filter : tone_filters(gains_db)) db += filter.response_db(hz);
  return db;
}

Audio master(std::vector<float> left, std::vector<float> right, const Mastering& settings) {
  // Rumble out below 30 Hz, and above 15 kHz what the encoders would drop
  // anyway (a fourth-order Butterworth): what is measured here is then what
  // the decoded file holds, in loudness and in peaks.
  for (std::vector<float>* side : {&left, &right}) {
    high_pass(*side, 30.0f);
    Biquad(Biquad::Shape::LowPass, 15000.0, 0.0, 0.5412).run(*side);
    Biquad(Biquad::Shape::LowPass, 15000.0, 0.0, 1.3066).run(*side);
  }
  const size_t frames = left.size();
  const size_t fade_in = to_frames(settings.fade_in), fade_out = to_frames(settings.fade_out);
  Audio out;
  out.channels = 2;
  out.samples.resize(2 * frames);
  for (size_t n = 0; n < frames; ++n) {
    float g = 1.0f;
    if (n < fade_in) g *= fade_curve(static_cast<double>(n) / static_cast<double>(fade_in));
    size_t from_end = frames - 1 - n;
    if (from_end < fade_out) {
      const double left_of_fade = static_cast<double>(from_end) / static_cast<double>(fade_out);
      g *= settings.dying_fade ? dying_gain(left_of_fade, static_cast<double>(from_end) / kSampleRate)
                               : fade_curve(left_of_fade);
    }
    out.samples[2 * n] = left[n] * g;
    out.samples[2 * n + 1] = right[n] * g;
  }
  left = {};  // what follows measures and limits `out` alone
  right = {};
  // A tail that has died away is cut a quarter of a second after it falls
  // under −90 dB below full scale: no long digital silence at the end.
  if (settings.dying_fade) {
    size_t last = frames;
    while (last > 0 && std::abs(out.samples[2 * last - 2]) < 3e-5f && std::abs(out.samples[2 * last - 1]) < 3e-5f)
      --last;
    out.samples.resize(2 * std::min(frames, last + to_frames(0.25)));
  }
  // Limiting takes a little loudness away, so the gain is set again after it.
  // The limiter takes its share of that gain too, about half of a small
  // step at this loudness; each step divides the shortfall by the share of
  // the step before that came through.
  double loudness = integrated_loudness(out), came_through = 1.0;
  for (int step = 0; step < 4 && (step == 0 || std::abs(kTargetLufs - loudness) >= 0.08); ++step) {
    const double gain = (kTargetLufs - loudness) / came_through;
    apply_gain_db(out, gain);
    limit_true_peaks(out, settings.ceiling_dbtp);
    const double before = loudness;
    loudness = integrated_loudness(out);
    // The first step's own share says little (it often lowers the gain,
    // where the limiter takes less), so the second assumes a half.
    came_through = step == 0 ? 0.5 : std::clamp((loudness - before) / gain, 0.2, 1.0);
  }
  return out;
}

// The floor of 1e-9 keeps the logarithm finite, so silent or empty audio reads as -180 dB.
float peak_db(const Audio& audio) {
  float peak = 0.0f;
  for (float s : audio.samples) peak = std::max(peak, std::abs(s));
  return 20.0f * std::log10(std::max(peak, 1e-9f));
}

}  // namespace contentgen::audio
