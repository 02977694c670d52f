/*
 * Boils a recording down to a few averaged features and compares two recordings by the cosine
 * between them. profile walks the spectrogram once, gathering timbre figures over the frames that
 * are not silent and pitch classes per beat, then normalises both. The similarity functions read
 * only those profiles, so both clips must have been profiled with their own beat length for the
 * beats to line up. mean_log_mel gives the band averages alone, from a spectrogram the caller
 * already has.
 */
#include "similarity.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "short_time_power.hpp"

namespace contentgen::audio {
namespace {

constexpr size_t kFftSize = 2048, kHop = 1024;
constexpr double kMelLowHz = 50.0, kMelHighHz = 14000.0;
constexpr double kChromaLowHz = 200.0, kChromaHighHz = 2000.0;
constexpr size_t kBeats = 16;

double hz_to_mel(double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); }
double mel_to_hz(double mel) { return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0); }

// Triangular mel filters as (first bin, weights) per band.
struct MelFilter {
  size_t first = 0;
  std::vector<float> weights;
};

std::vector<MelFilter> mel_filters(size_t bins, double bin_hz) {
  std::array<double, kMelBands + 2> edges{};
  const double low = hz_to_mel(kMelLowHz), high = hz_to_mel(kMelHighHz);
  // Edges are evenly spaced in mel, and band b rises from edge b to its centre at b + 1 and falls
  // to b + 2, so neighbouring bands overlap by half.
  for (size_t i = 0; i < edges.size(); ++i)
    edges[i] = mel_to_hz(low + (high - low) * static_cast<double>(i) / (kMelBands + 1));
  std::vector<MelFilter> filters(kMelBands);
  for (size_t b = 0; b < kMelBands; ++b) {
    const double left = edges[b], centre = edges[b + 1], right = edges[b + 2];
    MelFilter& f = filters[b];
    // Rounding up starts at the first bin not below the left edge, which keeps the rising weight
    // from going negative. A band narrower than a bin may end up with no weights at all.
    f.first = static_cast<size_t>(std::ceil(left / bin_hz));
    for (size_t k = f.first; k < bins && static_cast<double>(k) * bin_hz < right; ++k) {
      const double hz = static_cast<double>(k) * bin_hz;
      f.weights.push_back(
          static_cast<float>(hz < centre ? (hz - left) / (centre - left) : (right - hz) / (right - centre)));
    }
  }
  return filters;
}

// log10 of the energy in each mel band of one frame's power spectrum.
void mel_log_energies(std::span<const float> power, const std::vector<MelFilter>& filters,
                      std::array<double, kMelBands>& out) {
  for (size_t b = 0; b < kMelBands; ++b) {
    double energy = 0.0;
    for (size_t i = 0; i < filters[b].weights.size() && filters[b].first + i < power.size(); ++i)
      energy += filters[b].weights[i] * power[filters[b].first + i];
    // The floor keeps an empty band finite: it reads -9 here, -90 once scaled to dB.
    out[b] = std::log10(energy + 1e-9);
  }
}

// Bin 0 is left out just as in profile's own sum, so both apply the same silence test.
double total_power(std::span<const float> power) {
  double total = 0.0;
  for (size_t k = 1; k < power.size(); ++k) total += power[k];
  return total;
}

