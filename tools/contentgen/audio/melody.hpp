// Melody: the tunes of a song, as scale degrees on the step grid.
//
// A phrase is eight bars built from two one-bar motifs, the way pop hooks
// are: A B A C | A B A C', where A and B each have their own rhythm and
// contour, the second A is A moved onto the next chord, and C and C' are
// cadences (C ends open, C' comes home). The same motif realised over
// different chords gives the repetition-with-change that makes a tune easy to
// learn. Verses use sparser, lower motifs; a bridge holds long chord tones.
#pragma once

#include <span>
#include <vector>

#include "rng.hpp"
#include "style.hpp"

namespace contentgen::audio {

struct MelodyNote {
  int bar;     // in the phrase, from 0
  int step;    // in the bar
  int length;  // in steps
  int degree;  // of the song's scale
  float velocity;
};

enum class PhraseKind { Hook, Verse, Bridge };

struct Phrase {
  int bars = 0;
  std::vector<MelodyNote> notes;  // in time order
};

// `progression` gives the chord root degree of each bar (cycled).
Phrase compose_phrase(const SongStyle& style, PhraseKind kind, std::span<const int> progression, Rng& rng);

}  // namespace contentgen::audio
