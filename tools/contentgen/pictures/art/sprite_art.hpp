// Sprites of the arcade and rhythm games, PNG on transparent ground:
//   Sprites/orb_<colour>.png   128x128 glowing orb (pink, blue, green, yellow, purple, orange)
//   Sprites/pad0.png ... pad3.png  256x128 rhythm-game pads, one colour per lane
//   Sprites/block.png          256x64 tilting block;  Sprites/plus.png 64x64 its plus marker
//   Sprites/obstacle.png       256x64 obstacle block of the climbing game
//   Sprites/platform.png       512x64 wide platform
//   Sprites/coin.png           128x128
//   Sprites/monster0.png ... monster3.png  160x160 friendly monsters
//   Sprites/particle_<kind>.png  64x64 white particles, tinted by the effect (star, dot, smoke,
//                              heart, spark)
//   Sprites/card_back.png      256x320 memory-card back
//   Sprites/heart_marker.png   96x96 heart marker on a photo
//   Sprites/wheel.png          720x720 prize wheel of 8 slices;  Sprites/wheel_pointer.png 96x128
#pragma once

#include <vector>

#include "pictures/art/art_piece.hpp"

namespace contentgen {

std::vector<ArtPiece> sprite_art();

// Monster `kind` (0 to 3) centred on (cx, cy), about `size` across; icons use it too.
void draw_monster(cairo_t* cr, double cx, double cy, double size, int kind);

}  // namespace contentgen
