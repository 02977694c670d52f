/*
 * Turns one Timbre and a frequency into the samples of a single note. render_voice() builds an
 * Envelope and hands it to one of six engines, each of which overwrites the buffer and calls
 * env.next() exactly once per sample, because the envelope counts time by its calls. Distortion,
 * when the timbre has any, then works on the enveloped signal, and gain and velocity are applied
 * last. Oscillator phases are kept in turns, not radians, and sine_turns() looks them up in a
 * shared table. voice_frames() gives the buffer length that matches the envelope's release.
 */
#include "synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "audio_buffer.hpp"
#include "rng.hpp"

namespace contentgen::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kSr = static_cast<float>(kSampleRate);

// Factor that, applied once per sample, leaves 1/e of a value after `seconds`. The lower bound
// keeps a zero time from dividing by zero.
float per_sample_decay(float seconds) { return std::exp(-1.0f / (std::max(seconds, 1e-4f) * kSr)); }

// Linear attack, exponential decay towards sustain while held, exponential
// release after.
class Envelope {
 public:
  // Dividing the times turns them into audible lengths: after `decay` seconds e^-3, about 5 %, of
  // the way to sustain remains, and after `release` seconds e^-4, about 2 %, of the level.
  Envelope(const Timbre& t, size_t held_frames, float sustain)
      : attack_(std::max<size_t>(1, to_frames(t.attack))),
        held_(held_frames),
        sustain_(sustain),
        decay_mul_(per_sample_decay(t.decay / 3.0f)),
        release_mul_(per_sample_decay(t.release / 4.0f)) {}

  float next() {
    float gate;
    if (n_ < attack_) {
      gate = static_cast<float>(n_ + 1) / static_cast<float>(attack_);
    } else {
      gate = sustain_ + (1.0f - sustain_) * decay_;
      decay_ *= decay_mul_;
    }
    // Release multiplies the last level reached, not the sustain level, so a note let go during
    // its attack fades from there without a jump. With zero held frames the level never leaves 0.
    level_ = (n_ < held_) ? gate : level_ * release_mul_;
    ++n_;
    return level_;
  }

 private:
  size_t attack_, held_;
  float sustain_, decay_mul_, release_mul_;
  float decay_ = 1.0f, level_ = 0.0f;
  size_t n_ = 0;
};

// Frequency factor of the vibrato, which fades in over half a second.
class Vibrato {
 public:
  explicit Vibrato(const Timbre& t) : depth_(t.vibrato_cents * 0.000577623f), rate_(t.vibrato_hz / kSampleRate) {}
  float next() {
    if (depth_ == 0.0f) return 1.0f;
    float fade = std::min(1.0f, static_cast<float>(n_) / (0.5f * kSr));
    // The rate is a double because the sample count multiplies it; the count advances here, once
    // per output sample.
    return 1.0f + depth_ * fade * sine_turns(rate_ * static_cast<double>(n_++));
  }

 private:
  float depth_;  // ln(2)/1200 per cent: small-angle exp2
  double rate_;
  size_t n_ = 0;
};

void soft(const Timbre& t, double hz, Envelope& env, std::span<float> out) {
  Vibrato vibrato(t);
  const float c = t.colour;
  // The harmonics add at most 0.5c + 0.25c to the fundamental, so this keeps the peak within 1 for
  // any non-negative colour.
  const float norm = 1.0f / (1.0f + 0.75f * c);
  double phase = 0.0, inc = hz / kSampleRate;
  for (float& s : out) {
    float v = sine_turns(phase) + 0.5f * c * sine_turns(2 * phase) + 0.25f * c * sine_turns(3 * phase);
    s = v * norm * env.next();
    phase += inc * vibrato.next();
  }
}

void fm(const Timbre& t, double hz, Envelope& env, std::span<float> out) {
  Vibrato vibrato(t);
  // Keep the sidebands below 18 kHz: no aliasing on high notes.
  const float max_index = static_cast<float>(std::max(0.0, (18000.0 - hz) / (hz * t.fm_ratio) - 1.0));
  // The limit takes the highest strong sideband as hz + (index + 1) · hz · ratio. At 1000 Hz and
  // ratio 2 it allows 17000 / 2000 - 1 = 7.5; at 4000 Hz and ratio 3.5 it reaches 0 and leaves a
  // plain sine.
  const float index = std::min(t.fm_index, max_index);
  const float decay_mul = per_sample_decay(t.fm_index_decay);
  float moving = 1.0f;
  double carrier = 0.0, modulator = 0.0, inc = hz / kSampleRate;
  for (float& s : out) {
    float depth = index * (t.fm_index_floor + (1.0f - t.fm_index_floor) * moving);
    moving *= decay_mul;
    s = sine_turns(carrier + depth * (1.0 / kTwoPi) * sine_turns(modulator)) * env.next();
    // Vibrato scales carrier and modulator alike, so their ratio, and with it the timbre, stays
    // fixed.
    double f = inc * vibrato.next();
    carrier += f;
    modulator += f * t.fm_ratio;
  }
}

