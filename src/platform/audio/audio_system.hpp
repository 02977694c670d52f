// The audio system: one per engine. It owns the audio device, hands each
// AudioSource a voice on the device, and once a frame (in the draw phase, as
// the frame's sound goes out with its picture) lets the device mix and
// brings each source's main-thread mirror up to what the device played.
//
// It starts on the null device; the program swaps in the SDL mixer at
// start-up, before any source plays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_device.hpp"
#include "platform/audio/clip_header.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/ref.hpp"
#include "platform/resources/resources.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // Fails once a source holds a voice: the voices live on the old device.
  Status set_device(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *device_; }
  int sample_rate() const { return device_->sample_rate(); }

  // A clip from an audio file anywhere on disk (a downloaded song), played
  // like a packaged clip: decoded on the mixer's worker when a source takes
  // it. `header` is the file's header, read off the frame beforehand
  // (read_clip_header); the clip's length is its length.
  AudioClip open_file(const std::filesystem::path& file, const ClipHeader& header);

  // A clip's length in device frames, read from its file header on first use
  // and kept; 0 for none and for a missing, empty or unreadable file.
  int64_t clip_frames(AudioClip clip);
  // Voices held by live sources.
  size_t voices_in_use() const;
  // Scales every source, 0…1, on this device and on any device set later.
  void set_master_volume(float volume);
  float master_volume() const { return master_volume_; }

  // The player's mix, applied to every source now and later: music (every
  // clip but the "Sfx/" ones) and effects scale a source's own volume, 0…1;
  // muted silences everything while the clocks run on.
  void set_mix(float music, float effects, bool muted);
  // The factor a source's own volume is played at with `clip`.
  float mix_gain(AudioClip clip) const;

  // When the window loses focus: fades everything out over kFocusFade
  // seconds (unscaled), then pauses each source that was playing. resume()
  // plays those again from where they stood when the fade began (also when
  // it comes before the fade ended), and fades back in; a source stopped,
  // ended or destroyed meanwhile stays so.
  static constexpr double kFocusFade = 0.25;
  void fade_out_and_pause();
  void resume();
  bool paused() const { return pausing_; }

 private:
  friend class AudioSource;
  struct Slot {
    Ref<AudioSource> source;
    uint32_t sequence = 0;  // of the last command sent to this slot
    bool used = false;
  };
  uint32_t acquire(AudioSource& source);
  // A fresh id for a shared start (AudioSource::play_together); never 0.
  uint32_t next_together() { return ++together_ == 0 ? ++together_ : together_; }
  void release(uint32_t voice);
  // Numbers the command in its slot's sequence and sends it.
  void send(VoiceCommand command);
  void frame();
  // The device's song time of a voice, or `mirror_seconds` while the device
  // has not yet applied everything sent to it.
  double song_time(uint32_t voice, double mirror_seconds);

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  void apply_master();

  std::vector<std::optional<int64_t>> clip_frames_;  // by clip id
  float master_volume_ = 1;
  uint32_t together_ = 0;
  float music_ = 1, effects_ = 1;
  bool muted_ = false;
  // The focus fade: 1 in focus, 0 once faded out.
  float fade_ = 1;
  bool pausing_ = false;
  struct Paused {
    Ref<AudioSource> source;
    double position;  // seconds, as the fade began
  };
  std::vector<Paused> fade_from_, paused_sources_;
};

}  // namespace velora::platform
