// SongStyle: everything that makes one song sound like itself.
//
// Each of the 44 titles gets a genre (synth-pop, disco, ballad, …), and within
// it its own tempo, key and mode, chord progression, drum, bass and comping
// patterns, instruments and effect sends. The genres spread evenly over the
// titles, keys and modes never repeat as a pair, and tempos differ inside a
// genre, so two songs that share a genre still differ in several ways.
//
// Patterns are strings with one character per sixteenth step of a bar (16 in
// 4/4, 12 in 3/4):
//   drums   'X' accent, 'x' hit, 'o' ghost, '.' rest
//   bass    'R' root, 'O' octave, 'F' fifth, 'T' third, 'W' walking step
//           towards the next chord, '-' hold, '.' rest
//   comping 'C' chord, 'a' next arpeggio note, '-' hold, '.' rest
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "theory.hpp"
#include "timbre.hpp"

namespace contentgen::audio {

struct DrumPattern {
  std::string_view kick, snare, clap, hat, open_hat, rim, shaker;
};

struct DrumKit {
  float kick_hz = 50.0f;     // body pitch
  float kick_decay = 0.35f;  // seconds
  float snare_hz = 190.0f;
  float snare_decay = 0.16f;
  float hat_decay = 0.045f;
  bool chip = false;  // 8-bit noise
};

struct Genre {
  std::string_view name;
  double bpm_low, bpm_high;
  int beats_per_bar;   // 4 or 3
  double swing;        // 0 straight … 1 triplet feel
  bool sevenths;       // chords with sevenths
  float reverb, echo;  // sends of the lead
  std::span<const ModeId> modes;
  std::span<const DrumPattern> drums;
  std::span<const std::string_view> bass_lines;
  std::span<const std::string_view> comping;
  std::span<const Timbre> leads, keys, basses, pads;  // no pads: no pad layer
};

std::span<const Genre> genres();

struct SongStyle {
  int index = 0;
  std::string_view title;
  const Genre* genre = nullptr;
  double bpm = 120.0;
  int tonic_pc = 0;
  ModeId mode = ModeId::Major;
  std::vector<int> progression;         // root degree per bar, 4 bars
  std::vector<int> bridge_progression;  // the contrasting section of a full song
  DrumPattern drums;
  DrumKit kit;
  std::string_view bass_line, comping;
  Timbre lead, keys, bass, pad;
  bool has_pad = false;
  float reverb = 0.2f, echo = 0.1f;
  double notes_per_second = 2.5;  // density of the tune
  uint64_t seed = 0;              // the song's own random streams

  Scale scale() const;
  int steps_per_bar() const { return genre->beats_per_bar * 4; }
  double step_seconds() const { return 15.0 / bpm; }
  double bar_seconds() const { return step_seconds() * steps_per_bar(); }
  // "Cherry Static: disco, 122 bpm, F# dorian".
  std::string describe() const;
};

// The styles of all titles of the song table, in its order.
std::vector<SongStyle> song_styles(uint64_t seed);

}  // namespace contentgen::audio
