// Pitches, modes and chords: the little music theory the composer needs.
//
// Pitches are MIDI note numbers (60 = middle C, 69 = A 440 Hz). A Scale is a
// tonic plus a seven-step mode; degrees count scale steps from the tonic and
// may be negative or above 6 (they wrap into other octaves). Pentatonic modes
// keep their parent's seven steps for harmony and mark two degrees that the
// melody avoids, so chords stay rich while tunes keep the pentatonic colour.
#pragma once

#include <array>
#include <string_view>

namespace contentgen::audio {

double midi_to_hz(double midi);
std::string_view pitch_class_name(int pitch_class);

struct Mode {
  std::string_view name;
  std::array<int, 7> semitones;  // of each degree above the tonic
  std::array<bool, 7> tuneful;   // degrees a melody may land on
};

enum class ModeId { Major, Minor, Dorian, Mixolydian, Lydian, HarmonicMinor, MajorPentatonic, MinorPentatonic };
const Mode& mode(ModeId id);

class Scale {
 public:
  Scale(int tonic_midi, ModeId mode_id) : tonic_(tonic_midi), mode_(&mode(mode_id)) {}

  // The MIDI pitch of a degree (any integer).
  int pitch(int degree) const;
  bool tuneful(int degree) const;
  // Degrees of the chord built in thirds on a root degree: root, third, fifth
  // and seventh (a triad uses the first three).
  std::array<int, 4> chord(int root_degree) const;

 private:
  int tonic_;
  const Mode* mode_;
};

// Floor division and modulo for negative degrees.
constexpr int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
constexpr int wrap(int a, int b) { return a - floor_div(a, b) * b; }

}  // namespace contentgen::audio
