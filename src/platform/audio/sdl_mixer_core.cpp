#include "platform/audio/sdl_mixer_core.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velora::platform {
namespace {
constexpr float kSampleScale = 1.f / 32768.f;

float sample_at(const DecodedClip& clip, int64_t frame, int side) {
  if (frame < 0 || frame >= clip.frames) return 0;  // a clip shorter than its voice says
  return static_cast<float>(clip.samples[static_cast<size_t>(frame) * 2 + side]) * kSampleScale;
}

// The clip at position p (0 ≤ p ≤ length), between its two neighbouring frames.
void read_clip(const MixerVoice& v, double p, float x[2]) {
  const int64_t length = v.voice.length;
  const int64_t i = std::min(static_cast<int64_t>(p), length - 1);
  const auto frac = static_cast<float>(p - static_cast<double>(i));
  int64_t next = i + 1;
  // The last frame of a loop blends into frame 0: with length 100, p = 99.25 gives three quarters
  // of frame 99 and one quarter of frame 0. Without a loop it blends with itself, so the end holds
  // its value.
  if (next >= length) next = v.voice.loop ? 0 : i;
  for (int side = 0; side < 2; ++side) {
    const float a = sample_at(*v.clip, i, side);
    const float b = sample_at(*v.clip, next, side);
    x[side] = a + (b - a) * frac;
  }
}

// Where a looping voice is at `raw` frames along its run, by voice.hpp's wrap
// rule. A backward wrap may land on the length itself, which sounds as 0.
double wrap(double raw, double pitch, double length) {
  double p = raw;
  if (pitch > 0 && raw >= length) p = std::fmod(raw, length);
  // fmod keeps the sign of raw, so length 100 and raw -30 give 70. A raw of -100 gives 100, which
  // the last line turns into 0.
  if (pitch < 0 && raw <= 0) p = length + std::fmod(raw, length);
  return p >= length ? p - length : p;
}

// How many frames from frame `k` on (at most up to `frames`) read the clip at
// start + j × pitch strictly inside it, both neighbours of each read at or
// below `readable` and none at or past an end: frames that need no wrap, end
// or bounds check. A frame's worth of margin keeps rounding on the safe side.
int plain_run(double start, double pitch, int k, int frames, double readable) {
  const double first = start + k * pitch;
  if (!(first > 0 || (first == 0 && pitch > 0)) || first >= readable) return 0;
  double last = frames - 1;  // the last frame j that may join the run
  if (pitch > 0) last = std::min(last, std::floor((readable - start) / pitch) - 1);
  if (pitch < 0) last = std::min(last, std::floor(start / -pitch) - 1);
  return last >= k ? static_cast<int>(last) - k + 1 : 0;
}

// Mixes frames k … k + n − 1 of a plain run (see plain_run) into `out`, the
// gain ramping by `step` a frame, and leaves the last frame in `last`.
void mix_plain(const DecodedClip& clip, double start, double pitch, int k, int n, float& gain, float step, float* out,
               float last[2]) {
  const int16_t* samples = clip.samples.data();
  float l = 0, r = 0;
  for (int j = k; j < k + n; ++j) {
    const double p = start + j * pitch;
    const auto i = static_cast<int64_t>(p);
    const auto frac = static_cast<float>(p - static_cast<double>(i));
    const int16_t* at = samples + 2 * i;
    gain += step;
    const float scale = gain * kSampleScale;
    l = (static_cast<float>(at[0]) + static_cast<float>(at[2] - at[0]) * frac) * scale;
    r = (static_cast<float>(at[1]) + static_cast<float>(at[3] - at[1]) * frac) * scale;
    out[2 * j] += l;
    out[2 * j + 1] += r;
  }
  last[0] = l;
  last[1] = r;
}

// Saturates smoothly above the knee instead of clipping hard; never reaches ±1.
float clip_guard(float s) {
  const float a = std::fabs(s);
  if (a <= kClipKnee) return s;
  constexpr float room = 1 - kClipKnee;
  // The curve leaves the knee with slope 1, so there is no corner in the sound. An input of 1.0
  // becomes 0.8 + 0.2 × tanh(1), about 0.95.
  const float shaped = kClipKnee + room * std::tanh((a - kClipKnee) / room);
  return s < 0 ? -shaped : shaped;
}
}  // namespace

