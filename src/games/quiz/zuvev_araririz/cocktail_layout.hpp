// The screen of Zuvev Araririz: its layout, wired to Cocktail.
//
// From back to front: the backdrop and title strip, the play area (hearts,
// score, the six option cards with their marks and the walking check sign,
// the three status controls), the pre-game card and the results panel.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_zuvev_araririz(platform::Engine& engine);

}  // namespace velora
