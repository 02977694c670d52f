#include "voice.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <utility>

#include "audio_buffer.hpp"
#include "rng.hpp"
#include "synth.hpp"

namespace contentgen::audio {
namespace {

constexpr float kSr = static_cast<float>(kSampleRate);
constexpr double kPi = 3.141592653589793;

// Formant frequencies and bandwidths of an adult male voice (Hz), and the
// sound's level relative to an open vowel.
struct Phone {
  std::array<float, 4> hz, width;
  float level;
};
constexpr Phone kA = {{730, 1090, 2440, 3400}, {90, 110, 160, 250}, 1.0f};
constexpr Phone kO = {{480, 820, 2600, 3300}, {80, 100, 160, 250}, 0.95f};
constexpr Phone kU = {{320, 800, 2300, 3300}, {70, 90, 160, 250}, 0.8f};
constexpr Phone kE = {{540, 1800, 2500, 3500}, {80, 120, 160, 250}, 0.95f};
constexpr Phone kI = {{290, 2250, 2900, 3500}, {60, 120, 180, 250}, 0.8f};
constexpr Phone kL = {{360, 1300, 2700, 3300}, {80, 150, 200, 300}, 0.35f};
constexpr Phone kN = {{260, 1700, 2600, 3300}, {90, 300, 300, 400}, 0.25f};
constexpr Phone kY = {{280, 2200, 2950, 3500}, {60, 140, 200, 300}, 0.45f};
constexpr Phone kD = {{300, 1700, 2600, 3300}, {120, 200, 250, 300}, 0.0f};  // the closure before a "d"

// A syllable: an optional consonant, then up to two vowels (a diphthong
// moves from the first to the second over the note).
struct Syllable {
  const Phone* consonant;
  const Phone* vowel;
  const Phone* glide_to;
};
constexpr std::array<Syllable, 7> kSyllables = {{
    {&kL, &kA, nullptr},      // la
    {&kN, &kA, nullptr},      // na
    {nullptr, &kO, &kU},      // oh
    {&kY, &kE, &kA},          // yeah
    {nullptr, &kU, nullptr},  // ooh
    {&kD, &kA, nullptr},      // da
    {&kL, &kI, nullptr},      // lee
}};
// Syllable sets a song draws from, so each song has a word-like habit.
constexpr std::array<std::array<uint8_t, 4>, 5> kHabits = {{
    {0, 0, 2, 3},  // la la oh yeah
    {1, 1, 0, 2},  // na na la oh
    {5, 5, 0, 4},  // da da la ooh
    {0, 6, 0, 3},  // la lee la yeah
    {1, 2, 1, 4},  // na oh na ooh
}};

constexpr std::array<Singer, 6> kSingers = {{
    {"Mira", 72, 1.18f, 0.06f, 0.65f, 53, 5.6f},
    {"Ari", 73, 1.24f, 0.16f, 0.45f, 49, 5.2f},
    {"Noa", 69, 1.12f, 0.08f, 0.8f, 56, 6.0f},
    {"Jun", 64, 1.05f, 0.05f, 0.7f, 50, 5.4f},
    {"Sol", 59, 0.98f, 0.09f, 0.5f, 54, 5.0f},
    {"Kai", 55, 0.94f, 0.12f, 0.4f, 48, 4.8f},
}};

// A two-pole resonator with unity gain at 0 Hz, so a cascade of them shapes
// the source without changing its level much.
class Resonator {
 public:
  void tune(float hz, float width) {
    const float r = std::exp(-static_cast<float>(kPi) * width / kSr);
    const float c = std::cos(2.0f * static_cast<float>(kPi) * hz / kSr);
    a1_ = 2.0f * r * c;
    a2_ = -r * r;
    gain_ = 1.0f - a1_ - a2_;
  }
  // The gain at `hz`.
  float magnitude(float hz) const {
    const std::complex<float> z = std::polar(1.0f, -2.0f * static_cast<float>(kPi) * hz / kSr);
    return gain_ / std::abs(1.0f - a1_ * z - a2_ * z * z);
  }
  void reset() { y1_ = y2_ = 0.0f; }
  float process(float x) {
    const float y = gain_ * x + a1_ * y1_ + a2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float a1_ = 0, a2_ = 0, gain_ = 1, y1_ = 0, y2_ = 0;
};

float blend(float a, float b, float x) { return a + (b - a) * x; }

Phone mix(const Phone& a, const Phone& b, float x) {
  Phone out{};
  for (size_t i = 0; i < 4; ++i)
    out.hz[i] = blend(a.hz[i], b.hz[i], x), out.width[i] = blend(a.width[i], b.width[i], x);
  out.level = blend(a.level, b.level, x);
  return out;
}

// Where the consonant starts before the note, and how long it takes.
constexpr double kConsonant = 0.05;
constexpr double kGlide = 0.05;   // portamento into a note that follows closely
constexpr double kLegato = 0.12;  // notes closer than this are sung without a breath

}  // namespace

std::span<const Singer> singers() { return kSingers; }

int singer_shift(const Singer& singer, std::vector<int> pitches) {
  if (pitches.empty()) return 0;
  std::nth_element(pitches.begin(), pitches.begin() + static_cast<ptrdiff_t>(pitches.size() / 2), pitches.end());
  return 12 * static_cast<int>(std::lround((singer.centre_pitch - pitches[pitches.size() / 2]) / 12.0));
}

void sing(const Singer& singer, std::span<const SungNote> notes, uint64_t seed, std::span<float> out) {
  if (notes.empty()) return;

  Rng rng = Rng::for_item(seed, "syllables", 0);
  const auto& habit = kHabits[static_cast<size_t>(rng.between(0, static_cast<int>(kHabits.size()) - 1))];
  const float source_cut = 1200.0f + 2400.0f * singer.brightness;
  const float tilt = 1.0f - std::exp(-2.0f * static_cast<float>(kPi) * source_cut / kSr);
  std::array<Resonator, 4> tract;
  double phase = 0.0, vibrato_phase = 0.0;
  float lowpassed = 0.0f, level = 0.0f, tract_gain = 1.0f;
  double hz = 0.0;
  size_t sung_to = 0;  // a consonant never reaches back into the note before

  for (size_t i = 0; i < notes.size(); ++i) {
    const SungNote& note = notes[i];
    const bool after_close = i > 0 && note.start - (notes[i - 1].start + notes[i - 1].length) < kLegato;
    const bool before_close = i + 1 < notes.size() && notes[i + 1].start - (note.start + note.length) < kLegato;
    // A long last note of a run opens up; short ones cycle through the song's habit.
    const Syllable& syllable = kSyllables[habit[(i + (note.length > 0.6 ? 2 : 0)) % habit.size()]];
    const double target_hz = 440.0 * std::exp2((note.pitch - 69) / 12.0);
    const double from_hz = (after_close && hz > 0.0) ? hz : target_hz;
    const double onset = note.start - (syllable.consonant || after_close ? kConsonant : 0.0);
    const double end = note.start + note.length + (before_close ? 0.0 : 0.06);
    const size_t first = std::max(sung_to, to_frames(std::max(0.0, onset)));
    const size_t last = std::min(out.size(), to_frames(end));
    sung_to = std::max(sung_to, last);
    // After a breath the tract starts at rest: what still rang in the
    // resonators from the last note would burst out above the new one.
    if (!after_close) {
      for (Resonator& r : tract) r.reset();
      lowpassed = 0.0f;
      level = 0.0f;
    }
    for (size_t n = first; n < last; ++n) {
      const double t = static_cast<double>(n) / kSr - note.start;  // seconds from the vowel's start
      // Formants: the consonant, then the vowel (gliding to the second one over the note).
      Phone phone;
      if (t < 0.0 && syllable.consonant)
        phone = mix(*syllable.consonant, *syllable.vowel,
                    static_cast<float>(std::max(0.0, 1.0 + t / kConsonant * 1.4) * 0.3));
      else if (t < 0.012 && syllable.consonant)
        phone = mix(*syllable.consonant, *syllable.vowel, static_cast<float>(0.3 + 0.7 * t / 0.012));
      else if (syllable.glide_to)
        phone = mix(*syllable.vowel, *syllable.glide_to,
                    static_cast<float>(std::clamp(t / std::max(0.2, note.length), 0.0, 1.0)));
      else phone = *syllable.vowel;
      if ((n - first) % 8 == 0) {
        for (size_t f = 0; f < 4; ++f)
          tract[f].tune(phone.hz[f] * singer.formant_scale, phone.width[f] * singer.formant_scale);
        // The resonances multiply: scaled so the first formant's peak is at
        // the source's level, every vowel sings about as loud as the next.
        float peak = 1.0f;
        for (const Resonator& r : tract) peak *= r.magnitude(phone.hz[0] * singer.formant_scale);
        tract_gain = 1.0f / std::max(peak, 1.0f);
      }

      // Loudness: the consonant's own level, the vowel swelling in over 15 ms,
      // a release after the note unless the next follows at once.
      float wanted = note.velocity * phone.level;
      // A vowel without a consonant starts from a glottal stop: a short dip
      // before the note, so each note is heard to begin.
      if (!syllable.consonant && after_close && t < 0.0) wanted = 0.0f;
      if (t >= 0.0 && t < 0.006) wanted *= static_cast<float>(0.3 + 0.7 * t / 0.006);
      if (t > note.length) wanted *= static_cast<float>(std::max(0.0, 1.0 - (t - note.length) / 0.06));
      level += (wanted - level) * 0.02f;

      // Pitch: the glide, then vibrato that grows on a held note.
      const double glide = t <= 0.0 ? 0.0 : std::min(1.0, t / kGlide);
      hz = from_hz * std::pow(target_hz / from_hz, glide * glide * (3.0 - 2.0 * glide));
      // Vibrato waits 0.15 s, then deepens to the singer's full depth by 0.4 s:
      // short notes stay straight, held ones shake.
      const double vibrato_depth = std::clamp((t - 0.15) / 0.25, 0.0, 1.0) * singer.vibrato_cents;
      vibrato_phase += singer.vibrato_hz / kSr;
      const double sung_hz = hz * (1.0 + 0.000577623 * vibrato_depth * sine_turns(vibrato_phase));

      const double dt = sung_hz / kSr;
      float source = static_cast<float>(2.0 * phase - 1.0) - poly_blep(phase, dt);
      phase += dt;
      if (phase >= 1.0) phase -= 1.0;
      lowpassed += tilt * (source - lowpassed);
      // Breath noise, stronger in the open half of the glottal cycle.
      const float noise = static_cast<float>(rng.uniform(-1.0, 1.0)) * singer.breath * (phase < 0.5 ? 1.0f : 0.4f);
      float y = lowpassed + noise;
      for (Resonator& r : tract) y = r.process(y);
      out[n] += y * level * tract_gain;
    }
  }
}

}  // namespace contentgen::audio
