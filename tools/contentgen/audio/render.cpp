#include "render.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drums.hpp"
#include "rng.hpp"
#include "synth.hpp"
#include "theory.hpp"

namespace contentgen::audio {
namespace {

// Where a part sits in the mix.
struct Channel {
  float gain;
  float pan;  // -1 left … 1 right
  float reverb, echo;
};

Channel channel_for(Part part, const SongStyle& style) {
  switch (part) {
    case Part::Lead:
      return {0.55f, 0.0f, style.reverb, style.echo};
    case Part::Harmony:
      return {0.25f, 0.3f, style.reverb, style.echo};
    case Part::Keys:
      return {0.34f, -0.25f, 0.15f, 0.0f};
    case Part::Pad:
      return {0.3f, 0.15f, 0.3f, 0.0f};
    case Part::Bass:
      return {0.55f, 0.0f, 0.0f, 0.0f};
    case Part::Kick:
      return {0.85f, 0.0f, 0.02f, 0.0f};
    case Part::Snare:
      return {0.5f, 0.05f, 0.15f, 0.0f};
    case Part::Clap:
      return {0.5f, -0.05f, 0.18f, 0.0f};
    case Part::Hat:
      return {0.16f, 0.25f, 0.03f, 0.0f};
    case Part::OpenHat:
      return {0.12f, 0.25f, 0.05f, 0.0f};
    case Part::Rim:
      return {0.3f, -0.3f, 0.1f, 0.0f};
    case Part::Shaker:
      return {0.1f, 0.4f, 0.05f, 0.0f};
    case Part::Crash:
      return {0.14f, -0.2f, 0.1f, 0.0f};
  }
  return {0.0f, 0.0f, 0.0f, 0.0f};
}

const Timbre& timbre_for(Part part, const SongStyle& style) {
  switch (part) {
    case Part::Keys:
      return style.keys;
    case Part::Pad:
      return style.pad;
    case Part::Bass:
      return style.bass;
    default:
      return style.lead;
  }
}

}  // namespace

Audio render(const SongStyle& style, const Score& score, double ring_out, const Mastering& mastering) {
  const size_t frames = to_frames(score.length + ring_out);
  std::vector<float> left(frames, 0.0f), right(frames, 0.0f), reverb(frames, 0.0f), echo(frames, 0.0f);
  std::vector<float> scratch;
  Rng seeds = Rng::for_item(style.seed, "note noise", 0);
  for (const Note& note : score.notes) {
    const size_t start = to_frames(note.start);
    if (start >= frames) continue;
    const uint64_t noise_seed = seeds.next();
    if (is_drum(note.part)) {
      scratch.assign(drum_frames(note.part, style.kit), 0.0f);
      render_drum(note.part, style.kit, note.velocity, noise_seed, scratch);
    } else {
      const Timbre& timbre = timbre_for(note.part, style);
      scratch.assign(voice_frames(timbre, note.length), 0.0f);
      render_voice(timbre, midi_to_hz(note.pitch), note.length, note.velocity, noise_seed, scratch);
    }
    const Channel channel = channel_for(note.part, style);
    const float angle = (channel.pan + 1.0f) * 0.785398f;  // constant-power pan
    const float to_left = channel.gain * std::cos(angle) * 1.4142f;
    const float to_right = channel.gain * std::sin(angle) * 1.4142f;
    const float to_reverb = channel.gain * channel.reverb, to_echo = channel.gain * channel.echo;
    const size_t count = std::min(scratch.size(), frames - start);
    for (size_t i = 0; i < count; ++i) {
      float s = scratch[i];
      left[start + i] += s * to_left;
      right[start + i] += s * to_right;
      reverb[start + i] += s * to_reverb;
      echo[start + i] += s * to_echo;
    }
  }
  // A dotted eighth: the echo falls between the beats.
  const size_t echo_delay = to_frames(0.75 * 60.0 / style.bpm);
  std::vector<float> echo_left(frames, 0.0f), echo_right(frames, 0.0f);
  add_echo(echo, echo_delay, 0.38f, echo_left, echo_right);
  for (size_t n = 0; n < frames; ++n) {
    left[n] += echo_left[n];
    right[n] += echo_right[n];
    reverb[n] += 0.3f * (echo_left[n] + echo_right[n]);
  }
  add_reverb(reverb, std::min(0.85f, 0.3f + style.reverb), 0.5f, left, right);
  return master(std::move(left), std::move(right), mastering);
}

}  // namespace contentgen::audio
