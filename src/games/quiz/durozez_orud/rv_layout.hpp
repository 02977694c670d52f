// The screen of Durozez Orud: its layout, wired to RVControl and RVSongLib.
//
// From back to front: the backdrop and title strip, the play area (round
// banner, playback icons, the four option cards, the chosen box with its
// Next button, the pause button), the pre-game card, the pause screen and
// the results panel.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_durozez_orud(platform::Engine& engine);

}  // namespace velora
