// Sounds for the mixer tests: clips made in memory sample by sample, tone
// files written through libsndfile into a fresh temporary content folder,
// and a measure of the largest step between two output samples (a click).
#pragma once

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/clip_decoder.hpp"

namespace velora::platform::testing {

inline constexpr double kPi = 3.14159265358979323846;

// A clip whose left and right frame i are `left(i)` and `right(i)`, in -1…1.
inline DecodedClip make_clip(int64_t frames, const std::function<double(int64_t)>& left,
                             const std::function<double(int64_t)>& right = {}) {
  DecodedClip clip{48000, frames, std::vector<int16_t>(static_cast<size_t>(frames) * 2)};
  for (int64_t i = 0; i < frames; ++i) {
    const double l = left(i);
    clip.samples[2 * i] = static_cast<int16_t>(std::lround(l * 32768.0));
    clip.samples[2 * i + 1] = static_cast<int16_t>(std::lround((right ? right(i) : l) * 32768.0));
  }
  return clip;
}

// Frame i holds i / 32768: linear interpolation reads exactly the position.
inline DecodedClip ramp_clip(int64_t frames) {
  return make_clip(frames, [](int64_t i) { return static_cast<double>(i) / 32768.0; });
}

inline std::function<double(int64_t)> sine(double hz, double amplitude, int rate = 48000) {
  return [=](int64_t i) { return amplitude * std::sin(2 * kPi * hz * static_cast<double>(i) / rate); };
}

// Largest |out[k+1] − out[k]| on either side of an interleaved stereo buffer.
inline float largest_step(const std::vector<float>& stereo) {
  float largest = 0;
  for (size_t s = 2; s < stereo.size(); ++s) largest = std::max(largest, std::fabs(stereo[s] - stereo[s - 2]));
  return largest;
}

// Writes `frames` of a sine tone through libsndfile; `format` is a full
// SF_FORMAT_* value. False when libsndfile refuses.
inline bool write_tone(const std::filesystem::path& file, int format, int rate, int channels, int64_t frames, double hz,
                       double amplitude = 0.5) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!out) return false;
  std::vector<float> frame(static_cast<size_t>(channels));
  for (int64_t i = 0; i < frames; ++i) {
    std::fill(frame.begin(), frame.end(), static_cast<float>(sine(hz, amplitude, rate)(i)));
    sf_writef_float(out, frame.data(), 1);
  }
  sf_close(out);
  return true;
}

// A content folder of its own, removed with it.
struct ToneFolder {
  std::filesystem::path root;
  explicit ToneFolder(const std::string& tag) {
    root = std::filesystem::temp_directory_path() / ("velora-mixer-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  ~ToneFolder() { std::filesystem::remove_all(root); }
};

}  // namespace velora::platform::testing
