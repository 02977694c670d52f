// Effects and mastering: the room, the echo and the final level of a song.
#pragma once

#include <span>
#include <vector>

#include "audio_buffer.hpp"

namespace contentgen::audio {

// A Schroeder-Moorer reverb (eight damped combs and four all-passes per
// side, the sides tuned apart for width): mono in, stereo wet out, added.
void add_reverb(std::span<const float> send, float room, float damping, std::span<float> left,
                std::span<float> right);

// A ping-pong echo with a darkening feedback loop: mono in, stereo out, added.
void add_echo(std::span<const float> send, size_t delay_frames, float feedback, std::span<float> left,
              std::span<float> right);

struct Mastering {
  float rms_db = -16.0f;     // loudness the mix is brought to
  float ceiling_db = -2.5f;  // no sample above this; leaves room for codec overshoot
  double fade_in = 0.03;     // seconds
  double fade_out = 1.2;
};

// Removes rumble, sets the loudness, limits peaks to the ceiling without
// clipping (a look-ahead gain that never lets a sample through above it)
// and fades the ends. Returns interleaved stereo.
Audio master(std::vector<float> left, std::vector<float> right, const Mastering& settings);

float peak_db(const Audio& audio);
float rms_db(const Audio& audio);

}  // namespace contentgen::audio
