/*
 * Draws the game icons, the duel icon and the logo with cairo, and lends the tile and the
 * lettering to other drawings. The list it returns holds functions, so nothing is painted until a
 * piece is run; an icon then paints its tile first and the symbol over it. Later shapes cover
 * earlier ones, so the order of calls is the stacking order. Colour, line width and path live in
 * the shared cairo context, so a shape sets what it needs just before painting. Symbol coordinates
 * are fixed for a 256-unit square and do not scale with the piece.
 */
#include "pictures/art/game_art.hpp"

#include <cmath>
#include <numbers>

#include "output.hpp"
#include "pictures/art/glyphs.hpp"
#include "pictures/art/sprite_art.hpp"
#include "pictures/style.hpp"

namespace contentgen {

namespace {

using namespace style;
constexpr double kPi = std::numbers::pi;

// The gradient starts up and to the left of the ball's centre, which makes it look lit from there;
// the lower right rim lies beyond the gradient's reach and gets the plain colour.
void ball(cairo_t* cr, double x, double y, double r, Rgb colour) {
  set_radial(cr, x - r * 0.35, y - r * 0.35, 0, r * 1.3, {{0, lighter(colour, 0.6)}, {1, colour}});
  circle(cr, x, y, r);
  // Keeps the circle so that the stroke below can outline the same path.
  cairo_fill_preserve(cr);
  set_colour(cr, darker(colour, 0.4));
  cairo_set_line_width(cr, r * 0.12);
  cairo_stroke(cr);
}

void tilted_bar(cairo_t* cr, double x, double y, double w, double h, double angle, Rgb colour) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  // A corner radius of half the height turns the ends into half circles.
  rounded_rect(cr, -w / 2, -h / 2, w, h, h / 2);
  // Cairo does not save the path with the state, and its points are already rotated, so the bar
  // can be painted after the restore.
  cairo_restore(cr);
  fill_and_outline(cr, colour, darker(colour, 0.35), 4);
}

void card(cairo_t* cr, double x, double y, double angle, Rgb face, Glyph glyph, Rgb glyph_colour) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  // Centred on the origin, so the card turns about its own middle and the glyph at 0, 0 turns with
  // it.
  rounded_rect(cr, -46, -62, 92, 124, 14);
  fill_and_outline(cr, face, darker(face, 0.3), 4);
  draw_glyph(cr, glyph, 0, 0, 54, glyph_colour);
  cairo_restore(cr);
}

void eye_shape(cairo_t* cr, double x, double y, double w, Rgb iris) {
  cairo_move_to(cr, x - w / 2, y);
  // A curve reaches three quarters of the way to its control points, so the upper lid rises 0.315
  // w and the lower one drops 0.27 w: about 35 and 30 units for the 110-wide eye.
  cairo_curve_to(cr, x - w / 4, y - w * 0.42, x + w / 4, y - w * 0.42, x + w / 2, y);
  cairo_curve_to(cr, x + w / 4, y + w * 0.36, x - w / 4, y + w * 0.36, x - w / 2, y);
  cairo_close_path(cr);
  fill_and_outline(cr, {1, 1, 1}, kInk, w * 0.06);
  circle(cr, x, y, w * 0.2);
  set_colour(cr, iris);
  cairo_fill(cr);
  circle(cr, x, y, w * 0.09);
  set_colour(cr, kInk);
  cairo_fill(cr);
  // The highlight comes last, as it overlaps both the pupil and the iris.
  circle(cr, x - w * 0.07, y - w * 0.07, w * 0.05);
  set_colour(cr, {1, 1, 1});
  cairo_fill(cr);
}

// A white photo card of a person, head and shoulders in a tint of the frame's
// colour, centred on (x, y) and turned by `angle`.
struct Photo {
  double x, y, angle;
  double width, height, corner;
  Rgb frame, tint;
  double head_y, head_r;  // from the centre
  // Centre and radius of the half circle used as shoulders. Both photos here keep its top level
  // with the chin: -18 + 24 and 48 - 42 both give 6.
  double body_y, body_r;
};

