// Effects and mastering: the room, the echo and the final level of a song.
#pragma once

#include <span>
#include <vector>

#include "audio_buffer.hpp"

namespace contentgen::audio {

// A Freeverb-style reverb (eight damped combs and four all-passes per
// side, the sides tuned apart for width): mono in, stereo wet out, added.
void add_reverb(std::span<const float> send, float room, float damping, std::span<float> left, std::span<float> right);

// A ping-pong echo with a darkening feedback loop: mono in, stereo out, added.
void add_echo(std::span<const float> send, size_t delay_frames, float feedback, std::span<float> left,
              std::span<float> right);

// Shelves and a bell on the whole mix (audio-cookbook biquads): `low_db`
// below 150 Hz, `mid_db` around `mid_hz`, `high_db` above 5 kHz.
void equalise(std::vector<float>& samples, float low_db, float mid_db, float mid_hz, float high_db);

struct Mastering {
  // No true peak above this before encoding; the room up to the decoded
  // ceiling (loudness.hpp) is for the codec's overshoot (songs.cpp sets it
  // per format).
  float ceiling_dbtp = -2.4f;
  double fade_in = 0.03;  // seconds
  double fade_out = 1.2;
};

// Removes rumble, fades the ends, brings the loudness to the target
// (loudness.hpp) and limits the true peaks to the ceiling without clipping.
// Returns interleaved stereo.
Audio master(std::vector<float> left, std::vector<float> right, const Mastering& settings);

// The highest sample, in dBFS.
float peak_db(const Audio& audio);

}  // namespace contentgen::audio
