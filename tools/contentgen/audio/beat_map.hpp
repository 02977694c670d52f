// Beat map: the tap times of a rhythm song, measured on the song as decoded.
//
// The composer knows when each tapped hit was meant to sound, but an MP3
// encoder shifts the audio by its start delay and a decoder may or may not
// remove it. So the generator decodes the written file, finds the onsets in
// it, estimates the overall shift from the intended hits, and keeps for each
// intended hit the onset that actually sounds there. Hits with no clear onset
// of their own (masked by the mix) are left out rather than guessed.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "audio_buffer.hpp"

namespace contentgen::audio {

struct BeatMap {
  std::vector<double> beats;  // seconds on the decoded file, ascending
  double shift = 0.0;         // median decoded − intended, seconds
  size_t dropped = 0;         // intended hits without their own onset
};

BeatMap measure_beats(std::span<const double> intended, std::span<const double> onsets);

// Leaves out (and counts as dropped) the beats where no sound clearly starts
// (onsets.hpp), such as a kick under a ringing cymbal: a player would not
// hear them.
void keep_clear_starts(BeatMap& map, const Audio& audio);

// Where two beats lie more than `longest_gap` apart, puts beats of `spares`
// (measured the same way, ascending) between them, each time the one nearest
// the middle, at least `spacing` from its neighbours, until no gap is longer
// or no spare fits: a player is never left waiting.
void fill_gaps(BeatMap& map, std::span<const double> spares, double longest_gap, double spacing);

// One beat per line, seconds with a decimal point and three decimals. No
// newline after the last: a reader that splits on newlines would otherwise
// see an empty last line, which the game counts as a beat at 0 s.
std::string format_beat_file(std::span<const double> beats);

}  // namespace contentgen::audio
