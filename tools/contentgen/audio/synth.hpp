// Synth: renders one note of a Timbre into a buffer.
//
// Notes are rendered one at a time into a scratch buffer that the caller then
// mixes, so a voice never needs to know about the rest of the song. A note is
// held for `held` seconds and then released; voice_frames() says how long the
// buffer must be for the release to die away (its last frames taper to 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "timbre.hpp"

namespace contentgen::audio {

size_t voice_frames(const Timbre& timbre, double held);
// Writes the note over `out` (mono, at kSampleRate); `noise_seed` feeds the
// engines that use noise (plucked strings, oscillator start phases).
void render_voice(const Timbre& timbre, double hz, double held, float velocity, uint64_t noise_seed,
                  std::span<float> out);

// sin(2π·phase) from a table; phase in turns, any value.
float sine_turns(double phase);

// The correction that takes the aliasing step out of a naive sawtooth or
// square at phase `t` (in turns) when the phase moves `dt` a sample.
inline float poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

}  // namespace contentgen::audio
