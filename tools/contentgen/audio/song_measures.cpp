/*
 * Reduces samples, section spans and beat times to a few numbers, with nothing kept between calls,
 * so their order does not matter. Chorus lift joins the sections of a kind and meters them as one.
 * The ring-out compares short-window power with the song's own median level, so overall gain
 * hardly affects it, while the closing silence is tested against a fixed sample level.
 */
#include "song_measures.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "loudness.hpp"

namespace contentgen::audio {
namespace {

// Loudness of the sections of one kind, as one stretch of music.
double loudness_of(const Audio& audio, std::span<const SectionSpan> sections, SectionKind kind) {
  const size_t channels = static_cast<size_t>(audio.channels);
  std::vector<float> joined;
  for (const SectionSpan& section : sections) {
    if (section.kind != kind) continue;
    // Both ends are clamped to the audio, so a section running past the end adds only the frames
    // that exist.
    const size_t from = std::min(audio.frames(), to_frames(section.start));
    const size_t to = std::min(audio.frames(), to_frames(section.end));
    joined.insert(joined.end(), audio.samples.begin() + static_cast<ptrdiff_t>(from * channels),
                  audio.samples.begin() + static_cast<ptrdiff_t>(to * channels));
  }
  // With no frames of this kind the level is set to -70; if both kinds are missing, the lift is 0.
  return joined.empty() ? -70.0 : integrated_loudness(joined, audio.channels);
}

// Mean square of the channels' sum over frames [from, from + count).
double power(const Audio& audio, size_t from, size_t count) {
  const size_t channels = static_cast<size_t>(audio.channels);
  double sum = 0.0;
  const size_t to = std::min(audio.frames(), from + count);
  for (size_t n = from; n < to; ++n) {
    double mono = 0.0;
    for (size_t c = 0; c < channels; ++c) mono += audio.samples[n * channels + c];
    sum += mono * mono;
  }
  return to > from ? sum / static_cast<double>(to - from) : 0.0;
}

// The tiny offset keeps the logarithm finite: zero power reads as -200 dB.
double db(double power) { return 10.0 * std::log10(power + 1e-20); }

}  // namespace

double chorus_lift_db(const Audio& audio, std::span<const SectionSpan> sections) {
  return loudness_of(audio, sections, SectionKind::Chorus) - loudness_of(audio, sections, SectionKind::Verse);
}

Ending measure_ending(const Audio& audio) {
  Ending out;
  const size_t channels = static_cast<size_t>(audio.channels), frames = audio.frames();
  size_t last = frames;
  while (last > 0) {
    bool quiet = true;
    // One 16-bit step, 1/32768 or about 3.05e-5, still counts as silent; every channel must be
    // under the limit.
    for (size_t c = 0; c < channels; ++c) quiet = quiet && std::abs(audio.samples[(last - 1) * channels + c]) < 3.1e-5f;
    if (!quiet) break;
    --last;
  }
  out.silence = static_cast<double>(frames - last) / audio.rate;

  std::vector<double> blocks;
  const size_t block = to_frames(0.4);
  for (size_t at = 0; at + block <= frames; at += block) blocks.push_back(db(power(audio, at, block)));
  // Audio shorter than one 0.4 s block keeps its silence figure and a ring-out of 0.
  if (blocks.empty()) return out;
  std::nth_element(blocks.begin(), blocks.begin() + static_cast<ptrdiff_t>(blocks.size() / 2), blocks.end());
  const double reference = blocks[blocks.size() / 2];
  const size_t window = to_frames(0.05), hop = to_frames(0.01);
  double loud_until = 0.0, quiet_from = -1.0;
  for (size_t at = 0; at + window <= frames; at += hop) {
    const double level = db(power(audio, at, window)) - reference;
    const double t = static_cast<double>(at + window / 2) / audio.rate;
    // Each loud window cancels an earlier quiet point, so only the final fall counts. Levels
    // between -20 and -60 change neither time. Last loud at 180.0 s and first quiet at 181.5 s
    // give 1.5 s.
    if (level > -20.0) loud_until = t, quiet_from = -1.0;
    else if (level < -60.0 && quiet_from < 0.0) quiet_from = t;
  }
  // A sound that never falls 60 dB rings until the file ends.
  if (quiet_from < 0.0) quiet_from = static_cast<double>(frames) / audio.rate;
  out.ring_out = quiet_from - loud_until;
  return out;
}

double channel_correlation(const Audio& audio) {
  if (audio.channels != 2) return 1.0;
  double lr = 0.0, ll = 0.0, rr = 0.0, l_sum = 0.0, r_sum = 0.0;
  const size_t frames = audio.frames();
  for (size_t n = 0; n < frames; ++n) {
    const double l = audio.samples[2 * n], r = audio.samples[2 * n + 1];
    lr += l * r, ll += l * l, rr += r * r, l_sum += l, r_sum += r;
  }
  const double count = static_cast<double>(std::max<size_t>(1, frames));
  // Subtracting the means' share removes any constant offset from either channel.
  const double cov = lr - l_sum * r_sum / count, var_l = ll - l_sum * l_sum / count, var_r = rr - r_sum * r_sum / count;
  // A silent or constant channel has no variance to divide by and reads as 1, like mono.
  return var_l > 0.0 && var_r > 0.0 ? cov / std::sqrt(var_l * var_r) : 1.0;
}

BeatPacing beat_pacing(std::span<const double> beats) {
  BeatPacing out;
  if (beats.empty()) return out;
  out.first = beats.front();
  // Beats must be in ascending order; a single beat leaves the gap and the rate at 0.
  for (size_t i = 1; i < beats.size(); ++i) out.longest_gap = std::max(out.longest_gap, beats[i] - beats[i - 1]);
  const double span = beats.back() - beats.front();
  out.per_second = span > 0.0 ? static_cast<double>(beats.size()) / span : 0.0;
  return out;
}

}  // namespace contentgen::audio
