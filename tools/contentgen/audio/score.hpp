// Score: the notes of one song in seconds, ready to be rendered.
#pragma once

#include <cstdint>
#include <vector>

namespace contentgen::audio {

enum class Part : uint8_t {
  Lead,
  Voice,  // the sung line (voice.hpp), on the lead's notes
  Harmony,
  Keys,
  Pad,
  Bass,  // pitched
  Kick,
  Snare,
  Clap,
  Hat,
  OpenHat,
  Rim,
  Shaker,
  Crash,
  Riser,  // drums and effects: a swell of noise into the next section
};
constexpr bool is_drum(Part part) { return part >= Part::Kick; }

struct Note {
  Part part;
  double start;   // seconds
  double length;  // seconds held (drums ignore it)
  int pitch;      // MIDI (drums ignore it)
  float velocity;
};

// The parts of a song's form, in the order a song usually meets them.
enum class SectionKind : uint8_t { Intro, Verse, Build, Chorus, Bridge, Outro };

struct SectionSpan {
  SectionKind kind;
  double start, end;  // seconds
};

struct Score {
  double length = 0.0;  // seconds of music; the render adds a ring-out
  std::vector<Note> notes;
  std::vector<double> taps;           // for a rhythm song: the times a player taps
  std::vector<double> spare_taps;     // other hits on the beat, to fill a gap the taps leave
  std::vector<SectionSpan> sections;  // the form, in time order
};

}  // namespace contentgen::audio