// Zavalishin's topology-preserving state-variable low-pass.
class LowPass {
 public:
  // Must run before the first process(), as the coefficients start at zero. It leaves the two
  // state variables alone, so the cutoff can move in mid-note.
  void tune(float cutoff_hz, float resonance) {
    // The upper bound stays below half the sample rate, where the tangent would blow up.
    float fc = std::clamp(cutoff_hz, 30.0f, 0.42f * kSr);
    g_ = std::tan(static_cast<float>(kTwoPi / 2) * fc / kSr);
    // Damping runs from 2 down to 0.1 and never reaches 0, where the filter would ring for ever.
    k_ = 2.0f - 1.9f * std::clamp(resonance, 0.0f, 1.0f);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
  }
  float process(float x) {
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return v2;
  }

 private:
  float g_ = 0, k_ = 2, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

void analog(const Timbre& t, double hz, Envelope& env, uint64_t seed, std::span<float> out) {
  Vibrato vibrato(t);
  Rng rng(seed);
  const int voices = std::max(1, t.voices);
  std::array<double, 8> phase{}, inc{};
  for (int v = 0; v < voices && v < 8; ++v) {
    // Spreads the voices evenly from -1 to 1: three voices at 10 cents sit at -10, 0 and +10. A
    // lone voice stays in tune and avoids dividing by zero.
    double spread = voices == 1 ? 0.0 : (2.0 * v / (voices - 1) - 1.0);
    inc[static_cast<size_t>(v)] = hz * std::exp2(spread * t.detune_cents / 1200.0) / kSampleRate;
    phase[static_cast<size_t>(v)] = rng.uniform(0.0, 1.0);
  }
  // Voices with random phases add in power rather than amplitude, hence the square root.
  const float norm = 1.0f / std::sqrt(static_cast<float>(voices));
  // Higher notes open the filter a little, as on a real synth.
  const float tracked = t.cutoff_hz * std::sqrt(static_cast<float>(hz) / 261.6f);
  const float filter_mul = per_sample_decay(std::max(0.03f, t.decay * 0.5f));
  float filter_env = 1.0f;
  LowPass filter;
  for (size_t n = 0; n < out.size(); ++n) {
    // The tangent is costly, so the cutoff moves only every 16 samples. Sample 0 is included,
    // which tunes the filter before its first use.
    if (n % 16 == 0) filter.tune(tracked * (1.0f + t.cutoff_env * filter_env), t.resonance);
    filter_env *= filter_mul;
    float vib = vibrato.next();
    float sum = 0.0f;
    for (size_t v = 0; v < static_cast<size_t>(voices); ++v) {
      double dt = inc[v] * vib, p = phase[v];
      float saw = static_cast<float>(2.0 * p - 1.0) - poly_blep(p, dt);
      // Phase shifted by half a turn, so that the square's falling edge at 0.5 lands on the wrap
      // point poly_blep() corrects.
      double half = p + 0.5 - (p >= 0.5 ? 1.0 : 0.0);
      float square = (p < 0.5 ? 1.0f : -1.0f) + poly_blep(p, dt) - poly_blep(half, dt);
      sum += saw + t.square_mix * (square - saw);
      p += dt;
      phase[v] = p - (p >= 1.0 ? 1.0 : 0.0);
    }
    out[n] = filter.process(sum * norm) * env.next();
  }
}

// Karplus-Strong: a noise burst circulating in a damped delay line one period long.
void pluck(const Timbre& t, double hz, Envelope& env, uint64_t seed, std::span<float> out) {
  Rng rng(seed);
  const float smoothing = 0.5f - 0.35f * t.colour;  // of the loop filter; also its delay in samples
  // The loop filter adds its own delay, so the line is shortened by it; otherwise the string would
  // sound flat.
  const double period = kSampleRate / hz - smoothing;
  const size_t size = static_cast<size_t>(period) + 4;
  std::vector<float> line(size, 0.0f);
  float lowpassed = 0.0f;
  const float excitation = 0.2f + 0.8f * t.colour;
  for (size_t i = 0; i < size; ++i) {
    lowpassed += excitation * (static_cast<float>(rng.uniform(-1.0, 1.0)) - lowpassed);
    line[i] = lowpassed;
  }
  // Remove the burst's offset so the string does not thump.
  float mean = 0.0f;
  for (float v : line) mean += v;
  mean /= static_cast<float>(size);
  for (float& v : line) v -= mean;

  // Loss per trip round the loop, chosen so that the trips made in `decay` seconds multiply to
  // 10^-3, a fall of 60 dB.
  const float loss = std::pow(10.0f, -3.0f * static_cast<float>(period) / (std::max(t.decay, 0.05f) * kSr));
  const size_t whole = static_cast<size_t>(period);
  const float frac = static_cast<float>(period - static_cast<double>(whole));
  float previous = 0.0f;
  size_t write = 0;
  size_t read = size - whole;  // `whole` frames behind the write position
  for (float& s : out) {
    // The fraction of the period is interpolated towards the next older sample; whole samples
    // alone would put high notes out of tune.
    size_t older = read == 0 ? size - 1 : read - 1;
    float delayed = line[read] + frac * (line[older] - line[read]);
    float filtered = (1.0f - smoothing) * delayed + smoothing * previous;
    previous = delayed;
    float value = filtered * loss;
    // The line gets the value before the envelope, which therefore shapes the output without
    // damping the string itself.
    line[write] = value;
    if (++write == size) write = 0;
    if (++read == size) read = 0;
    s = value * 1.6f * env.next();
  }
}

void organ(const Timbre& t, double hz, Envelope& env, std::span<float> out) {
  Vibrato vibrato(t);
  float total = 0.0f;
  for (float w : t.drawbars) total += w;
  const float norm = 1.0f / std::max(total, 1e-3f);
  const double inc = hz / kSampleRate;
  // A second pipe a few cents sharp beside the fundamental gives the organ its shimmer.
  const double detuned = inc * 1.0023;
  double phase = 0.0, shimmer = 0.0;
  for (float& s : out) {
    float v = 0.35f * t.drawbars[0] * sine_turns(shimmer);
    for (size_t h = 0; h < t.drawbars.size(); ++h) {
      // Skips harmonics that could alias: at 5000 Hz the third (15 kHz) sounds and the fourth (20
      // kHz) does not.
      if (t.drawbars[h] == 0.0f || hz * static_cast<double>(h + 1) > 16000.0) continue;
      v += t.drawbars[h] * sine_turns(static_cast<double>(h + 1) * phase);
    }
    s = v * norm * 0.8f * env.next();
    float vib = vibrato.next();
    phase += inc * vib;
    shimmer += detuned * vib;
  }
}

// A struck stiff string: each partial a damped resonator, tuned a little
// sharp of the harmonic series (f_n = n·f·√(1 + B·n²)), dying sooner the
// higher it is, and barely excited where the hammer strikes near its node.
// The lowest three partials have a second string a hair sharp, so they beat.
void piano(const Timbre& t, double hz, Envelope& env, uint64_t seed, std::span<float> out) {
  struct Mode {
    float a1, a2, y1, y2;
  };
  std::array<Mode, 16> modes{};
  size_t count = 0;
  // Stiffness grows with pitch. At 500 Hz it is 0.00045, which puts partial 12 near 6190 Hz
  // instead of 6000.
  const double stiffness = 0.00025 + 0.0004 * hz / 1000.0;
  const double tilt = 1.4 - 0.8 * t.colour;
  for (int n = 1; n <= 12 && count < modes.size(); ++n) {
    for (int string = 0; string < (n <= 3 ? 2 : 1) && count < modes.size(); ++string) {
      const double f = n * hz * std::sqrt(1.0 + stiffness * n * n) * (string ? 1.0006 : 1.0);
      if (f > 12000.0) break;
      // The sine is the hammer position's effect: partial 7 gets only about 0.13. Doubled strings
      // take 0.6 each to keep the pair near one string's level.
      const double amplitude = std::abs(std::sin(kTwoPi / 2 * n / 7.3)) / std::pow(n, tilt) * (n <= 3 ? 0.6 : 1.0);
      // Time constant of the partial: at 261.6 Hz with a decay of 3 s, the first gets 3 s and the
      // sixth 1 s.
      const double tau = std::max(0.05, t.decay / (1.0 + 0.4 * (n - 1)) * std::pow(261.6 / hz, 0.35));
      const double r = std::exp(-1.0 / (tau * kSr)), w = kTwoPi * f / kSr;
      // Started so that y[n] = amplitude · rⁿ · sin(w·n).
      modes[count++] = {static_cast<float>(2.0 * r * std::cos(w)), static_cast<float>(-r * r),
                        static_cast<float>(amplitude * r * std::sin(w)), 0.0f};
    }
  }
  Rng rng(seed);
  float thump = 0.0f;
  const size_t hammer = to_frames(0.004);
  for (size_t i = 0; i < out.size(); ++i) {
    float sum = 0.0f;
    for (size_t m = 0; m < count; ++m) {
      Mode& mode = modes[m];
      const float y = mode.a1 * mode.y1 + mode.a2 * mode.y2;
      mode.y2 = mode.y1;
      mode.y1 = y;
      sum += y;
    }
    if (i < hammer) {
      thump += 0.3f * (static_cast<float>(rng.uniform(-1.0, 1.0)) - thump);
      sum += 0.25f * t.colour * thump * (1.0f - static_cast<float>(i) / static_cast<float>(hammer));
    }
    out[i] = sum * env.next();
  }
}

// A guitar amp: a soft clipper after a pre-gain, then a cabinet that rolls
// off the fizz above about 4 kHz.
void distort(float drive, std::span<float> out) {
  const float pre = 1.0f + 14.0f * drive;
  auto clip = [](float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
  };
  // Maps an input of 0.5 back to 0.5 before the cabinet, so more drive adds crunch rather than
  // level.
  const float norm = 1.0f / clip(pre * 0.5f) * 0.5f;
  const float cab = 1.0f - std::exp(-2.0f * static_cast<float>(kTwoPi / 2) * 4000.0f / kSr);
  float first = 0.0f, second = 0.0f;
  for (float& s : out) {
    first += cab * (clip(pre * s) * norm - first);
    second += cab * (first - second);
    s = second;
  }
}

}  // namespace

