// Melody measures: how singable and how memorable a song's tunes are, read
// off the notes the composer wrote (hook, verse and bridge) at the pitches
// the singer sings them.
//
//   motif agreement  the answer (a phrase's third bar) against its first bar:
//                    the share of the first bar's intervals, but for the one
//                    into its last note (the ending the answer may change),
//                    that the answer repeats in direction and within a
//                    semitone in size (a motif moved onto another chord of
//                    the scale turns some major intervals minor). The lowest
//                    of hook and verse.
//   steps            share of intervals between successive sung notes of at
//                    most 2 semitones (repeats count); over all phrases.
//   resolved leaps   share of the leaps (a fourth or more) followed by a
//                    step back the other way.
//   range            semitones from the lowest to the highest note of the
//                    widest phrase.
//   centre, top      the median and the highest sung pitch (MIDI).
#pragma once

#include <span>

#include "melody.hpp"
#include "style.hpp"

namespace contentgen::audio {

struct MelodyMeasures {
  double motif_agreement = 0.0;
  double step_share = 0.0;
  double resolved_leaps = 1.0;  // 1 when there is no leap
  int range = 0;
  int centre = 0, top = 0;
};

MelodyMeasures measure_melody(const SongStyle& style);

// The agreement of one bar's intervals with another's (as above), from the
// pitches of each bar's notes in time order.
double motif_agreement(std::span<const int> first, std::span<const int> answer);

}  // namespace contentgen::audio
