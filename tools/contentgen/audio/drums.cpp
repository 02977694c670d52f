/*
 * Builds each percussion hit from sines and filtered noise, shaped by exponential decays.
 * drum_frames gives the buffer length for a part; render_drum then fills that buffer through one
 * of the builder functions and passes it to scale_and_taper with the velocity. The noise source,
 * filters and decays advance one frame per call, so each hit makes its own and steps them once per
 * frame. The lengths in drum_frames and the decay times in the builders belong together: change
 * one and the other may need to follow.
 */
#include "drums.hpp"

#include <cmath>

#include "audio_buffer.hpp"
#include "rng.hpp"
#include "synth.hpp"

namespace contentgen::audio {
namespace {

constexpr float kSr = static_cast<float>(kSampleRate);

class HighPass {
 public:
  explicit HighPass(float hz) {
    float rc = 1.0f / (6.2831853f * hz);
    a_ = rc / (rc + 1.0f / kSr);
  }
  float process(float x) {
    // The state starts at zero, so a hit's first noise sample passes scaled by a_ alone and the
    // onset stays sharp. A constant input fades to nothing.
    y_ = a_ * (y_ + x - x1_);
    x1_ = x;
    return y_;
  }

 private:
  float a_, y_ = 0.0f, x1_ = 0.0f;
};

class Noise {
 public:
  // A chip kit repeats each random value for four frames, which gives the noise its coarse,
  // stepped sound.
  Noise(uint64_t seed, bool chip) : rng_(seed), hold_(chip ? 4 : 1) {}
  float next() {
    if (n_++ % hold_ == 0) value_ = static_cast<float>(rng_.uniform(-1.0, 1.0));
    return value_;
  }

 private:
  Rng rng_;
  unsigned hold_;
  unsigned n_ = 0;
  float value_ = 0.0f;
};

// e^(-t/tau), one frame at a time.
class Decay {
 public:
  explicit Decay(float tau) : factor_(std::exp(-1.0f / (tau * kSr))) {}
  float next() {
    // Returned before the multiplication, so the first frame gets exactly 1.
    float value = value_;
    value_ *= factor_;
    return value;
  }

