/*
 * Keeps a voice's state and position consistent as commands arrive and time passes.
 * apply_command() makes one change and advance_voice() moves only a playing voice; both finish a
 * voice through end(), so stopping and running out leave the same state.
 */
#include "platform/audio/voice.hpp"

#include <algorithm>
#include <cmath>

namespace velora::platform {
namespace {
void end(Voice& v) {
  v.state = Voice::State::Stopped;
  v.position = 0;
}
}  // namespace

void apply_command(Voice& v, const VoiceCommand& c) {
  using Kind = VoiceCommand::Kind;
  switch (c.kind) {
    case Kind::Reset:
      v = Voice{};
      break;
    case Kind::SetClip:
      v.clip = c.clip;
      v.length = std::max<int64_t>(c.length, 0);
      end(v);
      break;
    case Kind::Play:
      // Position is untouched, so Play after Pause resumes where it was.
      if (v.length > 0) v.state = Voice::State::Playing;
      break;
    case Kind::Pause:
      if (v.state == Voice::State::Playing) v.state = Voice::State::Paused;
      break;
    case Kind::Stop:
      end(v);
      break;
    case Kind::SetPosition:
      if (std::isfinite(c.value)) v.position = std::clamp(c.value, 0.0, static_cast<double>(v.length));
      break;
    case Kind::SetPitch:
      if (std::isfinite(c.value)) v.pitch = static_cast<float>(c.value);
      break;
    case Kind::SetVolume:
      if (std::isfinite(c.value)) v.volume = static_cast<float>(std::clamp(c.value, 0.0, 1.0));
      break;
    case Kind::SetLoop:
      v.loop = c.flag;
      break;
  }
}

void advance_voice(Voice& v, int64_t mixed_frames) {
  if (v.state != Voice::State::Playing || mixed_frames <= 0) return;
  const auto length = static_cast<double>(v.length);
  v.position += static_cast<double>(mixed_frames) * v.pitch;
  if (v.pitch > 0 && v.position >= length) {
    if (v.loop) v.position = std::fmod(v.position, length);
    else end(v);
  } else if (v.pitch < 0 && v.position <= 0) {
    // The remainder is zero or negative: length 100 and position -30 give 70, while exactly 0
    // gives 100, so a backward loop can rest on the length itself.
    if (v.loop) v.position = length + std::fmod(v.position, length);
    else end(v);
  }
}

}  // namespace velora::platform
