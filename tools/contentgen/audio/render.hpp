// Render: plays a Score through the song's instruments, room and echo, and
// masters the result.
#pragma once

#include "audio_buffer.hpp"
#include "effects.hpp"
#include "score.hpp"
#include "style.hpp"

namespace contentgen::audio {

// `ring_out` seconds are added after the score's length for the last notes
// and the room to die away.
Audio render(const SongStyle& style, const Score& score, double ring_out, const Mastering& mastering);

}  // namespace contentgen::audio