 private:
  float factor_, value_ = 1.0f;
};

// A cheap tanh-like curve: rounds the kick's sine into a punchier shape.
float saturate(float x) { return x * (27.0f + x * x) / (27.0f + 9.0f * x * x); }

void kick(const DrumKit& kit, Noise& noise, std::span<float> out) {
  const bool boom = kit.style == KitStyle::Boom;
  HighPass click_filter(2000.0f);
  // The body fades over a fraction of kick_decay: the buffer of 1.3 times kick_decay spans 6.5
  // time constants normally and 3.9 for Boom.
  Decay sweep(boom ? 0.06f : 0.025f), body(kit.kick_decay / (boom ? 3.0f : 5.0f)), click(0.0015f);
  const float fall = boom ? 1.6f : 3.5f, drive = boom ? 2.4f : 1.6f, snap = boom ? 0.25f : 0.5f;
  double phase = 0.0;
  for (float& s : out) {
    // The pitch changes on every frame, so the phase is summed in turns rather than computed from
    // the time. A 50 Hz kick starts at 50 * (1 + 3.5) = 225 Hz and settles towards 50; with Boom
    // it starts at 130.
    phase += kit.kick_hz * (1.0f + fall * sweep.next()) / kSr;
    // The decay multiplies after the saturation, so the tone keeps its shape as it fades. A drive
    // of 1.6 peaks near 0.95 and 2.4 near 1.
    s = saturate(drive * sine_turns(phase)) * body.next() + snap * click_filter.process(noise.next()) * click.next();
  }
}

void snare(const DrumKit& kit, Noise& noise, std::span<float> out) {
  // A cajon's slap is lower and shorter; brushes barely ring the drum.
  const bool hand = kit.style == KitStyle::Hand, brushes = kit.style == KitStyle::Brushes;
  HighPass filter(hand ? 700.0f : brushes ? 2500.0f : 1200.0f);
  Decay low(hand ? 0.025f : 0.04f), high(0.03f), rattle(kit.snare_decay / (hand ? 7.0f : brushes ? 2.5f : 4.0f));
  const float body = brushes ? 0.15f : 1.0f, hiss = brushes ? 0.6f : 0.75f;
  const double step = kit.snare_hz / kSr;
  for (size_t n = 0; n < out.size(); ++n) {
    double turns = step * static_cast<double>(n);
    float tone = 0.5f * sine_turns(turns) * low.next() + 0.25f * sine_turns(1.6 * turns) * high.next();
    out[n] = body * tone + hiss * filter.process(noise.next()) * rattle.next();
  }
}

// Three quick bursts 9 ms apart, then the room's tail.
void clap(Noise& noise, std::span<float> out) {
  HighPass filter(900.0f);
  const size_t burst = to_frames(0.009), bursts_end = 3 * burst;
  Decay tail(0.04f);
  Decay flutter(0.003f);
  for (size_t n = 0; n < out.size(); ++n) {
    // Restarts the envelope at frames 0, burst and 2 * burst. Each burst has fallen to about e^-3,
    // or 5%, when the next begins; the tail is first stepped after the third, so it starts at full
    // level.
    if (n < bursts_end && n % burst == 0) flutter = Decay(0.003f);
    float env = n < bursts_end ? flutter.next() : tail.next();
    out[n] = 0.9f * filter.process(noise.next()) * env;
  }
}

// Two equal high-passes in series cut the lows more steeply than one would.
void metal(Noise& noise, float cutoff, float tau, float level, float attack, std::span<float> out) {
  HighPass first(cutoff), second(cutoff);
  Decay fall(tau);
  const size_t rise = to_frames(attack);
  for (size_t n = 0; n < out.size(); ++n) {
    // With an attack of 0 the rise is 0 frames, so the division is never reached and the hit
    // starts at full level.
    float ramp = n < rise ? static_cast<float>(n) / static_cast<float>(rise) : 1.0f;
    out[n] = level * second.process(first.process(noise.next())) * fall.next() * ramp;
  }
}

void rim(Noise& noise, std::span<float> out) {
  HighPass filter(3000.0f);
  Decay knock(0.008f), body(0.012f), click(0.002f);
  for (size_t n = 0; n < out.size(); ++n) {
    double t = static_cast<double>(n) / kSr;
    out[n] = 0.6f * sine_turns(1700.0 * t) * knock.next() + 0.4f * sine_turns(520.0 * t) * body.next() +
             0.3f * filter.process(noise.next()) * click.next();
  }
}

// Noise swelling in and brightening towards its end, where the next section
// starts: the rise into a chorus.
void riser(Noise& noise, std::span<float> out) {
  // Both filters must hear the same noise sample, so it is drawn once per frame and the mix slides
  // from the low cutoff to the high one. Halfway, the gain is 0.5 * 0.25 = 0.125 on an even blend.
  HighPass low(400.0f), high(2500.0f);
  for (size_t n = 0; n < out.size(); ++n) {
    const float x = static_cast<float>(n) / static_cast<float>(out.size());
    const float white = noise.next(), dark = low.process(white), bright = high.process(white);
    out[n] = 0.5f * x * x * ((1.0f - x) * dark + x * bright);
  }
}

}  // namespace

// Most lengths cover four to seven time constants of the slowest decay, for example 0.4 s against
// 0.08 s for the open hat. Parts that are not drums get 0 frames.
size_t drum_frames(Part part, const DrumKit& kit) {
  switch (part) {
    case Part::Kick:
      return to_frames(kit.kick_decay * 1.3);
    case Part::Snare:
      return to_frames(kit.snare_decay * 1.5);
    case Part::Clap:
      return to_frames(0.25);
    case Part::Hat:
      return to_frames(kit.style == KitStyle::Brushes ? 0.4 : kit.hat_decay * 1.4);
    case Part::OpenHat:
      return to_frames(0.4);
    case Part::Rim:
      return to_frames(0.06);
    case Part::Shaker:
      return to_frames(0.1);
    case Part::Crash:
      return to_frames(2.0);
    case Part::Riser:
      return to_frames(kRiserSeconds);
    default:
      return 0;
  }
}

void render_drum(Part part, const DrumKit& kit, float velocity, uint64_t noise_seed, std::span<float> out) {
  Noise noise(noise_seed, kit.style == KitStyle::Chip);
  const bool boom = kit.style == KitStyle::Boom, ride = kit.style == KitStyle::Brushes;
  switch (part) {
    case Part::Kick:
      kick(kit, noise, out);
      break;
    case Part::Snare:
      snare(kit, noise, out);
      break;
    case Part::Clap:
      clap(noise, out);
      break;
    case Part::Hat:
      // The ride ignores hat_decay and uses a fixed decay, matching its fixed 0.4 s in
      // drum_frames.
      if (ride) metal(noise, 4500.0f, 0.07f, 0.4f, 0.0f, out);
      else metal(noise, boom ? 9000.0f : 7000.0f, kit.hat_decay / (boom ? 7.0f : 5.0f), 0.8f, 0.0f, out);
      break;
    case Part::OpenHat:
      metal(noise, 6000.0f, 0.08f, 0.7f, 0.0f, out);
      break;
    case Part::Rim:
      rim(noise, out);
      break;
    case Part::Shaker:
      metal(noise, 5000.0f, 0.02f, 0.8f, 0.008f, out);
      break;
    case Part::Crash:
      metal(noise, 4000.0f, 0.45f, 0.6f, 0.0f, out);
      break;
    case Part::Riser:
      riser(noise, out);
      break;
    default:
      break;
  }
  scale_and_taper(out, velocity);
}

}  // namespace contentgen::audio
