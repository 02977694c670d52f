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
// Eight bands, each about the width of five of the 40 mel bands of the
// similarity measures: a low shelf at 300 Hz, bells from 640 Hz to 7.5 kHz
// and a high shelf at 10 kHz, by these gains in dB.
inline constexpr size_t kToneBands = 8;
void shape_tone(std::vector<float>& samples, std::span<const float, kToneBands> gains_db);
// What shape_tone does at `hz`, dB.
double shape_tone_response_db(std::span<const float, kToneBands> gains_db, double hz);

struct Mastering {
  // No true peak above this before encoding; the room up to the decoded
  // ceiling (loudness.hpp) is for the codec's overshoot (songs.cpp sets it
  // per format).
  float ceiling_dbtp = -2.4f;
  double fade_in = 0.03;  // seconds
  double fade_out = 1.2;
  // A fade that falls at an even rate in dB (60 dB over `fade_out`, then a
  // last 20 ms to silence), the way a room dies away, rather than the usual
  // smooth one.
  bool dying_fade = false;
};

// Removes rumble, fades the ends, brings the loudness to the target
// (loudness.hpp) and limits the true peaks to the ceiling without clipping.
// Returns interleaved stereo.
Audio master(std::vector<float> left, std::vector<float> right, const Mastering& settings);

// The highest sample, in dBFS.
float peak_db(const Audio& audio);

}  // namespace contentgen::audio
