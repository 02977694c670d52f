// The mixing routine of the SDL mixer, free of SDL and of threads, so tests
// and benchmarks can run it into a buffer of their own.
//
// It owns nothing: voices live in storage its owner hands in (and may swap
// for a larger one), clips are decoded samples its owner keeps alive until
// told they came back. Applying a message and mixing never allocate, lock or
// wait: they run on the audio callback.
//
// Playback clocks follow voice.hpp exactly: every sample k of a buffer reads
// the clip at start + k × pitch, and after the buffer the voice is advanced by
// advance_voice(), so positions agree with the null device. Between samples
// the clip is interpolated linearly.
//
// Clicks: wherever the sound would jump (play, pause, stop, a new position or
// clip, a loop point, the end of a clip, a voice reset) the jump is spread
// over kDeclickFrames by an offset that starts at the jump and dies away
// linearly, so no step between two samples is larger than the jump divided
// by kDeclickFrames plus the clip's own step. A change of a voice's volume,
// or of the master volume, ramps over one buffer. The sum of all voices goes
// through a soft clipping guard above kClipKnee, so a loud mix saturates
// instead of wrapping or cracking.
//
// Shared starts: the Plays of one `together` start (voice.hpp) are held until
// the last of them arrives, then applied at once, so those voices begin on
// the same sample however their messages were spread over buffers. A Stop,
// Pause, Reset or new clip on a held voice takes it out of the start.
#pragma once

#include <cstdint>
#include <span>

#include "platform/audio/clip_decoder.hpp"
#include "platform/audio/voice.hpp"

namespace velora::platform {

inline constexpr int kDeclickFrames = 240;  // 5 ms at 48 kHz
inline constexpr float kClipKnee = 0.8f;    // below it the mix is untouched

struct MixerVoice {
  Voice voice;
  const DecodedClip* clip = nullptr;  // null: silent (no clip, or it did not decode)
  uint32_t applied_sequence = 0;
  float gain = 1;           // the volume mixed last
  float last_out[2]{};      // the voice's last output sample
  float offset[2]{};        // the declick offset…
  int offset_left = 0;      // …and the frames it still lasts
  bool jump = false;        // the next sample is a jump to declick
  bool unreported = false;  // changed since its owner last heard
  // For the owner's song clock: where the last buffer started, and whether it played.
  double buffer_start = 0;
  bool played_buffer = false;
};

// One message from the owner to the mixer, applied in order before a mix.
struct MixerMessage {
  enum class Kind : uint8_t {
    Voice,   // `command`; a SetClip brings its samples in `clip`
    Grow,    // move the voices into `storage` (at least as large)
    Retire,  // `clip` is no longer on any voice: hand it back
    Master,  // scale the whole mix by `volume` from now on
  };
  Kind kind = Kind::Voice;
  VoiceCommand command{};
  const DecodedClip* clip = nullptr;
  MixerVoice* storage = nullptr;
  uint32_t capacity = 0;
  float volume = 1;
};

// What the mixer hands back to its owner to free.
struct MixerReturn {
  const DecodedClip* clip = nullptr;
  MixerVoice* storage = nullptr;
};

class MixerCore {
 public:
  explicit MixerCore(std::span<MixerVoice> storage) : voices_(storage) {}

  // Applies one message; what it gives back (a retired clip, the old voice
  // storage after a Grow) is written to `given_back` and the call returns true.
  bool apply(const MixerMessage& message, MixerReturn& given_back);
  // Mixes `frames` stereo frames (interleaved left, right) into `out`,
  // overwriting it, and advances every playing voice by `frames`.
  void mix(float* out, int frames);

  std::span<MixerVoice> voices() { return voices_; }
  std::span<const MixerVoice> voices() const { return voices_; }
  VoiceReport report(uint32_t voice) const;

 private:
  void apply_voice(const MixerMessage& message);
  void apply_now(const MixerMessage& message);
  // A Play of a shared start: held, or the last one, which starts them all.
  void arm(const MixerMessage& message);
  void disarm(uint32_t voice);
  bool take_armed(uint32_t voice);  // false when the voice was not held
  void start_armed_when_complete();
  void mix_voice(MixerVoice& v, float* out, int frames);

  std::span<MixerVoice> voices_;
  uint32_t used_ = 0;                   // voices at and above it were never told anything
  MixerMessage armed_[kMaxTogether]{};  // Plays of the shared start under way
  uint32_t armed_count_ = 0;
  uint32_t armed_expected_ = 0;
  uint32_t armed_id_ = 0;
  float master_ = 1;  // mixed last
  float master_to_ = 1;
};

}  // namespace velora::platform
