// SdlMixer: the audio device that makes sound — our own mixer on the SDL
// audio callback.
//
//   auto mixer = SdlMixer::open(resources, {.buffer_frames = 512});
//   if (mixer) audio.set_device(std::move(*mixer));   // else keep the null device
//
// Threads. The main thread submits commands; they cross to the callback
// through a lock-free queue (sdl_mixer_queue.hpp) and are applied in order
// before the next buffer is mixed (sdl_mixer_core.hpp). What the callback
// mixed comes back through a second queue, read once a frame, so report()
// is what the device last mixed. The callback never allocates, locks or
// waits; a full queue keeps the main thread's commands for the next frame.
//
// Clips. A clip put on a voice is decoded to 16-bit stereo at the device
// rate on a worker thread (sdl_mixer_clips.hpp). Until it is ready the
// voice's commands wait on the main thread, so a source told to play a clip
// still decoding starts when it is ready. A clip that fails to decode plays
// silent, its clock running. Unused clips are retired through the queue and
// freed only once the callback has handed them back.
//
// Clock. Positions are exact to the sample mixed and follow voice.hpp, as on
// the null device. song_time() is what the listener hears now: see
// sdl_mixer_song_clock.hpp.
//
// Output. Where a PulseAudio server (or PipeWire's PulseAudio layer) is
// there and SDL_AUDIODRIVER names no other driver, the mixer plays on a
// stream of its own (pulse_output.hpp), whose server says when each buffer
// will be heard; elsewhere on SDL's default device, heard one buffer after
// it is mixed.
//
// A device that goes away (the sound server stopped or restarted, its sink
// taken away, no server at all when the program starts). Once a frame the
// mixer asks SDL whether its device still plays; when it does not, the log
// says so once, the device is closed and the main thread mixes each frame's
// time itself into a scratch buffer, so every voice and song clock runs on
// in silence. Every kRetrySeconds it opens the default device again (SDL's
// audio started afresh, since a server connection that died stays dead);
// the first that opens takes over the callback, and the log says so.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.hpp"
#include "platform/audio/pulse_output.hpp"
#include "platform/audio/sdl_mixer_clips.hpp"
#include "platform/audio/sdl_mixer_core.hpp"
#include "platform/audio/sdl_mixer_queue.hpp"
#include "platform/audio/sdl_mixer_song_clock.hpp"
#include "platform/resources/resources.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

struct MixerDef {
  int sample_rate = kDeviceRate;                // asked of the device; it may give its own
  int buffer_frames = 512;                      // frames a callback, rounded to a power of two in 64…8192
  double calibration = 0;                       // seconds the listener hears later than the buffer estimate
  size_t clip_budget_bytes = size_t{64} << 20;  // decoded clips kept once unused
  // Seconds on a steady clock, read by the callback and by song_time(); the
  // SDL performance counter unless a test gives its own.
  std::function<double()> clock{};
};

class SdlMixer final : public AudioDevice {
 public:
  // Opens the default output device and starts the callback; without a
  // device to open it plays on silently, trying again every kRetrySeconds.
  static std::unique_ptr<SdlMixer> open(const Resources& resources, const MixerDef& def = {});
  static constexpr double kRetrySeconds = 1;
  // Opens nothing: the caller runs the callback's work through render()
  // (tests and benchmarks, on a machine without a sound card).
  static std::unique_ptr<SdlMixer> offline(const Resources& resources, const MixerDef& def = {});
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  int sample_rate() const override { return rate_; }
  void submit(const VoiceCommand& command) override;
  void frame(double unscaled_seconds) override;
  VoiceReport report(uint32_t voice) const override;
  // Seconds into the voice's clip that the listener hears now.
  double song_time(uint32_t voice) override;
  void set_master_volume(float volume) override;

  int buffer_frames() const { return buffer_frames_; }
  // A device is playing what the mixer mixes.
  bool has_device() const { return device_ != 0 || pulse_; }

  // The callback's work: applies the queued commands, mixes `frames` stereo
  // float frames into `out`, to be heard `heard_after` seconds from now
  // (one buffer when not given), and reports. Only the callback calls it,
  // or the owner of an offline mixer.
  void render(float* out, int frames) { render(out, frames, static_cast<double>(buffer_frames_) / rate_); }
  void render(float* out, int frames, double heard_after);
  // Offline mixers: waits for every decode asked for and lets their waiting
  // commands go (one frame()).
  void finish_decoding();

 private:
  SdlMixer(const Resources& resources, const MixerDef& def, int rate, int buffer_frames);

  struct Report {
    uint32_t voice = 0;
    VoiceReport report;
    double buffer_start = 0;
    float pitch = 1;
    bool played = false;
    double mixed_at = 0;
    double heard_after = 0;  // seconds from mixed_at until the buffer is heard
  };
  // The main thread's side of a voice.
  struct VoiceSide {
    AudioClip clip{};                // on the voice in the mixer
    std::vector<VoiceCommand> held;  // waiting for a clip to decode
    VoiceReport last;
    double reported_end = 0;
    std::optional<SongClock> song;
  };
  VoiceSide& side(uint32_t voice);
  void forward(const VoiceCommand& command, const DecodedClip* samples);
  void push(const MixerMessage& message);
  void flush_overflow();
  void release_held();
  void take_reports();
  void retire_unused();
  // Opens the default device for the mixer's rate (the server or SDL
  // converts when the device wants another); the reason when it cannot.
  Status open_device();
  Status open_sdl_device();
  void close_device();
  void watch_device();
  void mix_silently();

  static constexpr uint32_t kFirstCapacity = 64;
  static constexpr size_t kReturnCapacity = 256;

  const int rate_;
  const int buffer_frames_;
  const double calibration_;
  const std::function<double()> clock_;
  uint32_t device_ = 0;                         // SDL_AudioDeviceID; 0 offline or without a device
  std::unique_ptr<PulseOutput> pulse_;          // or a stream of the mixer's own
  std::unique_ptr<SdlMixer*> callback_target_;  // what the device's callback calls
  // Opened for a device: without one, frame() mixes silently and retries.
  bool wants_device_ = false;
  double silent_since_ = 0;     // clock_() when silent mixing began
  int64_t silent_frames_ = 0;   // frames mixed silently since
  double next_try_ = 0;         // clock_() of the next attempt to open a device
  std::vector<float> scratch_;  // what silent mixing mixes into

  // Main thread.
  MixerClips clips_;
  std::vector<VoiceSide> sides_;
  std::vector<std::unique_ptr<MixerVoice[]>> storages_;  // the mixer's voices, old ones until given back
  uint32_t capacity_sent_ = 0;
  std::deque<MixerMessage> overflow_;
  std::unordered_map<const DecodedClip*, std::unique_ptr<DecodedClip>> retiring_;
  size_t returns_due_ = 0;

  // Between the threads.
  SpscQueue<MixerMessage, 4096> commands_;
  SpscQueue<Report, 4096> reports_;
  SpscQueue<MixerReturn, kReturnCapacity> returns_;

  // Callback.
  MixerCore core_;
};

}  // namespace velora::platform
