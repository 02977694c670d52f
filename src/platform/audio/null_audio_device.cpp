/*
 * Keeps voice positions moving with no output, by queueing commands and applying them in order at
 * the next frame.
 */
#include "platform/audio/null_audio_device.hpp"

#include <cmath>

namespace velora::platform {

NullAudioDevice::NullAudioDevice(int sample_rate) : sample_rate_(sample_rate > 0 ? sample_rate : kDeviceRate) {}

void NullAudioDevice::submit(const VoiceCommand& command) { queue_.push_back(command); }

void NullAudioDevice::frame(double unscaled_seconds) {
  for (const VoiceCommand& c : queue_) {
    if (c.voice >= slots_.size()) slots_.resize(c.voice + 1);
    Slot& slot = slots_[c.voice];
    apply_command(slot.voice, c);
    // Tells the reader of a report which command its position already reflects.
    slot.applied_sequence = c.sequence;
  }
  queue_.clear();  // keeps its storage for the next frame

  // Zero or negative time adds nothing, so clocks do not run backwards. At 48000, 0.0101 s is
  // 484.8 frames: 484 advance now and 0.8 waits.
  if (unscaled_seconds > 0) unmixed_frames_ += unscaled_seconds * sample_rate_;
  const double whole = std::floor(unmixed_frames_);
  unmixed_frames_ -= whole;
  const auto mixed = static_cast<int64_t>(whole);
  for (Slot& slot : slots_) advance_voice(slot.voice, mixed);
}

VoiceReport NullAudioDevice::report(uint32_t voice) const {
  // A voice no applied command has reached yet gets a default report.
  if (voice >= slots_.size()) return {};
  const Slot& slot = slots_[voice];
  return {slot.voice.position, slot.voice.state, slot.applied_sequence};
}

}  // namespace velora::platform
