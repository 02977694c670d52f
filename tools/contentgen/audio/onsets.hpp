// Onsets: where sounds start in a recording.
//
// The mono signal is split into six bands (the bass below 150 Hz, and five
// bands up from there cut after a steep high-pass), so a tune's note is seen
// even under a loud bass or pad. In each band the energy of every 2.9 ms window, taken every
// 0.73 ms, is compared with the loudest window of the 25 ms before it (longer
// than a bass note's period, so a held note's waveform is no onset); an onset
// is where the largest band rise peaks above 4.5 dB, in a band that is not
// silent, with no larger rise within 30 ms. The rise peaks when the window
// begins at the onset, so a sharp onset is placed to within a millisecond. The
// rhythm songs' beat files are measured with it on the decoded MP3s, and the
// tests check them with it.
#pragma once

#include <span>
#include <vector>

#include "audio_buffer.hpp"

namespace contentgen::audio {

// Onset times in seconds, ascending, at least 30 ms apart.
std::vector<double> detect_onsets(const Audio& audio);

// Whether a sound clearly starts within `tolerance` seconds of `time`, seen
// in the highs (the sample-to-sample change of the mono signal), where a
// start shows even over a loud bass: the 10 ms after some point are `rise`
// times as loud as the 10 ms before it.
bool starts_clearly(const Audio& audio, double time, double tolerance, double rise);

// The onset in `onsets` (ascending) nearest to `time`, or a negative value
// when there is none within `tolerance` seconds.
double nearest_onset(std::span<const double> onsets, double time, double tolerance);

}  // namespace contentgen::audio