bool MixerCore::apply(const MixerMessage& m, MixerReturn& given_back) {
  switch (m.kind) {
    case MixerMessage::Kind::Voice:
      apply_voice(m);
      return false;
    case MixerMessage::Kind::Grow:
      if (!m.storage || m.capacity < voices_.size()) return false;
      std::copy(voices_.begin(), voices_.begin() + used_, m.storage);
      // The old pointer must be taken before voices_ is reassigned, or the owner would get its new
      // storage back to free.
      given_back = {.storage = voices_.data()};
      voices_ = std::span<MixerVoice>(m.storage, m.capacity);
      return true;
    case MixerMessage::Kind::Master:
      if (std::isfinite(m.volume)) master_to_ = std::clamp(m.volume, 0.f, 1.f);
      return false;
    case MixerMessage::Kind::Retire:
      // The owner retires only clips no voice holds; should one still, it goes silent
      // rather than read freed samples.
      for (uint32_t i = 0; i < used_; ++i) {
        if (voices_[i].clip == m.clip) voices_[i].clip = nullptr;
      }
      given_back = {.clip = m.clip};
      return true;
  }
  return false;
}

void MixerCore::apply_voice(const MixerMessage& m) {
  const VoiceCommand& c = m.command;
  // A command for a slot beyond the storage is dropped, so the Grow that makes room has to come
  // first.
  if (c.voice >= voices_.size()) return;
  using Kind = VoiceCommand::Kind;
  if (c.kind == Kind::Play && c.together != 0 && c.together_count > 1) {
    arm(m);
    return;
  }
  // The held Play goes before the command is applied; left in the list, it would start the voice
  // again later. Volume, pitch, loop and position changes leave it held and take effect at once.
  if (c.kind == Kind::Stop || c.kind == Kind::Pause || c.kind == Kind::Reset || c.kind == Kind::SetClip)
    disarm(c.voice);
  apply_now(m);
}

void MixerCore::arm(const MixerMessage& m) {
  const VoiceCommand& c = m.command;
  if (c.together != armed_id_) {  // a new start: one left incomplete will not come
    armed_id_ = c.together;
    armed_count_ = 0;
    armed_expected_ = std::min(c.together_count, kMaxTogether);
  }
  take_armed(c.voice);  // the same voice twice counts once
  if (armed_count_ < kMaxTogether) armed_[armed_count_++] = m;
  start_armed_when_complete();
}

void MixerCore::disarm(uint32_t voice) {
  if (!take_armed(voice)) return;
  // Held and expected drop together: with 2 held of 3, a Stop on one leaves 1 of 2, and the start
  // still waits for the third voice.
  if (armed_expected_ > 0) --armed_expected_;
  start_armed_when_complete();
}

bool MixerCore::take_armed(uint32_t voice) {
  for (uint32_t i = 0; i < armed_count_; ++i) {
    if (armed_[i].command.voice != voice) continue;
    armed_[i] = armed_[--armed_count_];
    return true;
  }
  return false;
}

void MixerCore::start_armed_when_complete() {
  if (armed_count_ == 0 || armed_count_ < armed_expected_) return;
  for (uint32_t i = 0; i < armed_count_; ++i) apply_now(armed_[i]);
  armed_count_ = 0;
  // armed_id_ stays, so a further Play with the same id finds 0 expected and starts at once.
  armed_expected_ = 0;
}

void MixerCore::apply_now(const MixerMessage& m) {
  const VoiceCommand& c = m.command;
  // The slot was checked in apply_voice(). It still holds for a Play held since then, because Grow
  // never shrinks the storage.
  MixerVoice& v = voices_[c.voice];
  const bool was_playing = v.voice.state == Voice::State::Playing;
  apply_command(v.voice, c);
  const bool playing = v.voice.state == Voice::State::Playing;
  using Kind = VoiceCommand::Kind;
  switch (c.kind) {
    case Kind::Reset:
      v.clip = nullptr;
      break;
    case Kind::SetClip:
      v.clip = m.clip;
      break;
    default:
      break;
  }
  if (playing && !was_playing) v.gain = v.voice.volume;  // a start is declicked, not ramped
  const bool moved = c.kind == Kind::SetPosition || c.kind == Kind::SetClip || c.kind == Kind::Reset;
  // Moving a voice that is not playing changes nothing audible, so only a change of playing state
  // or a move during play needs a declick.
  if (playing != was_playing || (moved && was_playing)) v.jump = true;
  v.applied_sequence = c.sequence;
  v.unreported = true;
  used_ = std::max(used_, c.voice + 1);
}

