// AudioDevice: what the audio system drives. The null device (headless runs,
// --mute, tests) and the SDL mixer implement it.
//
// The main thread owns the sources; a device owns their voices (voice.hpp)
// and is only ever told about them through commands, which it applies in
// order before it next mixes, and asked about them through reports of what
// it last mixed. A device that mixes on its own thread hands both across
// without locks; every call below is made on the main thread.
#pragma once

#include <cstdint>

#include "platform/audio/voice.hpp"

namespace velora::platform {

// Frames per second every device mixes at; clips are played at this rate.
inline constexpr int kDeviceRate = 48000;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual int sample_rate() const = 0;
  // Queues a command; voices are slots numbered from 0, made on first use.
  virtual void submit(const VoiceCommand& command) = 0;
  // Once a frame, with the frame's unscaled seconds. The null device mixes
  // here; a device with its own audio thread has nothing to do.
  virtual void frame(double unscaled_seconds) = 0;
  // A voice never told anything reports a stopped voice at 0 with sequence 0.
  virtual VoiceReport report(uint32_t voice) const = 0;
  // Seconds of the voice's clip that the listener hears now (the rhythm
  // clock). Without output latency that is the position last mixed.
  virtual double song_time(uint32_t voice) { return report(voice).position / sample_rate(); }
  // Scales everything the device plays, 0…1 (0 mutes); the clocks run on.
  virtual void set_master_volume(float /*volume*/) {}
};

}  // namespace velora::platform
