// Tonal balance: the long-term spectrum of a mix, brought to its genre's
// shape the way a mastering engineer matches a reference.
//
// The mix's mean log-mel spectrum (similarity.hpp) is read in eight regions
// of five mel bands, and an eight-band equaliser (effects.hpp's shape_tone)
// moves each region's level, relative to the others, to the target: a
// typical pop balance plus the song's own shape (style.hpp), in dB. It is
// measured once; four rounds of correcting work on the equaliser's own
// response (neighbouring bands overlap), at most 12 dB a band, and the mix
// is filtered once.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "effects.hpp"

namespace contentgen::audio {

// Offsets in dB from the usual pop balance, one per region.
using ToneShape = std::array<float, kToneBands>;

// Six shapes of the eight regions (smooth waves across the spectrum), at
// right angles to each other and to the pop balance itself, so a move along
// one is not a mere tilt of the balance that the spectral-shape measure
// would not see. `axis` 0 … 5; `amount` is the shape's length, in dB.
inline constexpr size_t kToneAxes = 6;
ToneShape tone_shape(size_t axis, float amount);

void match_tonal_balance(std::vector<float>& left, std::vector<float>& right, const ToneShape& target);

}  // namespace contentgen::audio