void photo(cairo_t* cr, const Photo& p) {
  cairo_save(cr);
  cairo_translate(cr, p.x, p.y);
  if (p.angle != 0) cairo_rotate(cr, p.angle);
  rounded_rect(cr, -p.width / 2, -p.height / 2, p.width, p.height, p.corner);
  fill_and_outline(cr, {1, 1, 1}, darker(p.frame, 0.3), 4);
  circle(cr, 0, p.head_y, p.head_r);
  set_colour(cr, p.tint);
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  // With y pointing down, the angles from pi to 2 pi trace the upper half; the fill closes it
  // along the flat edge and reuses the tint set for the head.
  cairo_arc(cr, 0, p.body_y, p.body_r, kPi, 2 * kPi);
  cairo_fill(cr);
  cairo_restore(cr);
}

// One drawing per game number; each shows what the game is about.
void draw_game_symbol(cairo_t* cr, int game) {
  const Rgb white{1, 1, 1};
  switch (game) {
    case 0:  // a ball rolling down tilting blocks
      tilted_bar(cr, 96, 112, 110, 26, 0.3, white);
      tilted_bar(cr, 164, 156, 110, 26, -0.3, white);
      tilted_bar(cr, 96, 200, 110, 26, 0.3, white);
      ball(cr, 84, 76, 24, kYellow);
      break;
    case 1:  // hearts to find on a photo
      photo(cr, {120, 132, -0.12, 120, 140, 14, kPink, lighter(kPink, 0.55), -18, 24, 48, 42});
      // The first element spells out the tuple type, which the list needs to deduce its own; the
      // other braces convert to it.
      for (auto [x, y, s] : {std::tuple{184.0, 70.0, 44.0}, {196.0, 150.0, 36.0}, {74.0, 196.0, 30.0}}) {
        heart_path(cr, x, y, s);
        fill_and_outline(cr, kRed, white, 4);
      }
      break;
    case 2:  // jumping up a shaft of blocks
      for (auto [x, y] : {std::pair{52.0, 200.0}, {204.0, 150.0}, {52.0, 100.0}, {204.0, 56.0}})
        tilted_bar(cr, x, y, 70, 24, 0, white);
      circle(cr, 128, 118, 22);
      fill_and_outline(cr, lighter(kYellow, 0.4), darker(kYellow, 0.5), 4);
      rounded_rect(cr, 112, 140, 32, 40, 10);
      fill_and_outline(cr, kPink, darker(kPink, 0.4), 4);
      cairo_save(cr);
      cairo_translate(cr, 128, 56);
      // A quarter turn clockwise brings the glyph's left side to the top.
      cairo_rotate(cr, kPi / 2);
      draw_glyph(cr, Glyph::Back, 0, 0, 44, white);
      cairo_restore(cr);
      break;
    case 3:  // up and down between monster lanes for coins
      set_colour(cr, white, 0.45);
      for (double y : {104.0, 148.0, 192.0}) {
        // Six dashes a lane, from x = 30 to 200, each 20 long with a gap of 14; the last ends at
        // 220.
        for (double x = 30; x < 226; x += 34) {
          rounded_rect(cr, x, y - 3, 20, 6, 3);
          cairo_fill(cr);
        }
      }
      ball(cr, 128, 56, 28, kYellow);
      star_path(cr, 128, 57, 14, 6, 5);
      set_colour(cr, lighter(kYellow, 0.6));
      cairo_fill(cr);
      draw_monster(cr, 82, 146, 92, 0);
      draw_monster(cr, 186, 190, 76, 1);
      break;
    case 4:  // memory cards
      // The cards overlap, and the second one drawn lies on top.
      card(cr, 98, 128, -0.22, lighter(kPurple, 0.35), Glyph::Question, white);
      card(cr, 158, 138, 0.18, white, Glyph::Heart, kPink);
      break;
    case 5:  // name the song before the clock runs out
      draw_glyph_raised(cr, Glyph::Note, 110, 118, 150, white);
      circle(cr, 184, 184, 46);
      fill_and_outline(cr, white, darker(kOrange, 0.3), 5);
      draw_glyph(cr, Glyph::Clock, 184, 184, 70, kOrange);
      break;
    case 6:  // is this the right name?
      photo(cr, {118, 128, 0, 124, 156, 16, kBlue, lighter(kBlue, 0.5), -26, 28, 50, 48});
      circle(cr, 196, 88, 32);
      fill_and_outline(cr, kGreen, white, 5);
      draw_glyph(cr, Glyph::Check, 196, 88, 40, white);
      circle(cr, 196, 176, 32);
      fill_and_outline(cr, kRed, white, 5);
      draw_glyph(cr, Glyph::Cross, 196, 176, 34, white);
      break;
    case 7: {  // three songs mixed in one glass
      cairo_move_to(cr, 62, 96);
      cairo_line_to(cr, 194, 96);
      cairo_line_to(cr, 128, 166);
      cairo_close_path(cr);
      fill_and_outline(cr, white, darker(kTeal, 0.4), 5);
      cairo_move_to(cr, 80, 110);
      cairo_line_to(cr, 176, 110);
      cairo_line_to(cr, 128, 160);
      cairo_close_path(cr);
      set_colour(cr, kPink, 0.8);
      cairo_fill(cr);
      rounded_rect(cr, 122, 160, 12, 44, 4);
      fill_and_outline(cr, white, darker(kTeal, 0.4), 3);
      rounded_rect(cr, 92, 200, 72, 14, 7);
      fill_and_outline(cr, white, darker(kTeal, 0.4), 3);
      const Rgb notes[] = {kYellow, kPurple, kBlue};
      // The notes land at x 82, 128 and 174, the middle one 14 units higher than its neighbours.
      for (int i = 0; i < 3; ++i) draw_glyph_raised(cr, Glyph::Note, 82 + i * 46, 56 - (i % 2) * 14, 46, notes[i]);
      break;
    }
    case 8: {  // the prize wheel
      const double cx = 128, cy = 138, r = 92;
      // Eight slices of 45 degrees make the full turn, taking the first eight entries of kBrights.
      for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, i * kPi / 4, (i + 1) * kPi / 4);
        cairo_close_path(cr);
        set_colour(cr, kBrights[static_cast<std::size_t>(i)]);
        cairo_fill(cr);
      }
      // The ring is stroked after the slices, so its inner half covers their outer edges.
      circle(cr, cx, cy, r);
      set_colour(cr, white);
      cairo_set_line_width(cr, 10);
      cairo_stroke(cr);
      circle(cr, cx, cy, 16);
      fill_and_outline(cr, white, kInk, 4);
      // The pointer's tip at y = 60 reaches 14 units past the wheel's top edge at 46, so it has to
      // be drawn after the wheel.
      cairo_move_to(cr, cx - 18, 26);
      cairo_line_to(cr, cx + 18, 26);
      cairo_line_to(cr, cx, 60);
      cairo_close_path(cr);
      fill_and_outline(cr, kRed, white, 4);
      break;
    }
    case 9:  // a song played backwards
      for (double x : {74.0, 140.0}) {
        cairo_move_to(cr, x + 60, 70);
        cairo_line_to(cr, x, 120);
        cairo_line_to(cr, x + 60, 170);
        cairo_close_path(cr);
        fill_and_outline(cr, white, darker(kPurple, 0.3), 5);
      }
      draw_glyph_raised(cr, Glyph::Note, 128, 206, 60, kYellow);
      break;
    case 10:  // a face seen through a small turned window
      cairo_save(cr);
      cairo_translate(cr, 122, 118);
      cairo_rotate(cr, -0.2);
      rounded_rect(cr, -80, -48, 160, 96, 18);
      fill_and_outline(cr, lighter(kOrange, 0.7), white, 8);
      eye_shape(cr, 0, 0, 110, kTeal);
      cairo_restore(cr);
      circle(cr, 188, 184, 30);
      fill_and_outline(cr, kYellow, white, 5);
      draw_glyph(cr, Glyph::Question, 188, 186, 40, white);
      break;
    case 11: {  // orbs falling onto four pads
      const Rgb lanes[] = {kPink, kYellow, kGreen, kBlue};
      for (int i = 0; i < 4; ++i) {
        // Pad centres fall at 50, 102, 154 and 206. The balls below repeat these numbers and
        // colours by hand, so moving a pad means moving its ball.
        const double x = 50 + i * 52;
        rounded_rect(cr, x - 22, 186, 44, 30, 10);
        fill_and_outline(cr, lanes[i], white, 4);
      }
      ball(cr, 50, 150, 18, kPink);
      ball(cr, 154, 96, 18, kGreen);
      ball(cr, 102, 52, 18, kYellow);
      ball(cr, 206, 130, 18, kBlue);
      break;
    }
    default:
      break;
  }
}

