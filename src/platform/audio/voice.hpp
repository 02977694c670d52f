// A voice: one source's sound as an audio device plays it, and the rules of
// its playback clock, shared by every device (the null device and the mixer)
// and by the main thread's mirror of each source, so all three agree.
//
// Positions are frames at the device rate (clips play at that rate), as a
// double because pitch moves them by fractions. The rules:
// - play() plays from the current position; a clip of length 0 never plays.
// - Pitch scales the speed; a negative pitch plays backwards.
// - Forwards, reaching the length ends the voice; backwards, reaching 0 ends
//   it. An ended voice is stopped with its position back at 0. With loop on,
//   the position wraps instead, in either direction.
// - stop() also rewinds to 0; pause() keeps the position; a new clip starts
//   stopped at 0.
#pragma once

#include <cstdint>

#include "platform/resources/resources.hpp"

namespace velora::platform {

struct Voice {
  enum class State : uint8_t { Stopped, Playing, Paused };
  AudioClip clip{};
  int64_t length = 0;  // frames at the device rate; 0: nothing to play
  double position = 0;
  float pitch = 1;
  float volume = 1;  // 0…1
  bool loop = false;
  State state = State::Stopped;
};

inline constexpr uint32_t kMaxTogether = 8;  // voices in one shared start

// One change to one voice, from the main thread to a device. Plain data, so
// a mixer can carry it through a lock-free queue.
struct VoiceCommand {
  enum class Kind : uint8_t { Reset, SetClip, Play, Pause, Stop, SetPosition, SetPitch, SetVolume, SetLoop };
  Kind kind = Kind::Reset;
  uint32_t voice = 0;     // the voice's slot
  uint32_t sequence = 0;  // counts up per slot; a device reports the last it applied
  AudioClip clip{};       // SetClip
  int64_t length = 0;     // SetClip: the clip's length in device frames
  double value = 0;       // SetPosition (frames), SetPitch, SetVolume
  bool flag = false;      // SetLoop
  // Play: a start shared by `together_count` voices (0: this voice alone).
  // A device starts them all on one sample, once the last of them can play.
  uint32_t together = 0;
  uint32_t together_count = 0;
};

// What a device last mixed for one voice.
struct VoiceReport {
  double position = 0;
  Voice::State state = Voice::State::Stopped;
  uint32_t applied_sequence = 0;
};

// Reset gives a fresh voice. Non-finite positions, pitches and volumes are
// ignored; positions are clamped to 0…length, volumes to 0…1.
void apply_command(Voice& voice, const VoiceCommand& command);

// Moves a playing voice's clock on by `mixed_frames` device frames at its
// pitch, with the end, loop and reverse rules above. A mixer calls it once
// per buffer it mixes, the null device once per frame.
void advance_voice(Voice& voice, int64_t mixed_frames);

}  // namespace velora::platform
