// Screen backgrounds, 720x1280 PNG (the game scales them to its 9:16 view):
//   UI/bg_hub.png, UI/bg_game0.png ... bg_game11.png, UI/bg_duel.png
// Each game's background takes the colours of its icon and is sprinkled
// faintly with the symbol of the game.
#pragma once

#include <vector>

#include "pictures/art/art_piece.hpp"

namespace contentgen {

std::vector<ArtPiece> backgrounds(uint64_t seed);

}  // namespace contentgen
