// Game icons and the logo:
//   Icons/game0.png ... game11.png  one per game number, 256x256
//   Icons/duel.png                  the two-player duel, 256x256
//   UI/logo.png                     the group's name as the title, 1024x400
#pragma once

#include <string_view>
#include <vector>

#include "pictures/art/art_piece.hpp"

namespace contentgen {

std::vector<ArtPiece> game_art();

// The logo's lettering (gradient fill, white and purple outlines, drop
// shadow) centred on (cx, cy), `size` pixels high.
void draw_logo_lettering(cairo_t* cr, std::string_view text, double cx, double cy, double size);

// The rounded, glossy tile every icon sits on.
void draw_icon_tile(cairo_t* cr, double size, Rgb top, Rgb bottom);

}  // namespace contentgen