float sine_turns(double phase) {
  constexpr size_t kSize = 4096;
  // One extra entry lets the interpolation read i + 1 at the last index.
  static const std::array<float, kSize + 1> kTable = [] {
    std::array<float, kSize + 1> table{};
    for (size_t i = 0; i <= kSize; ++i)
      table[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSize));
    return table;
  }();
  // Floor by truncation and a correction: std::floor is a library call here.
  double x = phase * kSize;
  int64_t whole = static_cast<int64_t>(x);
  // Truncation rounds negatives up: -409.6 becomes -409, corrected to -410 with fraction 0.4. The
  // mask then wraps it to 3686, which works because the size is a power of two.
  if (x < static_cast<double>(whole)) --whole;
  float f = static_cast<float>(x - static_cast<double>(whole));
  size_t i = static_cast<size_t>(whole) & (kSize - 1);
  return kTable[i] + f * (kTable[i + 1] - kTable[i]);
}

// One and a half releases bring the level down by e^-6, to about 0.25 %, before the final taper.
size_t voice_frames(const Timbre& timbre, double held) { return to_frames(held + 1.5 * timbre.release) + 1; }

void render_voice(const Timbre& timbre, double hz, double held, float velocity, uint64_t noise_seed,
                  std::span<float> out) {
  // A plucked string decays by itself; its envelope only damps it on release.
  const bool rings = timbre.engine == Engine::Pluck || timbre.engine == Engine::Piano;
  const float sustain = rings ? 1.0f : timbre.sustain;
  Envelope env(timbre, to_frames(held), sustain);
  switch (timbre.engine) {
    case Engine::Soft:
      soft(timbre, hz, env, out);
      break;
    case Engine::Fm:
      fm(timbre, hz, env, out);
      break;
    case Engine::Analog:
      analog(timbre, hz, env, noise_seed, out);
      break;
    case Engine::Pluck:
      pluck(timbre, hz, env, noise_seed, out);
      break;
    case Engine::Organ:
      organ(timbre, hz, env, out);
      break;
    case Engine::Piano:
      piano(timbre, hz, env, noise_seed, out);
      break;
  }
  if (timbre.drive > 0.0f) distort(timbre.drive, out);
  // Velocity comes after the distortion, so a soft note is quieter but just as crunchy.
  scale_and_taper(out, timbre.gain * velocity);
}

}  // namespace contentgen::audio
