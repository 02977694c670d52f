#include "beat_map.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "onsets.hpp"

namespace contentgen::audio {
namespace {

// Far enough for any codec delay, near enough not to jump to the next hit.
constexpr double kShiftSearch = 0.060;
// How far an onset may lie from where its hit should sound once shifted:
// attacks of a few milliseconds move the detected start a little.
constexpr double kHitTolerance = 0.012;

void fill_between(double from, double to, std::span<const double> spares, double longest_gap, double spacing,
                  std::vector<double>& out) {
  if (to - from <= longest_gap) return;
  const double middle = 0.5 * (from + to);
  double best = -1.0;
  for (double spare : spares)
    if (spare > from + spacing && spare < to - spacing &&
        (best < 0.0 || std::abs(spare - middle) < std::abs(best - middle)))
      best = spare;
  if (best < 0.0) return;
  fill_between(from, best, spares, longest_gap, spacing, out);
  out.push_back(best);
  fill_between(best, to, spares, longest_gap, spacing, out);
}

}  // namespace

void fill_gaps(BeatMap& map, std::span<const double> spares, double longest_gap, double spacing) {
  std::vector<double> filled;
  for (size_t i = 0; i < map.beats.size(); ++i) {
    filled.push_back(map.beats[i]);
    if (i + 1 < map.beats.size()) fill_between(map.beats[i], map.beats[i + 1], spares, longest_gap, spacing, filled);
  }
  map.beats = std::move(filled);
}

BeatMap measure_beats(std::span<const double> intended, std::span<const double> onsets) {
  BeatMap map;
  std::vector<double> shifts;
  for (double t : intended) {
    double onset = nearest_onset(onsets, t, kShiftSearch);
    if (onset >= 0.0) shifts.push_back(onset - t);
  }
  if (!shifts.empty()) {
    std::nth_element(shifts.begin(), shifts.begin() + static_cast<ptrdiff_t>(shifts.size() / 2), shifts.end());
    map.shift = shifts[shifts.size() / 2];
  }
  for (double t : intended) {
    double onset = nearest_onset(onsets, t + map.shift, kHitTolerance);
    if (onset < 0.0 || (!map.beats.empty() && onset <= map.beats.back())) {
      ++map.dropped;
      continue;
    }
    map.beats.push_back(onset);
  }
  return map;
}

void keep_clear_starts(BeatMap& map, const Audio& audio) {
  // Within 4 ms and rising by half, where a player's ear would accept 5 ms
  // and a quarter: what is kept is clear with room to spare.
  const size_t before = map.beats.size();
  std::erase_if(map.beats, [&](double beat) { return !starts_clearly(audio, beat, 0.004, 1.5); });
  map.dropped += before - map.beats.size();
}

std::string format_beat_file(std::span<const double> beats) {
  std::string text;
  char buffer[32];
  for (double beat : beats) {
    if (!text.empty()) text += '\n';
    auto end = std::to_chars(buffer, buffer + sizeof buffer, beat, std::chars_format::fixed, 3).ptr;
    text.append(buffer, end);
  }
  return text;
}

}  // namespace contentgen::audio
