// Loudness: the level a listener hears, as EBU R 128 defines it, measured
// with libebur128, and the normalisation that gives every clip and song the
// same one.
//
// Every clip and rhythm song is brought to −14 LUFS integrated with a true
// peak (the peak between samples, after 4× oversampling) of at most −1 dBTP,
// measured on the file as decoded, so switching from one song to the next
// never jumps in level and no player's resampler clips.
#pragma once

#include <span>

#include "audio_buffer.hpp"

namespace contentgen::audio {

inline constexpr double kTargetLufs = -14.0;
inline constexpr double kTruePeakCeilingDbtp = -1.0;
// How far a decoded file may miss the target before it is made again.
inline constexpr double kLoudnessTolerance = 0.3;

struct Loudness {
  double integrated_lufs = -70.0;
  double true_peak_dbtp = -70.0;
};

// Integrated loudness (libebur128) and true peak. libebur128's own true-peak
// meter costs three times its loudness meter, so the peak is estimated here
// with the same 4× oversampling but only around the loudest samples; the
// content tests check the files with libebur128's meter itself, and the
// generator keeps a margin of 0.15 dB below the ceiling for the difference.
Loudness measure_loudness(const Audio& audio);
double integrated_loudness(const Audio& audio);
// The same of interleaved frames at the generator's sample rate.
double integrated_loudness(std::span<const float> samples, int channels);
// Of the stereo pair (left − taken_out, right − taken_out); `taken_out` may
// be empty. For measuring a part of a mix against the rest of it.
double integrated_loudness(std::span<const float> left, std::span<const float> right, std::span<const float> taken_out);
inline constexpr double kTruePeakMargin = 0.15;

// Multiplies every sample by the gain of `db` decibels.
void apply_gain_db(Audio& audio, double db);

// Brings the peaks between samples (estimated at 4× oversampling) down to
// `ceiling_db` with a gain that eases in over 2.5 ms before a peak and
// recovers over 50 ms, so nothing is clipped.
void limit_true_peaks(Audio& audio, float ceiling_db);

}  // namespace contentgen::audio
