#include "beat_map.hpp"

#include <algorithm>
#include <charconv>

#include "onsets.hpp"

namespace contentgen::audio {
namespace {

// Far enough for any codec delay, near enough not to jump to the next hit.
constexpr double kShiftSearch = 0.060;
// How far an onset may lie from where its hit should sound once shifted:
// attacks of a few milliseconds move the detected start a little.
constexpr double kHitTolerance = 0.012;

}  // namespace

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