// Runs from -1 to 1; a vector of zeros has no direction and gives 0 instead of a division by zero.
double cosine(const double* a, const double* b, size_t n) {
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (size_t i = 0; i < n; ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
  return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace

ClipProfile profile(const Audio& audio, double beat_seconds) {
  const Spectrogram spectra = spectrogram(audio, kFftSize, kHop);
  const std::vector<MelFilter> filters = mel_filters(spectra.bins, spectra.bin_hz);
  ClipProfile out;
  out.beat_chroma.assign(kBeats, {});
  std::array<double, kMelBands> log_energy{};
  size_t counted = 0;
  for (size_t f = 0; f < spectra.frames(); ++f) {
    const std::span<const float> power = spectra.frame(f);
    double total = 0.0, weighted = 0.0, log_sum = 0.0;
    size_t flat_bins = 0;
    for (size_t k = 1; k < power.size(); ++k) {
      const double hz = static_cast<double>(k) * spectra.bin_hz;
      total += power[k];
      weighted += power[k] * hz;
      if (hz >= kMelLowHz && hz <= kMelHighHz) log_sum += std::log(power[k] + 1e-12), ++flat_bins;
    }
    if (total < 1e-6) continue;  // silence says nothing about the sound
    ++counted;
    out.centroid_hz += weighted / total;
    double band_total = 0.0;
    for (size_t k = 1; k < power.size(); ++k) {
      const double hz = static_cast<double>(k) * spectra.bin_hz;
      if (hz >= kMelLowHz && hz <= kMelHighHz) band_total += power[k];
    }
    // Geometric mean over arithmetic mean of the power in the mel range: near 1 for an even
    // spectrum, near 0 for a few sharp peaks. Two bins of 1 and 4 would give 2 / 2.5 = 0.8.
    out.flatness += std::exp(log_sum / static_cast<double>(flat_bins)) /
                    (band_total / static_cast<double>(flat_bins) + 1e-12);
    mel_log_energies(power, filters, log_energy);
    for (size_t b = 0; b < kMelBands; ++b) out.log_mel[b] += 10.0 * log_energy[b];
    // A cosine transform of the log energies, started at c = 1: a change of gain adds the same
    // amount to each band, which these cosines sum to zero, so loudness hardly counts.
    for (size_t c = 1; c <= out.mfcc.size(); ++c) {
      double sum = 0.0;
      for (size_t b = 0; b < kMelBands; ++b)
        sum += log_energy[b] *
               std::cos(std::numbers::pi * static_cast<double>(c) * (static_cast<double>(b) + 0.5) / kMelBands);
      // HTK's sinusoidal lifter (22, as HTK and Kaldi use by default) keeps
      // the spectral tilt in c1 from outweighing the finer shape.
      out.mfcc[c - 1] += sum * (1.0 + 11.0 * std::sin(std::numbers::pi * static_cast<double>(c) / 22.0));
    }
    // Beats are placed by the frame's index, so skipped silent frames still take up their time.
    // Frames past the sixteenth beat add no chroma but do count in the averages. beat_seconds must
    // be above zero.
    const size_t beat = static_cast<size_t>((static_cast<double>(f) * spectra.hop_seconds) / beat_seconds);
    if (beat < kBeats)
      for (size_t k = 1; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * spectra.bin_hz;
        if (hz < kChromaLowHz || hz > kChromaHighHz) continue;
        // The nearest MIDI note folded to its pitch class: 440 Hz is 69, class 9. Adding the
        // square root of the power keeps one loud partial from drowning the rest.
        const long pitch = std::lround(69.0 + 12.0 * std::log2(hz / 440.0));
        out.beat_chroma[beat][static_cast<size_t>(((pitch % 12) + 12) % 12)] += std::sqrt(power[k]);
      }
  }
  if (counted > 0) {
    for (double& c : out.mfcc) c /= static_cast<double>(counted);
    for (double& band : out.log_mel) band /= static_cast<double>(counted);
    out.centroid_hz /= static_cast<double>(counted);
    out.flatness /= static_cast<double>(counted);
  }
  // Each beat is scaled to sum to 1, so a loud beat weighs no more than a soft one; a beat without
  // sound stays at zero.
  for (auto& chroma : out.beat_chroma) {
    double total = 0.0;
    for (double v : chroma) total += v;
    for (double& v : chroma) v = total > 0.0 ? v / total : 0.0;
  }
  // What every beat shares (the key, a drone) is no part of the tune's motion.
  std::array<double, 12> mean{};
  // Silent beats count in the mean too: a class at 0.8 in eight beats and absent from the other
  // eight averages 0.4, leaving 0.4 and -0.4.
  for (const auto& chroma : out.beat_chroma)
    for (size_t pc = 0; pc < 12; ++pc) mean[pc] += chroma[pc] / static_cast<double>(kBeats);
  for (auto& chroma : out.beat_chroma)
    for (size_t pc = 0; pc < 12; ++pc) chroma[pc] -= mean[pc];
  return out;
}

// Must use the same spacing as mel_filters, where this is edge band + 1.
double mel_band_centre_hz(size_t band) {
  const double low = hz_to_mel(kMelLowHz), high = hz_to_mel(kMelHighHz);
  return mel_to_hz(low + (high - low) * static_cast<double>(band + 1) / (kMelBands + 1));
}

std::array<double, kMelBands> mean_log_mel(const Spectrogram& spectra) {
  const std::vector<MelFilter> filters = mel_filters(spectra.bins, spectra.bin_hz);
  std::array<double, kMelBands> sum{}, frame{};
  size_t counted = 0;
  for (size_t f = 0; f < spectra.frames(); ++f) {
    const std::span<const float> power = spectra.frame(f);
    if (total_power(power) < 1e-6) continue;
    mel_log_energies(power, filters, frame);
    for (size_t b = 0; b < kMelBands; ++b) sum[b] += 10.0 * frame[b];
    ++counted;
  }
  // With nothing but silence the divisor is 1 and the result stays all zeros.
  for (double& band : sum) band /= static_cast<double>(std::max<size_t>(1, counted));
  return sum;
}

double timbre_similarity(const ClipProfile& a, const ClipProfile& b) {
  return cosine(a.mfcc.data(), b.mfcc.data(), a.mfcc.size());
}

double spectral_shape_similarity(const ClipProfile& a, const ClipProfile& b) {
  constexpr size_t n = std::tuple_size_v<decltype(a.log_mel)>;
  double mean_a = 0.0, mean_b = 0.0;
  // Taking out each clip's mean level leaves only the shape: a copy 6 dB louder in each band
  // compares as equal.
  for (size_t i = 0; i < n; ++i) mean_a += a.log_mel[i] / n, mean_b += b.log_mel[i] / n;
  std::array<double, n> x{}, y{};
  for (size_t i = 0; i < n; ++i) x[i] = a.log_mel[i] - mean_a, y[i] = b.log_mel[i] - mean_b;
  return cosine(x.data(), y.data(), n);
}

double melody_similarity(const ClipProfile& a, const ClipProfile& b) {
  const size_t beats = std::min(a.beat_chroma.size(), b.beat_chroma.size());
  double best = -1.0;
  // Tries b in all twelve transpositions and keeps the best, so the same tune in another key still
  // matches: if b sits two semitones higher, shift 2 lines it up. One shift holds for all beats,
  // which preserves the motion between them. With no beats to compare, cosine gives 0 and so does
  // this.
  for (size_t shift = 0; shift < 12; ++shift) {
    std::vector<double> x, y;
    for (size_t t = 0; t < beats; ++t)
      for (size_t pc = 0; pc < 12; ++pc) {
        x.push_back(a.beat_chroma[t][pc]);
        y.push_back(b.beat_chroma[t][(pc + shift) % 12]);
      }
    best = std::max(best, cosine(x.data(), y.data(), x.size()));
  }
  return best;
}

}  // namespace contentgen::audio
