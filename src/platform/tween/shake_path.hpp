// The path of a shake: a deterministic wobble that starts and ends at rest.
//
// Over its progress 0…1 the shake visits `vibrato` points; point k sits at a
// pseudo-random offset in -1…1 on each lane, scaled down linearly so the
// shake dies out (point 0 and the last point are at rest), and the path runs
// straight between successive points. The same seed gives the same path,
// so a run stays reproducible and the game's random sequence is untouched.
#pragma once

#include <cstdint>

namespace velora::platform {

// Offset on `lane` (0 = x, 1 = y, 2 = z) in -1…1, to be multiplied by the
// shake's strength. `vibrato` below 1 counts as 1 (a shake that stays still).
float shake_offset(uint32_t seed, float progress, int vibrato, int lane);

}  // namespace velora::platform
