// Voice: a sung line by formant synthesis.
//
// A glottal source (a band-limited sawtooth, softened to the −12 dB/octave
// slope of a voice, with breath noise) runs through four resonators at the
// formants of the vowel being sung. Each note is a syllable ("la", "na",
// "oh", "yeah", "ooh", "da"): its consonant is placed just before the note,
// as singers do, so the vowel lands on the beat. Pitch glides into a note
// that follows closely (portamento) and vibrato grows on held notes.
//
// A Singer is one voice: where it sings (the line is moved by octaves to sit
// around its centre), how its formants are scaled (a smaller vocal tract
// sings brighter), how breathy, how bright and how it shakes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace contentgen::audio {

struct Singer {
  std::string_view name;
  int centre_pitch;     // MIDI pitch the line is centred on
  float formant_scale;  // 1 = an adult male tract
  float breath;         // share of noise in the source
  float brightness;     // 0 dark … 1 bright
  float vibrato_cents;  // depth on a held note, either way
  float vibrato_hz;
};

std::span<const Singer> singers();

struct SungNote {
  double start, length;  // seconds
  int pitch;             // MIDI, as sung
  float velocity;
};

// The octave shift, in semitones, that moves a line of these pitches to sit
// around the singer's centre.
int singer_shift(const Singer& singer, std::vector<int> pitches);

// Sings `notes` (ascending starts, at the pitches sung: singer_shift moves a
// line there) into `out` (mono, added), picking the syllables from `seed`.
void sing(const Singer& singer, std::span<const SungNote> notes, uint64_t seed, std::span<float> out);

}  // namespace contentgen::audio
