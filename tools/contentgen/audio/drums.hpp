// Drums: synthesised percussion, one hit at a time.
//
// Kick: a sine whose pitch falls fast, with a click. Snare: two tones and a
// burst of high noise. Clap: three quick noise bursts and a tail. Hats,
// shaker and crash: high-passed noise of different lengths. Rim: a short
// knock. Every hit starts at full level on its first frame, so its onset is
// sharp enough to tap to. The kit's style changes them: a chip kit uses
// coarse 8-bit style noise; an 808 ("Boom") has a long sub kick that falls
// slowly in pitch and short crisp hats; brushes swish on the snare and ride
// a cymbal instead of the hats; a cajon ("Hand") thumps and slaps. A riser
// is noise that swells into the next section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "score.hpp"
#include "style.hpp"

namespace contentgen::audio {

// A riser lasts this long and ends where the next section starts.
inline constexpr double kRiserSeconds = 1.6;

size_t drum_frames(Part part, const DrumKit& kit);
// Writes the hit over `out`, which is drum_frames() long.
void render_drum(Part part, const DrumKit& kit, float velocity, uint64_t noise_seed, std::span<float> out);

}  // namespace contentgen::audio
