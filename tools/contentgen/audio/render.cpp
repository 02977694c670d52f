#include "render.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drums.hpp"
#include "loudness.hpp"
#include "rng.hpp"
#include "synth.hpp"
#include "theory.hpp"
#include "voice.hpp"

namespace contentgen::audio {
namespace {

// Where a part sits in the mix.
struct Channel {
  float gain;
  float pan;  // -1 left … 1 right
  float reverb, echo;
};

Channel base_channel(Part part, const SongStyle& style) {
  switch (part) {
    case Part::Lead:
      return {0.4f, 0.2f, style.reverb, style.echo};
    case Part::Voice:
      return {0.85f, 0.0f, style.reverb + 0.08f, style.echo};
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

// The default mix, with the genre's own levels.
Channel channel_for(Part part, const SongStyle& style) {
  Channel channel = base_channel(part, style);
  const Production& p = style.genre->production;
  switch (part) {
    case Part::Voice:
      channel.gain *= p.voice;
      break;
    case Part::Lead:
    case Part::Harmony:
      channel.gain *= p.lead;
      break;
    case Part::Keys:
      channel.gain *= p.keys;
      break;
    case Part::Pad:
      channel.gain *= p.pad;
      break;
    case Part::Bass:
      channel.gain *= p.bass;
      break;
    case Part::Hat:
    case Part::OpenHat:
    case Part::Shaker:
      channel.gain *= p.drums * p.hats;
      break;
    default:
      channel.gain *= p.drums;
      break;
  }
  return channel;
}

// Pads and chords that duck under each kick and swell back within a beat:
// the pumping of dance music. Returns the gain at each frame.
std::vector<float> side_chain(const SongStyle& style, const Score& score, size_t frames) {
  std::vector<float> gain(frames, 1.0f);
  const float depth = style.genre->production.sidechain;
  if (depth <= 0.0f) return gain;
  const size_t recovery = to_frames(0.5 * 60.0 / style.bpm);
  for (const Note& note : score.notes) {
    if (note.part != Part::Kick) continue;
    const size_t start = to_frames(note.start);
    for (size_t i = 0; i < recovery && start + i < frames; ++i) {
      const float x = static_cast<float>(i) / static_cast<float>(recovery);
      gain[start + i] = std::min(gain[start + i], 1.0f - depth * (1.0f - x) * (1.0f - x));
    }
  }
  return gain;
}

bool ducks(Part part) { return part == Part::Pad || part == Part::Keys; }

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

Rendered render(const SongStyle& style, const Score& score, double ring_out, const Mastering& mastering) {
  const size_t frames = to_frames(score.length + ring_out);
  std::vector<float> left(frames, 0.0f), right(frames, 0.0f), reverb(frames, 0.0f), echo(frames, 0.0f);
  // The parts the kick ducks go through a stereo bus of their own first.
  const bool pumping = style.genre->production.sidechain > 0.0f;
  std::vector<float> ducked_left(pumping ? frames : 0, 0.0f), ducked_right(pumping ? frames : 0, 0.0f);
  std::vector<float> scratch;
  std::vector<SungNote> sung;
  Rng seeds = Rng::for_item(style.seed, "note noise", 0);
  auto mix = [&](Part part, std::span<const float> sound, size_t start) {
    const Channel channel = channel_for(part, style);
    const float angle = (channel.pan + 1.0f) * 0.785398f;  // constant-power pan
    const float to_left = channel.gain * std::cos(angle) * 1.4142f;
    const float to_right = channel.gain * std::sin(angle) * 1.4142f;
    const float to_reverb = channel.gain * channel.reverb, to_echo = channel.gain * channel.echo;
    const bool duck = pumping && ducks(part);
    float* out_left = duck ? ducked_left.data() : left.data();
    float* out_right = duck ? ducked_right.data() : right.data();
    const size_t count = std::min(sound.size(), frames - start);
    for (size_t i = 0; i < count; ++i) {
      float s = sound[i];
      out_left[start + i] += s * to_left;
      out_right[start + i] += s * to_right;
      reverb[start + i] += s * to_reverb;
      echo[start + i] += s * to_echo;
    }
  };
  for (const Note& note : score.notes) {
    const size_t start = to_frames(note.start);
    if (start >= frames) continue;
    const uint64_t noise_seed = seeds.next();
    if (note.part == Part::Voice) {
      sung.push_back({note.start, note.length, note.pitch, note.velocity});
      continue;
    }
    if (is_drum(note.part)) {
      scratch.assign(drum_frames(note.part, style.kit), 0.0f);
      render_drum(note.part, style.kit, note.velocity, noise_seed, scratch);
    } else {
      const Timbre& timbre = timbre_for(note.part, style);
      scratch.assign(voice_frames(timbre, note.length), 0.0f);
      render_voice(timbre, midi_to_hz(note.pitch), note.length, note.velocity, noise_seed, scratch);
    }
    mix(note.part, scratch, start);
  }
  // The sung line, kept as mixed (it sits in the middle) to be measured
  // against the band.
  std::vector<float> voice;
  if (!sung.empty()) {
    voice.assign(frames, 0.0f);
    sing(*style.singer, sung, style.seed, voice);
    mix(Part::Voice, voice, 0);
    const float gain = channel_for(Part::Voice, style).gain;
    for (float& s : voice) s *= gain;
  }
  if (pumping) {
    const std::vector<float> gain = side_chain(style, score, frames);
    for (size_t n = 0; n < frames; ++n) {
      left[n] += ducked_left[n] * gain[n];
      right[n] += ducked_right[n] * gain[n];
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
  const Production& production = style.genre->production;
  const float room = std::clamp(production.room + (style.reverb - style.genre->reverb), 0.0f, 0.9f);
  add_reverb(reverb, room, production.damping, left, right);
  for (std::vector<float>* side : {&left, &right, &voice})
    equalise(*side, production.low_db, production.mid_db, production.mid_hz, production.high_db);
  Rendered out;
  out.voice_to_band_lu = voice.empty()
                             ? -70.0
                             : integrated_loudness(voice, voice, {}) - integrated_loudness(left, right, voice);
  voice = {};
  out.audio = master(std::move(left), std::move(right), mastering);
  return out;
}

}  // namespace contentgen::audio