// Top and bottom tile colours, indexed by game number; game_art reads rows 0 to 11.
constexpr Rgb kIconColours[][2] = {
    {hex(0x5fd0ff), hex(0x2f7be0)}, {hex(0xff8cc0), hex(0xe0407e)}, {hex(0x9be86a), hex(0x3ba84a)},
    {hex(0xb58cff), hex(0x6a3fd8)}, {hex(0x8ad7ff), hex(0x8f5cff)}, {hex(0xffb36b), hex(0xff5f5f)},
    {hex(0x6fd8ff), hex(0x3a6cf0)}, {hex(0x6fe8d0), hex(0x1aa39a)}, {hex(0xffe07a), hex(0xff9a3c)},
    {hex(0xd49bff), hex(0x8a3fd0)}, {hex(0xffa0a0), hex(0xe84a6a)}, {hex(0x7a7aff), hex(0x35208a)},
};

void draw_duel_icon(cairo_t* cr, double size) {
  draw_icon_tile(cr, size, kPink, kBlue);
  cairo_save(cr);
  // The inset of 8 and radius of 56 are the rounded values draw_icon_tile uses at size 256 (7.68
  // and 56.32), so the clip keeps the blue half within the tile's corners. Change them together.
  rounded_rect(cr, 8, 8, size - 16, size - 16, 56);
  cairo_clip(cr);
  // The triangle covers the lower right half, leaving the tile's own gradient visible in the upper
  // left.
  cairo_move_to(cr, size, 8);
  cairo_line_to(cr, size, size);
  cairo_line_to(cr, 8, size);
  cairo_close_path(cr);
  set_linear(cr, 0, 0, 0, size, {{0, lighter(kBlue, 0.3)}, {1, darker(kBlue, 0.2)}});
  cairo_fill(cr);
  // Drops the clip before the bolt and the letters are drawn.
  cairo_restore(cr);
  cairo_move_to(cr, 150, 30);
  cairo_line_to(cr, 96, 132);
  cairo_line_to(cr, 132, 132);
  cairo_line_to(cr, 104, 226);
  cairo_line_to(cr, 168, 110);
  cairo_line_to(cr, 132, 110);
  cairo_close_path(cr);
  fill_and_outline(cr, kYellow, darker(kOrange, 0.2), 5);
  TextStyle vs{"DejaVu Sans Bold", 78, {1, 1, 1}};
  vs.outline = kInk;
  vs.outline_width = 5;
  draw_text(cr, "VS", vs, 128, 134);
}

