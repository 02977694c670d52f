// Reading what the sound rig saw: the program's frame log
// (platform/time/frame_log.hpp) and a recording of the sound server's
// output (sound_server.hpp), both on CLOCK_MONOTONIC.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velora::testing_support {

struct FrameRecord {
  double time = 0;  // CLOCK_MONOTONIC seconds
  std::string event;
  double value = 0;
};
std::vector<FrameRecord> read_frame_log(const std::filesystem::path& file);

// The times at which the "song" clock reached each beat (seconds of song),
// between two records, linearly; none for a beat it never reached.
std::vector<std::optional<double>> beat_crossings(const std::vector<FrameRecord>& log, const std::vector<float>& beats);

// The longest time between two "frame" records that both fall in [from, to].
double longest_frame(const std::vector<FrameRecord>& log, double from, double to);

// A clip as the rig compares it: mono samples at the rig's rate.
std::vector<float> mono_clip(const std::filesystem::path& file);

// Where in `heard` the clip's sample `at` sounds: the index, within `reach`
// samples of `around`, whose neighbourhood (10 ms before, 30 ms after) best
// matches the clip's, by normalised correlation (1 is the same waveform at
// any level); none when the clip is silent there.
struct Match {
  double index = 0;
  double correlation = 0;
};
std::optional<Match> locate(const std::vector<float>& clip, double at, const std::vector<float>& heard, double around,
                            int reach);

// Runs of at least `length` samples that are exactly zero in heard[from, to):
// gaps that a stream that ran dry leaves in a null sink's output.
int silent_runs(const std::vector<float>& heard, size_t from, size_t to, size_t length);

// Absolute offsets, summarised.
struct Spread {
  size_t count = 0;
  double median = 0, p99 = 0, worst = 0;  // of |offset|, seconds
  double median_signed = 0;               // which way the offsets lean
  double worst_signed = 0;
  std::string text() const;  // "n=… median … ms (signed …), p99 … ms, worst … ms"
};
Spread spread_of(const std::vector<double>& offsets);

}  // namespace velora::testing_support
