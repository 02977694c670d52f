// Timbre: the recipe of one synthesised instrument.
//
// Six small engines cover the sounds of the songs: a soft sine with a little
// harmonic colour (flutes, whistles, sub basses), two-operator FM (bells,
// electric pianos, marimbas, FM basses), an "analog" engine of detuned
// band-limited saw/square oscillators through a resonant low-pass (leads,
// pads, brass, clavs; with five or more voices, a supersaw), Karplus-Strong plucked
// strings (guitars, harps), an additive organ and a modal piano (the decaying
// partials of a stiff string struck by a hammer). Any of them can be driven
// into an amp's distortion. Fields an engine does not use are ignored.
#pragma once

#include <array>

namespace contentgen::audio {

enum class Engine { Soft, Fm, Analog, Pluck, Organ, Piano };

struct Timbre {
  Engine engine = Engine::Soft;
  // Amplitude envelope: seconds, except sustain (a level 0 … 1).
  float attack = 0.005f;
  float decay = 0.3f;
  float sustain = 0.7f;
  float release = 0.15f;
  // Soft: amount of 2nd and 3rd harmonic. Pluck: brightness of the string.
  // Piano: hardness of the hammer (and `decay`: how long the lowest partial rings).
  float colour = 0.2f;
  // Fm: modulator/carrier frequency ratio, index at the attack, the share of
  // that index that stays, and how fast the rest decays (seconds).
  float fm_ratio = 1.0f;
  float fm_index = 0.0f;
  float fm_index_floor = 0.2f;
  float fm_index_decay = 0.3f;
  // Analog: 0 = saw … 1 = square, voices spread over detune_cents, low-pass
  // cutoff with an envelope that opens it by cutoff_env times and resonance
  // 0 … 1.
  float square_mix = 0.0f;
  int voices = 1;
  float detune_cents = 0.0f;
  float cutoff_hz = 4000.0f;
  float cutoff_env = 0.0f;
  float resonance = 0.2f;
  // Organ: weights of the harmonics 1, 2, 3 and 4.
  std::array<float, 4> drawbars{1.0f, 0.0f, 0.0f, 0.0f};
  // Pitch vibrato that fades in over the first half second.
  float vibrato_cents = 0.0f;
  float vibrato_hz = 5.0f;
  // Amp distortion after the engine: 0 clean … 1 crunchy, through a
  // speaker cabinet's low-pass.
  float drive = 0.0f;
  float gain = 1.0f;
};

}  // namespace contentgen::audio