void MixerCore::mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(std::max(frames, 0)));
  if (frames <= 0) return;
  for (uint32_t i = 0; i < used_; ++i) mix_voice(voices_[i], out, frames);
  const float master_step = (master_to_ - master_) / static_cast<float>(frames);
  for (int k = 0; k < frames; ++k) {
    // Using k + 1 puts the last frame exactly on the target: over 4 frames, 0 to 1 goes 0.25, 0.5,
    // 0.75, 1.
    const float master = master_ + master_step * static_cast<float>(k + 1);
    out[2 * k] = clip_guard(out[2 * k] * master);
    out[2 * k + 1] = clip_guard(out[2 * k + 1] * master);
  }
  master_ = master_to_;
}

void MixerCore::mix_voice(MixerVoice& v, float* out, int frames) {
  const bool playing = v.voice.state == Voice::State::Playing;
  v.buffer_start = v.voice.position;
  v.played_buffer = playing;
  if (!playing && !v.jump && v.offset_left == 0) return;

  const double start = v.voice.position;
  const double pitch = v.voice.pitch;
  const auto length = static_cast<double>(v.voice.length);
  const float gain_to = v.voice.volume;
  const float gain_step = (gain_to - v.gain) / static_cast<float>(frames);
  float gain = v.gain;
  bool sounding = playing;
  double previous = start;
  // Reads of the clip with both neighbours inside it and inside the voice.
  const double readable = v.clip ? std::min(length, static_cast<double>(v.clip->frames)) - 1 : -1;
  for (int k = 0; k < frames; ++k) {
    // Most of a buffer is a plain run: mixed without a test per frame.
    if (sounding && v.clip && !v.jump && v.offset_left == 0) {
      if (const int run = plain_run(start, pitch, k, frames, readable); run > 0) {
        mix_plain(*v.clip, start, pitch, k, run, gain, gain_step, out, v.last_out);
        k += run - 1;
        previous = start + k * pitch;
        continue;
      }
    }
    float x[2] = {0, 0};
    if (sounding) {
      const double raw = start + k * pitch;
      const bool past_end = (pitch > 0 && raw >= length) || (pitch < 0 && raw <= 0);
      if (past_end && !v.voice.loop) {
        sounding = false;
        v.jump = true;
      } else {
        const double p = wrap(raw, pitch, length);
        if (std::fabs(p - previous) > std::fabs(pitch) + 1e-6) v.jump = true;  // a loop point
        previous = p;
        gain += gain_step;
        if (v.clip) {
          read_clip(v, p, x);
          x[0] *= gain;
          x[1] *= gain;
        }
      }
    }
    if (v.jump) {
      v.offset[0] = v.last_out[0] - x[0];
      v.offset[1] = v.last_out[1] - x[1];
      v.offset_left = kDeclickFrames;
      v.jump = false;
    }
    if (v.offset_left > 0) {
      const float w = static_cast<float>(v.offset_left) / kDeclickFrames;
      x[0] += v.offset[0] * w;
      x[1] += v.offset[1] * w;
      --v.offset_left;
    }
    out[2 * k] += x[0];
    out[2 * k + 1] += x[1];
    v.last_out[0] = x[0];
    v.last_out[1] = x[1];
    if (!sounding && v.offset_left == 0) {
      v.last_out[0] = v.last_out[1] = 0;
      break;
    }
  }
  v.gain = gain_to;
  if (!playing) return;
  advance_voice(v.voice, frames);
  if (v.voice.state != Voice::State::Playing) {
    if (sounding) v.jump = true;  // it ended right at the buffer's edge
  } else if (std::fabs(wrap(v.voice.position, pitch, length) - previous) > std::fabs(pitch) + 1e-6) {
    v.jump = true;  // the loop point falls between this buffer and the next
  }
  v.unreported = true;
}

VoiceReport MixerCore::report(uint32_t voice) const {
  if (voice >= voices_.size()) return {};
  const MixerVoice& v = voices_[voice];
  return {v.voice.position, v.voice.state, v.applied_sequence};
}

}  // namespace velora::platform
