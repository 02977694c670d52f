// SongStyle: everything that makes one song sound like itself.
//
// Each of the 44 titles gets a genre (synth-pop, dance, ballad, …), and within
// it its own tempo, key and mode, chord progression, drum, bass and comping
// patterns, instruments, effect sends and singer. The genres spread evenly over the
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

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "theory.hpp"
#include "timbre.hpp"
#include "tonal_balance.hpp"
#include "voice.hpp"

namespace contentgen::audio {

struct DrumPattern {
  std::string_view kick, snare, clap, hat, open_hat, rim, shaker;
};

// How a genre's drums are made (drums.hpp).
enum class KitStyle {
  Studio,   // a pop kit
  Chip,     // 8-bit noise
  Boom,     // an 808: long sub kick with a slow fall, crisp hats
  Brushes,  // brushes on the snare, a ride instead of the hats
  Hand,     // a cajon: a thump and a slap
};

struct DrumKit {
  KitStyle style = KitStyle::Studio;
  float kick_hz = 50.0f;     // body pitch
  float kick_decay = 0.35f;  // seconds
  float snare_hz = 190.0f;
  float snare_decay = 0.16f;
  float hat_decay = 0.045f;
};

// A genre's mix: levels of each part against the default (1), the room,
// how far each kick ducks the pads and chords (side-chain, 0 … 1), and how
// chords are played.
struct Production {
  KitStyle kit = KitStyle::Studio;
  float voice = 1.0f, lead = 1.0f, keys = 1.0f, pad = 1.0f, bass = 1.0f, drums = 1.0f, hats = 1.0f;
  float room = 0.5f, damping = 0.5f;  // of the shared reverb
  // The master's tone, in dB: a low shelf below 150 Hz, a bell at `mid_hz`
  // and a high shelf above 5 kHz (a dark ballad, a scooped dance floor, a
  // mid-forward rock band, the boxy body of a nylon guitar).
  float low_db = 0.0f, mid_db = 0.0f, high_db = 0.0f, mid_hz = 1200.0f;
  float sidechain = 0.0f;
  bool strum = false;         // chord notes a few ms apart, as on a guitar
  bool power_chords = false;  // root, fifth and octave only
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
  Production production;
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
  double correlation = 0.5;        // of the mix's left and right: how wide it spreads (render.cpp)
  ToneShape tone;                  // the tonal balance the mix is mastered to (tonal_balance.hpp)
  const Singer* singer = nullptr;  // who sings the tune
  double notes_per_second = 2.5;   // density of the tune
  uint64_t seed = 0;               // the song's own random streams

  Scale scale() const;
  int steps_per_bar() const { return genre->beats_per_bar * 4; }
  double step_seconds() const { return 15.0 / bpm; }
  double bar_seconds() const { return step_seconds() * steps_per_bar(); }
  // "Cherry Static: dance, 122 bpm, F# dorian, sung by Noa".
  std::string describe() const;
};

// The styles of all titles of the song table, in its order.
std::vector<SongStyle> song_styles(uint64_t seed);

}  // namespace contentgen::audio
