// Compose: turns a SongStyle into a Score.
//
// A clip is the song's chorus from its first bar: 13 to 19 s with every part
// playing throughout, so it can be recognised from any moment and played
// backwards from any point. A full song (60 to 115 s with its ring-out) has
// an intro, a verse, a build (a fill and a riser into the chorus), a
// chorus, a bridge, a last chorus and an outro whose last chord rings out;
// longer ones a second verse and build. Verses and the bridge are thinner
// than the choruses (no pads, no doubled tune, the band played softer). It
// marks the hits a rhythm-game player taps, at least 0.25 s apart and none
// in the first two seconds: drum and chord hits on the beat in intros,
// verses, builds and the outro (on the eighths when the beat is slow), the
// tune's notes and the half-bar kicks in choruses, the chord changes in the
// bridge; the other drum hits on the beat are kept as spares.
#pragma once

#include "melody.hpp"
#include "score.hpp"
#include "style.hpp"

namespace contentgen::audio {

// The last chord of a full song is held this long past the song's end, for
// the render to let it die away; no tap comes before kFirstTap seconds.
inline constexpr double kRingOutSeconds = 2.5;
inline constexpr double kFirstTap = 2.0;

// The tunes of a song: the chorus hook, the verse and the bridge.
struct SongPhrases {
  Phrase hook, verse, bridge;
};
SongPhrases song_phrases(const SongStyle& style);

Score compose_clip(const SongStyle& style);
Score compose_full_song(const SongStyle& style);

}  // namespace contentgen::audio
