// Interface art, all PNG with transparent surroundings (sizes in pixels):
//   UI/button_<colour>.png        480x160 pill button (pink, blue, green, yellow, purple, grey)
//   UI/button_round_<colour>.png  160x160 round button, same colours
//   UI/glyph_<name>.png           128x128 white symbol to lay on a button (play, pause, home,
//                                 replay, close, back, next, trophy, share, save, lock, check,
//                                 cross, calendar, note, magnifier, sound, mute, gear, social,
//                                 clock, question, plus)
//   UI/star_filled.png, UI/star_empty.png    128x128 rating stars
//   UI/heart.png, UI/heart_empty.png         128x128 lives
//   UI/flower.png                            128x128 the flower currency
//   UI/panel.png (720x960), UI/panel_small.png (720x480)  rounded dialog panels
//   UI/tile.png                   200x200 hub tile frame
//   UI/bar_back.png, UI/bar_fill.png          600x48 timer bar
//   UI/banner.png                 1000x180 promotion banner
//   UI/indicator.png              48x48 white dot, tinted by the game
//   UI/knob.png                   64x64 slider knob
#pragma once

#include <vector>

#include "pictures/art/art_piece.hpp"

namespace contentgen {

std::vector<ArtPiece> ui_art();

}  // namespace contentgen
