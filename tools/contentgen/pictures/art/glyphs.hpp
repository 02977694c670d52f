// Simple flat symbols (play, home, note, trophy ...) shared by game icons,
// buttons and UI glyph files, so every symbol in the game has one drawing.
#pragma once

#include <cairo.h>

#include "pictures/canvas.hpp"

namespace contentgen {

enum class Glyph {
  Play,
  Pause,
  Home,
  Replay,
  Close,
  Back,
  Next,
  Trophy,
  Share,
  Save,
  Lock,
  Check,
  Cross,
  Calendar,
  Note,
  Magnifier,
  Sound,
  Mute,
  Gear,
  Social,
  Star,
  Heart,
  Clock,
  Question,
  Plus,
};

// Draws the glyph centred on (cx, cy), about `size` across, filled with `colour`.
void draw_glyph(cairo_t* cr, Glyph glyph, double cx, double cy, double size, Rgb colour);

// The same with a soft darker shadow below it, as on buttons and icons.
void draw_glyph_raised(cairo_t* cr, Glyph glyph, double cx, double cy, double size, Rgb colour);

}  // namespace contentgen
