// Similarity: how alike two clips sound, in the two ways a listener tells
// songs apart.
//
// Timbre: the clip's mean MFCC vector (coefficients 1 … 12 of the log energies
// in 40 mel bands from 50 Hz to 14 kHz; coefficient 0, the loudness, left
// out), compared by cosine. Equal palettes give 1; the further apart the
// spectral shapes, the lower. Beside it the plain shape: the mean log-mel
// spectrum itself.
//
// Melody: the chroma of the melody's register (200 Hz to 2 kHz), averaged per
// beat over the first 16 beats, each beat's 12 shares mean-removed; two clips
// are compared by the Pearson correlation of these sequences, taken at the
// best of the 12 transpositions, so a tune moved to another key still counts
// as the same tune.
#pragma once

#include <array>
#include <vector>

#include "audio_buffer.hpp"
#include "short_time_power.hpp"

namespace contentgen::audio {

inline constexpr size_t kMelBands = 40;

struct ClipProfile {
  std::array<double, 12> mfcc{};
  std::array<double, kMelBands> log_mel{};          // mean level of each mel band, dB
  std::vector<std::array<double, 12>> beat_chroma;  // 16 beats
  double centroid_hz = 0.0;                         // mean spectral centroid
  double flatness = 0.0;                            // mean spectral flatness (0 tonal … 1 noise)
};

// `beat_seconds` is the clip's beat.
ClipProfile profile(const Audio& audio, double beat_seconds);
// The centre of a mel band (0 … kMelBands − 1), Hz.
double mel_band_centre_hz(size_t band);
// The mean log-mel spectrum alone (as in the profile), of any spectrogram.
std::array<double, kMelBands> mean_log_mel(const Spectrogram& spectra);

double timbre_similarity(const ClipProfile& a, const ClipProfile& b);
// The plain measure beside it: the Pearson correlation of the mean log-mel
// spectra, nothing liftered or left out, so the spectral tilt counts in
// full (1 for the same spectral shape).
double spectral_shape_similarity(const ClipProfile& a, const ClipProfile& b);
double melody_similarity(const ClipProfile& a, const ClipProfile& b);

}  // namespace contentgen::audio
