// Song measures: the form, the ending, the stereo picture and the beats of a
// song, measured on the audio as decoded.
//
//   chorus lift    loudness (LUFS) of the choruses minus that of the verses.
//   ring-out       from the last moment the sound is within 20 dB of the
//                  song's loudness to the moment it is 60 dB under it (its
//                  50 ms level against the median 400 ms level): a dead stop
//                  measures under 0.1 s, a chord left to ring a second or more.
//   silence        the digital silence at the end (below −90 dBFS).
//   correlation    of the left and right channels, over the whole file: 1 is
//                  mono, 0 two unrelated sides.
//   beat pacing    beats a second between the first and the last beat, the
//                  longest gap between two, and when the first comes.
#pragma once

#include <span>

#include "audio_buffer.hpp"
#include "score.hpp"

namespace contentgen::audio {

double chorus_lift_db(const Audio& audio, std::span<const SectionSpan> sections);

struct Ending {
  double ring_out = 0.0;  // seconds
  double silence = 0.0;   // seconds
};
Ending measure_ending(const Audio& audio);

double channel_correlation(const Audio& audio);

struct BeatPacing {
  double per_second = 0.0, longest_gap = 0.0, first = 0.0;
};
BeatPacing beat_pacing(std::span<const double> beats);

}  // namespace contentgen::audio
