/*
 * Maps scale degrees to MIDI pitches and pitches to frequencies, using one shared table of modes
 * that each Scale points into.
 */
#include "theory.hpp"

#include <cmath>
#include <cstdlib>

namespace contentgen::audio {

double midi_to_hz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

std::string_view pitch_class_name(int pitch_class) {
  static constexpr std::array<std::string_view, 12> kNames = {"C",  "C#", "D",  "Eb", "E",  "F",
                                                              "F#", "G",  "Ab", "A",  "Bb", "B"};
  // Wrapping accepts any integer: -1 gives "B".
  return kNames[static_cast<size_t>(wrap(pitch_class, 12))];
}

const Mode& mode(ModeId id) {
  // Rows must follow the order of ModeId, whose value is the index.
  static const std::array<Mode, 8> kModes = {{
      {"major", {0, 2, 4, 5, 7, 9, 11}, {true, true, true, true, true, true, true}},
      {"minor", {0, 2, 3, 5, 7, 8, 10}, {true, true, true, true, true, true, true}},
      {"dorian", {0, 2, 3, 5, 7, 9, 10}, {true, true, true, true, true, true, true}},
      {"mixolydian", {0, 2, 4, 5, 7, 9, 10}, {true, true, true, true, true, true, true}},
      {"lydian", {0, 2, 4, 6, 7, 9, 11}, {true, true, true, true, true, true, true}},
      {"harmonic minor", {0, 2, 3, 5, 7, 8, 11}, {true, true, true, true, true, true, true}},
      {"major pentatonic", {0, 2, 4, 5, 7, 9, 11}, {true, true, true, false, true, true, false}},
      {"minor pentatonic", {0, 2, 3, 5, 7, 8, 10}, {true, false, true, true, true, false, true}},
  }};
  return kModes[static_cast<size_t>(id)];
}

int Scale::pitch(int degree) const {
  // Floor division sends negative degrees to lower octaves: in C major from 60, degree -1 is 60 -
  // 12 + 11 = 59.
  return tonic_ + 12 * floor_div(degree, 7) + mode_->semitones[static_cast<size_t>(wrap(degree, 7))];
}

bool Scale::tuneful(int degree) const { return mode_->tuneful[static_cast<size_t>(wrap(degree, 7))]; }

std::array<int, 4> Scale::chord(int root_degree) const {
  // Degrees are left unwrapped so the chord rises: root 4 gives 4, 6, 8, 10, which pitch() turns
  // into 67, 71, 74, 77 in that scale.
  return {root_degree, root_degree + 2, root_degree + 4, root_degree + 6};
}

}  // namespace contentgen::audio
