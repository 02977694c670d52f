/*
 * Synthesises every game sound from numbers alone, with no recorded material. Each recipe function
 * opens a Sketch of fixed length, lays notes, glides and noise into its one sample buffer at
 * chosen start times, and ends with finish, which sets the peak and hands the buffer over. Layers
 * simply add up, so their levels matter only against each other within one recipe. Callers reach
 * the recipes through the table at the end, whose entries pair a resource name with the function
 * that draws the sound.
 */
#include "sfx.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "rng.hpp"
#include "synth.hpp"
#include "theory.hpp"
#include "timbre.hpp"

namespace contentgen::audio {
namespace {

// A few instruments of the sounds.
Timbre bell() {
  Timbre t;
  // The ratio of 3.5 is not a whole number, so the FM partials fall off the harmonic series, which
  // gives the metallic ring. With a sustain of zero the strike dies away even while the note is
  // held.
  t.engine = Engine::Fm;
  t.attack = 0.002f, t.decay = 0.5f, t.sustain = 0.0f, t.release = 0.3f;
  t.fm_ratio = 3.5f, t.fm_index = 2.2f, t.fm_index_decay = 0.15f;
  return t;
}

Timbre buzz() {
  Timbre t;
  t.engine = Engine::Analog;
  // Two voices 18 cents apart beat against each other, and that roughness is what makes the sound
  // unpleasant.
  t.square_mix = 0.6f, t.voices = 2, t.detune_cents = 18.0f, t.cutoff_hz = 1100.0f, t.cutoff_env = 1.0f;
  t.attack = 0.004f, t.decay = 0.3f, t.sustain = 0.8f, t.release = 0.05f;
  return t;
}

Timbre chip() {
  Timbre t;
  t.engine = Engine::Analog;
  t.square_mix = 1.0f, t.cutoff_hz = 7000.0f;
  t.attack = 0.001f, t.decay = 0.25f, t.sustain = 0.3f, t.release = 0.08f;
  return t;
}

Timbre brass() {
  Timbre t;
  t.engine = Engine::Analog;
  t.square_mix = 0.1f, t.voices = 2, t.detune_cents = 8.0f, t.cutoff_hz = 1400.0f, t.cutoff_env = 2.5f;
  t.attack = 0.02f, t.decay = 0.2f, t.sustain = 0.8f, t.release = 0.12f;
  return t;
}

Timbre harp() {
  Timbre t;
  t.engine = Engine::Pluck;
  t.colour = 0.75f, t.decay = 0.8f, t.release = 0.1f;
  return t;
}

enum class Wave { Sine, Triangle };

// The phase counts turns, not radians, and may grow without limit because only its fraction is
// used. The triangle runs from -1 at 0 through 0 at 0.25 to 1 at 0.5 and back. Unlike the sine it
// starts at -1, so a triangle layer at time 0 relies on the fade-in of finish to hide that step.
float wave_at(Wave wave, double phase) {
  if (wave == Wave::Sine) return sine_turns(phase);
  double f = phase - std::floor(phase);
  return static_cast<float>(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
}

// A mono sound drawn as a few layers.
class Sketch {
 public:
  // The length is settled here; later layers are cut at it and never extend it.
  explicit Sketch(double seconds) : samples_(to_frames(seconds), 0.0f) {}

  void note(const Timbre& timbre, double start, int midi, double held, float level) {
    // The voice gets its own buffer, sized from the timbre as well as the held time, since a
    // release sounds on after the note is let go.
    std::vector<float> voice(voice_frames(timbre, held));
    render_voice(timbre, midi_to_hz(midi), held, level, ++seed_, voice);
    add(start, voice);
  }

  // A tone gliding exponentially between two pitches and decaying with time constant tau.
  void glide(double start, double seconds, double from_hz, double to_hz, Wave wave, float level, double tau) {
    std::vector<float> tone(to_frames(seconds));
    // Phase is summed step by step from the current frequency. Multiplying the gliding frequency
    // by the time instead would bend the pitch away from the intended curve.
    double phase = 0.0;
    for (size_t n = 0; n < tone.size(); ++n) {
      double t = static_cast<double>(n) / kSampleRate;
      // Equal times cover equal musical intervals: from 140 to 50 Hz the halfway pitch is about 84
      // Hz, not 95. Both pitches must be above zero for the ratio and its power to make sense.
      double hz = from_hz * std::pow(to_hz / from_hz, t / seconds);
      tone[n] = level * wave_at(wave, phase) * static_cast<float>(std::exp(-t / tau));
      phase += hz / kSampleRate;
    }
    add(start, tone);
  }

  // High-passed noise with a short rise and an exponential fall.
  void noise(double start, double seconds, float cutoff_hz, float level, double rise, double tau) {
    std::vector<float> burst(to_frames(seconds));
    Rng rng(++seed_);
    // Coefficient of a one-pole high-pass: a 3000 Hz cutoff gives 1 / (1 + 0.427), about 0.70. A
    // higher cutoff makes it smaller, so less of the low end survives.
    const float a = 1.0f / (1.0f + 6.2831853f * cutoff_hz / kSampleRate);
    float y = 0.0f, previous = 0.0f;
    for (size_t n = 0; n < burst.size(); ++n) {
      double t = static_cast<double>(n) / kSampleRate;
      float x = static_cast<float>(rng.uniform(-1.0, 1.0));
      y = a * (y + x - previous);
      previous = x;
      // A rise of zero means full level at once and must not reach the division. The fall already
      // runs during the rise, so with a rise of 0.05 and a tau of 0.2 the envelope tops out at
      // about 0.78.
      double envelope = std::min(1.0, rise > 0.0 ? t / rise : 1.0) * std::exp(-t / tau);
      burst[n] = level * y * static_cast<float>(envelope);
    }
    add(start, burst);
  }

  // Noise through a low-pass whose cutoff rises and falls, under an arch: air.
  void swish(double start, double seconds, float low_hz, float high_hz, float level) {
    std::vector<float> air(to_frames(seconds));
    Rng rng(++seed_);
    float y1 = 0.0f, y2 = 0.0f;
    for (size_t n = 0; n < air.size(); ++n) {
      double at = static_cast<double>(n) / static_cast<double>(air.size());
      float arch = static_cast<float>(std::sin(3.14159265 * at));
      float cutoff = low_hz + (high_hz - low_hz) * arch;
      // The low-pass coefficient is worked out afresh for each sample because the cutoff moves. At
      // 300 Hz it is about 0.04 and at 3500 Hz about 0.39, so the filter opens towards the middle
      // and closes again.
      float a = 1.0f - std::exp(-6.2831853f * cutoff / kSampleRate);
      y1 += a * (static_cast<float>(rng.uniform(-1.0, 1.0)) - y1);
      // A second identical pole doubles the slope, taking more hiss off the noise than one could.
      y2 += a * (y1 - y2);
      air[n] = level * y2 * arch * 3.0f;
    }
    add(start, air);
  }

  // Scales the sound to its peak level, with edges that cannot click.
  Audio finish(float peak_db) {
    // The peak is measured on the finished mix, as overlapping layers can add up beyond their own
    // levels. A silent buffer keeps a gain of 1 instead of dividing by zero.
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    const float gain = peak > 0.0f ? std::pow(10.0f, peak_db / 20.0f) / peak : 1.0f;
    // 44 samples are about a millisecond at 44.1 kHz. The ramp comes after the peak was measured,
    // so a sound whose peak lies inside it ends up below the requested level.
    const size_t fade_in = std::min<size_t>(samples_.size(), 44);
    for (size_t n = 0; n < fade_in; ++n) samples_[n] *= static_cast<float>(n) / static_cast<float>(fade_in);
    scale_and_taper(samples_, gain);
    Audio audio;
    audio.channels = 1;
    // The buffer is moved out, so finish has to be the last call on a Sketch.
    audio.samples = std::move(samples_);
    return audio;
  }

 private:
  // Mixes a layer in from its start time and silently drops whatever runs past the end of the
  // sketch.
  void add(double start, const std::vector<float>& layer) {
    size_t at = to_frames(start);
    for (size_t i = 0; i < layer.size() && at + i < samples_.size(); ++i) samples_[at + i] += layer[i];
  }

  std::vector<float> samples_;
  // Raised before each note, noise or swish, so no two of these layers in a sketch share a random
  // stream. Adding or reordering such layers changes the seeds of those after them.
  uint64_t seed_ = 0x5f3759df;
};

Audio right() {
  Sketch s(0.7);
  s.note(bell(), 0.0, 84, 0.1, 0.8f);
  s.note(bell(), 0.09, 91, 0.3, 0.9f);
  return s.finish(-3.0f);
}

Audio wrong() {
  Sketch s(0.6);
  s.note(buzz(), 0.0, 50, 0.14, 0.8f);
  s.note(buzz(), 0.18, 49, 0.3, 0.8f);
  return s.finish(-4.0f);
}

Audio tap() {
  Sketch s(0.06);
  // With a tau of 0.012 the tone has fallen to e^-5, under one percent, by the end of its 0.06
  // seconds.
  s.glide(0.0, 0.06, 1400, 900, Wave::Sine, 0.9f, 0.012);
  s.noise(0.0, 0.006, 3000, 0.3f, 0.0, 0.002);
  return s.finish(-8.0f);
}

Audio button() {
  Sketch s(0.1);
  s.glide(0.0, 0.1, 600, 900, Wave::Sine, 0.8f, 0.025);
  return s.finish(-6.0f);
}

Audio jump() {
  Sketch s(0.25);
  s.glide(0.0, 0.25, 280, 820, Wave::Triangle, 0.7f, 0.15);
  return s.finish(-5.0f);
}

Audio coin() {
  Sketch s(0.45);
  s.note(chip(), 0.0, 83, 0.07, 0.7f);
  s.note(chip(), 0.07, 88, 0.25, 0.7f);
  return s.finish(-5.0f);
}

Audio star() {
  Sketch s(1.0);
  const std::array<int, 5> arpeggio = {84, 88, 91, 96, 100};
  for (size_t i = 0; i < arpeggio.size(); ++i) s.note(bell(), 0.05 * static_cast<double>(i), arpeggio[i], 0.15, 0.7f);
  s.noise(0.0, 0.9, 6000, 0.08f, 0.05, 0.2);
  return s.finish(-3.0f);
}

Audio tick() {
  Sketch s(0.06);
  s.glide(0.0, 0.06, 1900, 1800, Wave::Sine, 0.9f, 0.008);
  s.glide(0.0, 0.06, 2700, 2700, Wave::Sine, 0.4f, 0.005);
  return s.finish(-6.0f);
}

Audio go() {
  Sketch s(0.6);
  s.note(bell(), 0.0, 81, 0.25, 0.9f);
  s.note(bell(), 0.0, 93, 0.25, 0.3f);
  return s.finish(-3.0f);
}

Audio win() {
  Sketch s(1.4);
  const std::array<int, 3> rise = {72, 76, 79};
  for (size_t i = 0; i < rise.size(); ++i) s.note(brass(), 0.12 * static_cast<double>(i), rise[i], 0.1, 0.7f);
  // The chord enters at 0.36, just where a fourth step of the 0.12-second rise would fall.
  for (int pitch : {72, 76, 79, 84}) s.note(brass(), 0.36, pitch, 0.6, 0.5f);
  s.note(bell(), 0.36, 96, 0.4, 0.3f);
  return s.finish(-3.0f);
}

Audio lose() {
  Sketch s(1.8);
  Timbre sad = brass();
  sad.cutoff_hz = 700.0f;
  const std::array<int, 3> fall = {67, 66, 65};
  for (size_t i = 0; i < fall.size(); ++i) s.note(sad, 0.3 * static_cast<double>(i), fall[i], 0.25, 0.8f);
  // Set only after the loop, so the three falling notes stay steady and the long last one wobbles.
  sad.vibrato_cents = 40.0f;
  s.note(sad, 0.9, 64, 0.6, 0.8f);
  return s.finish(-4.0f);
}

Audio flip() {
  Sketch s(0.12);
  s.noise(0.0, 0.12, 1500, 0.6f, 0.01, 0.03);
  s.glide(0.0, 0.06, 300, 200, Wave::Sine, 0.3f, 0.02);
  return s.finish(-6.0f);
}

Audio whoosh() {
  Sketch s(0.5);
  s.swish(0.0, 0.5, 300.0f, 3500.0f, 1.0f);
  return s.finish(-5.0f);
}

Audio hit() {
  Sketch s(0.3);
  s.glide(0.0, 0.3, 140, 50, Wave::Sine, 1.0f, 0.06);
  s.noise(0.0, 0.06, 500, 0.5f, 0.0, 0.015);
  return s.finish(-3.0f);
}

Audio land() {
  Sketch s(0.15);
  s.glide(0.0, 0.15, 110, 60, Wave::Sine, 0.8f, 0.04);
  s.noise(0.0, 0.02, 2000, 0.2f, 0.0, 0.005);
  return s.finish(-5.0f);
}

Audio fall() {
  Sketch s(0.75);
  s.glide(0.0, 0.75, 900, 180, Wave::Sine, 0.7f, 0.5);
  return s.finish(-4.0f);
}

Audio catch_orb() {
  Sketch s(0.35);
  Timbre bright = harp();
  bright.colour = 0.9f;
  s.note(bright, 0.0, 88, 0.15, 0.9f);
  return s.finish(-5.0f);
}

Audio perfect() {
  Sketch s(0.6);
  s.note(bell(), 0.0, 91, 0.1, 0.8f);
  s.note(bell(), 0.06, 96, 0.3, 0.9f);
  s.noise(0.0, 0.5, 7000, 0.05f, 0.02, 0.12);
  return s.finish(-4.0f);
}

Audio good() {
  Sketch s(0.45);
  s.note(bell(), 0.0, 86, 0.2, 0.8f);
  return s.finish(-5.0f);
}

Audio miss() {
  Sketch s(0.2);
  s.glide(0.0, 0.2, 220, 150, Wave::Triangle, 0.6f, 0.06);
  return s.finish(-7.0f);
}

Audio heart() {
  Sketch s(0.5);
  s.glide(0.0, 0.12, 90, 60, Wave::Sine, 0.9f, 0.04);
  // The second, softer thump starts 0.04 seconds after the first has ended, which keeps the two
  // beats apart.
  s.glide(0.16, 0.14, 80, 55, Wave::Sine, 0.7f, 0.05);
  s.note(bell(), 0.0, 88, 0.2, 0.25f);
  return s.finish(-4.0f);
}

Audio flower() {
  Sketch s(0.7);
  const std::array<int, 3> rise = {79, 83, 86};
  for (size_t i = 0; i < rise.size(); ++i) s.note(harp(), 0.07 * static_cast<double>(i), rise[i], 0.2, 0.8f);
  return s.finish(-4.0f);
}

Audio pop() {
  Sketch s(0.08);
  s.glide(0.0, 0.08, 350, 1300, Wave::Sine, 0.8f, 0.02);
  return s.finish(-6.0f);
}

// The size must match the rows: too small does not compile, while too large leaves trailing
// entries with an empty name and a null function.
constexpr std::array<SoundEffect, 23> kSoundEffects = {{
    {"right", "a right answer", right},
    {"wrong", "a wrong answer or a wrong tap", wrong},
    {"tap", "a tap on the playing field", tap},
    {"button", "a button press", button},
    {"jump", "a jump", jump},
    {"coin", "a coin picked up", coin},
    {"star", "a star earned on the results panel", star},
    {"tick", "each second of a countdown", tick},
    {"go", "the end of a countdown", go},
    {"win", "a won game or duel", win},
    {"lose", "a lost game", lose},
    {"flip", "a card turned over", flip},
    {"whoosh", "a panel or piece flying in", whoosh},
    {"hit", "a collision with a monster or obstacle", hit},
    {"land", "a ball or piece landing on a platform", land},
    {"fall", "a piece falling off the field (ball lost, missed jump)", fall},
    {"catch", "an orb caught in the rhythm game", catch_orb},
    {"perfect", "a PERFECT catch", perfect},
    {"good", "a GOOD or NOT BAD catch", good},
    {"miss", "a MISS", miss},
    {"heart", "a heart (life) won or lost", heart},
    {"flower", "flowers collected", flower},
    {"pop", "a bubble or small item popping", pop},
}};

}  // namespace

std::span<const SoundEffect> sound_effects() { return kSoundEffects; }

}  // namespace contentgen::audio
