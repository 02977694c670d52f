// Game icons and the logo:
//   Icons/game0.png ... game11.png  one per game number, 256x256
//   Icons/duel.png                  the two-player duel, 256x256
//   UI/logo.png                     the group's name as the title, 1024x400
#pragma once

#include <vector>

#include "pictures/art/art_piece.hpp"

namespace contentgen {

std::vector<ArtPiece> game_art();

// The rounded, glossy tile every icon sits on.
void draw_icon_tile(cairo_t* cr, double size, Rgb top, Rgb bottom);

}  // namespace contentgen