void draw_logo(cairo_t* cr, double width, double height) {
  // The lettering follows the canvas size, but the stars and the note sit at fixed places meant
  // for 1024 by 400.
  const double cx = width / 2, cy = height / 2 - 10;
  draw_logo_lettering(cr, kGroupName, cx, cy, 186);
  for (auto [x, y, r] : {std::tuple{90.0, 70.0, 40.0}, {950.0, 300.0, 34.0}, {930.0, 60.0, 22.0}}) {
    star_path(cr, x, y, r, r * 0.3, 4);
    fill_and_outline(cr, kYellow, {1, 1, 1}, 5);
  }
  draw_glyph_raised(cr, Glyph::Note, 80, 300, 90, kPink);
}

}  // namespace

// Paints from back to front: a translucent shadow set 14 units lower, a dark stroke, a narrower
// white stroke, then the gradient fill. A stroke straddles its path, so widths of 44 and 22 leave
// 11 units of white around the letters and 11 of purple around that, while the fill hides the
// inner halves.
void draw_logo_lettering(cairo_t* cr, std::string_view text, double cx, double cy, double size) {
  TextStyle letters{"DejaVu Sans Bold", size, {1, 1, 1}};
  // A size of 168 gives a unit of about 0.903, so the 44-unit stroke becomes 39.7 wide.
  const double unit = size / 186;  // the logo's proportions, drawn at 186 px
  // Sharp letter corners would otherwise grow long spikes under such wide strokes. The setting
  // stays on the context after the call.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  add_text_path(cr, text, letters, cx, cy + 14 * unit);
  set_colour(cr, darker(kPurple, 0.45), 0.5);
  cairo_set_line_width(cr, 44 * unit);
  cairo_stroke(cr);
  // The shadow's stroke used up its path, so the text is laid out again; from here the preserving
  // calls keep it for the fill.
  add_text_path(cr, text, letters, cx, cy);
  set_colour(cr, darker(kPurple, 0.3));
  cairo_set_line_width(cr, 44 * unit);
  cairo_stroke_preserve(cr);
  set_colour(cr, {1, 1, 1});
  cairo_set_line_width(cr, 22 * unit);
  cairo_stroke_preserve(cr);
  set_linear(cr, 0, cy - 110 * unit, 0, cy + 110 * unit, {{0, kYellow}, {0.45, kPink}, {1, kPurple}});
  cairo_fill(cr);
}

