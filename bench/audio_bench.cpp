// The mixer's cost per device buffer with 1, 8 and 32 playing voices, against
// the floor of a plain loop mixing the same voices (the same clip, pitches
// and volume, linear resampling, looping, a clamp at the end); and decoding
// a song clip, against libsndfile's own float read of the same file.
// "realtime_share" is the time spent per 512-frame buffer over the buffer's
// length (printed with an SI prefix: 900u is 0.09 % of real time).
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_device.hpp"
#include "platform/audio/clip_decoder.hpp"
#include "platform/audio/sdl_mixer_core.hpp"

namespace {
using namespace velora::platform;

constexpr int kBuffer = 512;
constexpr double kBufferSeconds = static_cast<double>(kBuffer) / kDeviceRate;

DecodedClip tone_clip() {
  DecodedClip clip{kDeviceRate, kDeviceRate * 4, {}};
  clip.samples.resize(static_cast<size_t>(clip.frames) * 2);
  for (int64_t i = 0; i < clip.frames; ++i) {
    const auto s = static_cast<int16_t>(6000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / kDeviceRate));
    clip.samples[2 * i] = clip.samples[2 * i + 1] = s;
  }
  return clip;
}

void report_share(benchmark::State& state) {
  state.counters["realtime_share"] = benchmark::Counter(
      kBufferSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void MixVoices(benchmark::State& state) {
  const auto voices = static_cast<uint32_t>(state.range(0));
  const DecodedClip clip = tone_clip();
  std::vector<MixerVoice> storage(voices);
  MixerCore core(storage);
  MixerReturn unused;
  uint32_t sequence = 0;
  for (uint32_t v = 0; v < voices; ++v) {
    auto send = [&](VoiceCommand c) {
      c.voice = v;
      c.sequence = ++sequence;
      core.apply({.command = c, .clip = c.kind == VoiceCommand::Kind::SetClip ? &clip : nullptr}, unused);
    };
    send({.kind = VoiceCommand::Kind::SetClip, .clip = {1}, .length = clip.frames});
    send({.kind = VoiceCommand::Kind::SetLoop, .flag = true});
    send({.kind = VoiceCommand::Kind::SetPitch, .value = 1 + 0.01 * v});  // interpolated, as most voices are
    send({.kind = VoiceCommand::Kind::SetVolume, .value = 0.1});
    send({.kind = VoiceCommand::Kind::Play});
  }
  std::vector<float> out(2 * kBuffer);
  for (auto _ : state) {
    core.mix(out.data(), kBuffer);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * voices * kBuffer);
  report_share(state);
}
BENCHMARK(MixVoices)->Arg(1)->Arg(8)->Arg(32);

void FloorPlainMix(benchmark::State& state) {
  const auto voices = static_cast<int>(state.range(0));
  const DecodedClip clip = tone_clip();
  const auto length = static_cast<double>(clip.frames);
  std::vector<double> position(static_cast<size_t>(voices), 0.0);
  std::vector<float> out(2 * kBuffer);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.f);
    for (int v = 0; v < voices; ++v) {
      const double pitch = 1 + 0.01 * v;
      double p = position[static_cast<size_t>(v)];
      for (int k = 0; k < kBuffer; ++k) {
        const auto i = static_cast<int64_t>(p);
        const auto frac = static_cast<float>(p - static_cast<double>(i));
        const int64_t next = i + 1 < clip.frames ? i + 1 : 0;
        for (int side = 0; side < 2; ++side) {
          const float a = clip.samples[static_cast<size_t>(2 * i + side)] / 32768.f;
          const float b = clip.samples[static_cast<size_t>(2 * next + side)] / 32768.f;
          out[static_cast<size_t>(2 * k + side)] += (a + (b - a) * frac) * 0.1f;
        }
        p += pitch;
        if (p >= length) p -= length;
      }
      position[static_cast<size_t>(v)] = p;
    }
    for (float& s : out) s = std::clamp(s, -1.f, 1.f);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kBuffer);
  report_share(state);
}
BENCHMARK(FloorPlainMix)->Arg(1)->Arg(8)->Arg(32);

// A 15 s stereo song clip at 44.1 kHz, as the content generator makes them,
// written once and removed when the program ends.
struct SongFile {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("velora-audio-bench-" + std::to_string(::getpid()) + ".ogg");
  SongFile() {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<float> frame(2);
    for (int i = 0; out && i < 44100 * 15; ++i) {
      const double hz = 220 + (i / 11025) * 55;  // a new note every quarter second
      frame[0] = frame[1] = static_cast<float>(0.4 * std::sin(2 * 3.14159265 * hz * i / 44100.0));
      sf_writef_float(out, frame.data(), 1);
    }
    if (out) sf_close(out);
  }
  ~SongFile() { std::filesystem::remove(path); }
};

const std::filesystem::path& song_file() {
  static const SongFile file;
  return file.path;
}

void DecodeClip(benchmark::State& state) {
  for (auto _ : state) {
    auto clip = decode_clip(song_file(), kDeviceRate);
    if (!clip) state.SkipWithError(clip.error().c_str());
    benchmark::DoNotOptimize(clip);
  }
}
BENCHMARK(DecodeClip)->Unit(benchmark::kMillisecond);

void FloorSndfileRead(benchmark::State& state) {
  std::vector<float> block(4096 * 2);
  for (auto _ : state) {
    SF_INFO info{};
    SNDFILE* in = sf_open(song_file().c_str(), SFM_READ, &info);
    if (!in) {
      state.SkipWithError("cannot open the clip");
      break;
    }
    while (sf_readf_float(in, block.data(), 4096) > 0) benchmark::DoNotOptimize(block.data());
    sf_close(in);
  }
}
BENCHMARK(FloorSndfileRead)->Unit(benchmark::kMillisecond);

}  // namespace
