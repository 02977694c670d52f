// Render: plays a Score through the song's instruments, room and echo, and
// masters the result.
#pragma once

#include "audio_buffer.hpp"
#include "effects.hpp"
#include "score.hpp"
#include "style.hpp"

namespace contentgen::audio {

struct Rendered {
  Audio audio;
  // Loudness of the sung line (dry, as mixed) minus that of everything else,
  // in LU, before mastering: how far the voice stands out of the band.
  double voice_to_band_lu = 0.0;
};

// `ring_out` seconds are added after the score's length for the last notes
// and the room to die away.
Rendered render(const SongStyle& style, const Score& score, double ring_out, const Mastering& mastering);

}  // namespace contentgen::audio
