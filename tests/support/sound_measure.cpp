/*
 * Turns what the sound rig saw, a text log of timed events and the samples of a recording, into
 * numbers a test can compare. The log becomes records, from which beats get a time and frames
 * their longest gap. A clip is decoded to mono so that one short window of it can be slid along
 * the recording to find where it sounded. The offsets that come of such measurements are boiled
 * down to one summary. The functions share no state.
 */
#include "support/sound_measure.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/audio/clip_decoder.hpp"
#include "support/sound_server.hpp"

namespace velora::testing_support {

std::vector<FrameRecord> read_frame_log(const std::filesystem::path& file) {
  std::vector<FrameRecord> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    // The numbers are written with a decimal point, so the parse must not depend on a global
    // locale that may use a comma.
    fields.imbue(std::locale::classic());
    FrameRecord r;
    // A line without all three fields is dropped, and reading goes on with the next.
    if (fields >> r.time >> r.event >> r.value) out.push_back(std::move(r));
  }
  return out;
}

std::vector<std::optional<double>> beat_crossings(const std::vector<FrameRecord>& log,
                                                  const std::vector<float>& beats) {
  std::vector<std::optional<double>> out(beats.size());
  const FrameRecord* previous = nullptr;
  size_t next = 0;  // beats are ascending, and so is the song clock
  for (const FrameRecord& r : log) {
    if (r.event != "song") continue;
    // A loop, as one step of the clock may pass several beats. From value 1.0 at 10.0 s to 1.2 at
    // 10.2 s, a beat at 1.05 has a share of 0.25 and so falls at 10.05 s. The strict lower test
    // keeps the divisor above zero.
    while (next < beats.size() && previous && previous->value < beats[next] && r.value >= beats[next]) {
      const double share = (beats[next] - previous->value) / (r.value - previous->value);
      out[next] = previous->time + share * (r.time - previous->time);
      ++next;
    }
    while (next < beats.size() && !previous && r.value >= beats[next]) ++next;  // passed before the log began
    previous = &r;
  }
  return out;
}

double longest_frame(const std::vector<FrameRecord>& log, double from, double to) {
  double longest = 0, last = -1;
  for (const FrameRecord& r : log) {
    if (r.event != "frame" || r.time < from || r.time > to) continue;
    // The first record in the window has nothing before it, so fewer than two records give 0.
    if (last >= 0) longest = std::max(longest, r.time - last);
    last = r.time;
  }
  return longest;
}

std::vector<float> mono_clip(const std::filesystem::path& file) {
  std::vector<float> out;
  auto clip = platform::decode_clip(file, SoundServer::kRate);
  if (!clip) return out;
  out.resize(static_cast<size_t>(clip->frames));
  for (size_t i = 0; i < out.size(); ++i) {
    // Mean of both channels and scaling in one step: two samples of 16384 add up to 32768, which
    // gives 0.5.
    out[i] = (static_cast<float>(clip->samples[2 * i]) + static_cast<float>(clip->samples[2 * i + 1])) / 65536.f;
  }
  return out;
}

std::optional<Match> locate(const std::vector<float>& clip, double at, const std::vector<float>& heard, double around,
                            int reach) {
  // At 48 kHz this is 480 samples before and 1440 after. Their sum, 1920, must stay a multiple of
  // 8 for the summing loop below, which reads eight samples per step.
  constexpr int kBefore = SoundServer::kRate / 100, kAfter = SoundServer::kRate * 3 / 100;
  constexpr int kLength = kBefore + kAfter;
  const auto from = static_cast<std::ptrdiff_t>(std::lround(at)) - kBefore;
  // The whole window must lie inside the clip: with `at` = 100 it would begin at -380, so there is
  // no answer.
  if (from < 0 || from + kLength > static_cast<std::ptrdiff_t>(clip.size())) return std::nullopt;
  const float* c = clip.data() + from;
  double clip_energy = 0;
  for (int k = 0; k < kLength; ++k) clip_energy += double{c[k]} * c[k];
  if (clip_energy < 1e-6) return std::nullopt;
  const auto centre = static_cast<std::ptrdiff_t>(std::lround(around));
  std::optional<Match> best;
  for (std::ptrdiff_t lag = centre - reach; lag <= centre + reach; ++lag) {
    const std::ptrdiff_t start = lag - kBefore;
    if (start < 0 || start + kLength > static_cast<std::ptrdiff_t>(heard.size())) continue;
    const float* h = heard.data() + start;
    // Eight running sums, so the loop vectorises without reordering a float sum.
    float dot[8] = {}, energy[8] = {};
    for (int k = 0; k < kLength; k += 8) {
      for (int j = 0; j < 8; ++j) {
        dot[j] += c[k + j] * h[k + j];
        energy[j] += h[k + j] * h[k + j];
      }
    }
    double d = 0, e = 0;
    for (int j = 0; j < 8; ++j) {
      d += dot[j];
      e += energy[j];
    }
    // A window of pure silence has no energy to normalise by, and the division would be by zero.
    if (e <= 0) continue;
    const double correlation = d / std::sqrt(clip_energy * e);
    // Only a strictly better match replaces the best, so of equal ones the earliest lag stays.
    if (!best || correlation > best->correlation) best = Match{static_cast<double>(lag), correlation};
  }
  return best;
}

int silent_runs(const std::vector<float>& heard, size_t from, size_t to, size_t length) {
  int runs = 0;
  size_t zeros = 0;
  for (size_t i = from; i < std::min(to, heard.size()); ++i) {
    zeros = heard[i] == 0.f ? zeros + 1 : 0;
    // Testing for equality counts a run once, at the moment it is long enough: seven zeros with a
    // `length` of 3 are one run, not five.
    if (zeros == length) ++runs;
  }
  return runs;
}

Spread spread_of(const std::vector<double>& offsets) {
  Spread s;
  s.count = offsets.size();
  if (offsets.empty()) return s;
  std::vector<double> magnitudes;
  for (double o : offsets) {
    magnitudes.push_back(std::fabs(o));
    if (std::fabs(o) > std::fabs(s.worst_signed)) s.worst_signed = o;
  }
  std::vector<double> sorted = offsets;
  std::sort(sorted.begin(), sorted.end());
  // The lower of the two middle values when the count is even. Signed and absolute medians differ:
  // -10, 0 and 10 ms have a signed median of 0 but an absolute one of 10.
  s.median_signed = sorted[(sorted.size() - 1) / 2];
  std::sort(magnitudes.begin(), magnitudes.end());
  const auto at = [&](double q) {
    // Nearest rank, counted from zero: for 50 values 0.99 * 50 = 49.5 rounds up to 50, so index
    // 49, the largest.
    const auto i = static_cast<size_t>(std::ceil(q * static_cast<double>(magnitudes.size()))) - 1;
    return magnitudes[std::min(i, magnitudes.size() - 1)];
  };
  s.median = magnitudes[(magnitudes.size() - 1) / 2];
  s.p99 = at(0.99);
  s.worst = magnitudes.back();
  return s;
}

std::string Spread::text() const {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.setf(std::ios::fixed);
  out.precision(2);
  out << "n=" << count << " median " << median * 1000 << " ms (signed " << median_signed * 1000 << " ms), p99 "
      << p99 * 1000 << " ms, worst " << worst_signed * 1000 << " ms";
  return out.str();
}

}  // namespace velora::testing_support
