// Compose: turns a SongStyle into a Score.
//
// A clip is the song's chorus from its first bar: 13 to 19 s with every part
// playing throughout, so it can be recognised from any moment and played
// backwards from any point. A full song (60 to 115 s with its ring-out) has
// an intro, verses, choruses, a bridge and an outro, and marks the hits a
// rhythm-game player taps, at least 0.25 s apart: drum and chord hits on the
// beat in intros, verses and the outro (on the eighths when the beat is
// slow), the tune's notes and the half-bar kicks in choruses, the chord
// changes in the bridge.
#pragma once

#include "melody.hpp"
#include "score.hpp"
#include "style.hpp"

namespace contentgen::audio {

// The tunes of a song: the chorus hook, the verse and the bridge.
struct SongPhrases {
  Phrase hook, verse, bridge;
};
SongPhrases song_phrases(const SongStyle& style);

Score compose_clip(const SongStyle& style);
Score compose_full_song(const SongStyle& style);

}  // namespace contentgen::audio
