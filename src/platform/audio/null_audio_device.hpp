// The null device: plays no sound, but runs every voice's clock as the mixer
// would. Each frame it applies the queued commands, then "mixes" the frame's
// unscaled seconds as whole device frames (the fraction carries over to the
// next frame) and advances every voice by them.
#pragma once

#include <vector>

#include "platform/audio/audio_device.hpp"

namespace velora::platform {

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(int sample_rate = kDeviceRate);

  int sample_rate() const override { return sample_rate_; }
  void submit(const VoiceCommand& command) override;
  void frame(double unscaled_seconds) override;
  VoiceReport report(uint32_t voice) const override;

 private:
  struct Slot {
    Voice voice;
    uint32_t applied_sequence = 0;
  };
  int sample_rate_;
  std::vector<VoiceCommand> queue_;
  std::vector<Slot> slots_;
  double unmixed_frames_ = 0;  // the fraction of a frame not yet mixed
};

}  // namespace velora::platform