// All measures are shares of the size. At 256 the inset is 7.68 and the side 240.64; the shadow,
// 6.4 lower, ends at 254.72 and so still fits on the canvas.
void draw_icon_tile(cairo_t* cr, double size, Rgb top, Rgb bottom) {
  const double inset = size * 0.03, r = size * 0.22, side = size - 2 * inset;
  set_colour(cr, {0, 0, 0}, 0.22);
  rounded_rect(cr, inset, inset + size * 0.025, side, side, r);
  cairo_fill(cr);
  rounded_rect(cr, inset, inset, side, side, r);
  set_linear(cr, 0, inset, 0, inset + side, {{0, top}, {1, bottom}});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  // Confines the gloss to the tile, so the ellipse cannot spill past the rounded corners.
  cairo_clip_preserve(cr);
  set_linear(cr, 0, inset, 0, size * 0.5, {{0, {1, 1, 1}, 0.3}, {1, {1, 1, 1}, 0.05}});
  // The tile's path is still current after the clip; without clearing it, the gloss fill would
  // cover the whole tile.
  cairo_new_path(cr);
  ellipse(cr, size / 2, inset, side * 0.62, size * 0.36);
  cairo_fill(cr);
  cairo_restore(cr);
  // The border is drawn after the clip is gone, as the clip would cut off the outer half of its
  // stroke.
  rounded_rect(cr, inset, inset, side, side, r);
  set_colour(cr, darker(bottom, 0.3));
  cairo_set_line_width(cr, size * 0.016);
  cairo_stroke(cr);
}

std::vector<ArtPiece> game_art() {
  std::vector<ArtPiece> pieces;
  for (int game = 0; game < 12; ++game) {
    // The game number is copied into the function, which runs after this loop has ended. The icon
    // is square, so the width alone sets the tile's size.
    pieces.push_back({"Icons/game" + decimal(game) + ".png", 256, 256, [game](cairo_t* cr, double w, double) {
                        draw_icon_tile(cr, w, kIconColours[game][0], kIconColours[game][1]);
                        draw_game_symbol(cr, game);
                      }});
  }
  pieces.push_back({"Icons/duel.png", 256, 256, [](cairo_t* cr, double w, double) { draw_duel_icon(cr, w); }});
  pieces.push_back({"UI/logo.png", 1024, 400, draw_logo});
  return pieces;
}

}  // namespace contentgen
