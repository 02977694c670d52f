// The duel's screen: its layout, wired to MT_Control, MT_Question and the
// two MT_PlayUI halves.
//
// The screen is shared as a phone lying between two players: player 0 owns
// the bottom half, player 1 the top half, turned 180° so that it faces them.
// From back to front: the backdrop, the play area (both halves and the
// centre circle), the ready panel, the end panel and the quit button.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_duel(platform::Engine& engine);

}  // namespace velora
