/*
 * Builds one interleaved stereo buffer from the numbered clips and writes it once, after the loop,
 * so an early return leaves no output file. Each pass decodes a clip, has its number spoken into a
 * temporary WAV, reads that back, then appends the speech and the clip. The temporary file is
 * reused from clip to clip, so it must be read before the next number is spoken.
 */
#include "listen_sheet.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio_buffer.hpp"
#include "codec.hpp"

extern char** environ;

namespace contentgen::audio {
namespace {

using velora::platform::Error;

// espeak-ng speaking `text` into `wav`; false when it could not be run.
bool speak(const std::string& text, const std::filesystem::path& wav) {
  std::string program = "espeak-ng", rate = "-s", words_per_minute = "260", out = "-w", path = wav.string();
  std::string spoken = text;
  // argv wants writable char pointers, hence the named strings: they own the bytes and must
  // outlive the spawn. No shell is involved, so spaces in the path or text need no quoting.
  std::vector<char*> args = {program.data(), rate.data(), words_per_minute.data(), out.data(), path.data(),
                             spoken.data(),  nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A child killed by a signal counts as failure, like a non-zero exit code.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Speech as stereo at the sheet's rate, its peak at −6 dBFS.
void append_speech(const Audio& speech, std::vector<float>& sheet) {
  const size_t channels = static_cast<size_t>(std::max(1, speech.channels));
  // The tiny floor keeps the gain finite when the speech is silent.
  float peak = 1e-6f;
  for (float s : speech.samples) peak = std::max(peak, std::abs(s));
  const float gain = 0.5f / peak;
  // Source frames per sheet frame: speech at half the sheet's rate gives 0.5, so every second
  // output frame is interpolated midway between two samples.
  const double step = static_cast<double>(speech.rate) / kSampleRate;
  const size_t frames = static_cast<size_t>(static_cast<double>(speech.frames()) / step);
  for (size_t n = 0; n + 1 < frames; ++n) {
    const double at = static_cast<double>(n) * step;
    const size_t i = static_cast<size_t>(at);
    if (i + 1 >= speech.frames()) break;
    const float frac = static_cast<float>(at - static_cast<double>(i));
    const float value = speech.samples[i * channels] +
                        frac * (speech.samples[(i + 1) * channels] - speech.samples[i * channels]);
    sheet.push_back(value * gain);
    sheet.push_back(value * gain);
  }
}

void append_clip(const Audio& clip, std::vector<float>& sheet) {
  // Frames are copied one to one, without the resampling speech gets, so a clip must already be at
  // the sheet's rate. One shorter than the limit fades at its own end.
  const size_t frames = std::min(clip.frames(), to_frames(kListenSeconds)), fade = to_frames(0.05);
  const size_t channels = static_cast<size_t>(clip.channels);
  for (size_t n = 0; n < frames; ++n) {
    const float edge = frames - n < fade ? static_cast<float>(frames - n) / static_cast<float>(fade) : 1.0f;
    // A mono clip repeats channel 0 on both sides; channels past the second are dropped.
    for (size_t c = 0; c < 2; ++c) sheet.push_back(clip.samples[n * channels + std::min(c, channels - 1)] * edge);
  }
}

}  // namespace

ListenSheet write_listen_sheet(const std::filesystem::path& packaged, const std::filesystem::path& file) {
  const std::filesystem::path spoken = std::filesystem::temp_directory_path() /
                                       ("contentgen_listen_" + std::to_string(getpid()) + ".wav");
  Audio sheet;
  // Clips are numbered from 0 without gaps: the first missing number ends the sheet.
  for (int index = 0;; ++index) {
    const std::filesystem::path clip_file = packaged / "Song" / ("s" + decimal(index) + ".ogg");
    if (!std::filesystem::exists(clip_file)) {
      if (index == 0) return {Error{clip_file.string() + ": no clips to put on the listening sheet"}};
      break;
    }
    auto clip = read_audio(clip_file);
    if (!clip) return {Error{clip.error()}};
    if (!speak(decimal(index), spoken)) {
      std::filesystem::remove(spoken);
      return {Status::success(), true};
    }
    auto speech = read_audio(spoken);
    if (!speech) return {Error{speech.error()}};
    append_speech(*speech, sheet.samples);
    append_clip(*clip, sheet.samples);
  }
  std::filesystem::remove(spoken);
  return {write_audio(file, sheet, FileFormat::Wav16)};
}

}  // namespace contentgen::audio
