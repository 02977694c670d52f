/*
 * Draws one-colour symbols from cairo paths. The shapes are laid out in a small unit space with
 * the origin in the middle and y growing downwards, roughly from -0.5 to 0.5, and draw_unit picks
 * the shape for a glyph. draw_glyph scales that space to the wanted size and place, so pen widths
 * grow with the symbol. The raised variant calls draw_glyph twice, first for the shadow and then
 * for the face. Both leave a finished group as the context's source, so a caller must set its
 * colour again before painting anything else.
 */
#include "pictures/art/glyphs.hpp"

#include <cmath>
#include <numbers>

namespace contentgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Strokes and clears the current path. The width is in units of the current transform: on a 40
// pixel glyph, 0.1 gives a 4 pixel line. The round cap and join stay set until a caller restores
// the state.
void stroke_round(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// (x, y) lies inside the head; the tip is `size` further along the angle. Cairo transforms points
// as they are added, and restore does not drop the path, so the fill can come after it.
void arrow_head(cairo_t* cr, double x, double y, double angle, double size) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, size, 0);
  cairo_line_to(cr, -size * 0.6, -size * 0.8);
  cairo_line_to(cr, -size * 0.6, size * 0.8);
  cairo_close_path(cr);
  cairo_restore(cr);
  cairo_fill(cr);
}

void note(cairo_t* cr) {
  ellipse(cr, -0.16, 0.26, 0.17, 0.12, -0.4);
  cairo_fill(cr);
  ellipse(cr, 0.2, 0.16, 0.17, 0.12, -0.4);
  cairo_fill(cr);
  // The stems end at the height of the head centres (-0.38 + 0.64 = 0.26 and -0.46 + 0.62 = 0.16),
  // so they run into the heads without a gap. The beam below spans their outer edges, -0.03 to
  // 0.41.
  cairo_rectangle(cr, -0.03, -0.38, 0.08, 0.64);
  cairo_rectangle(cr, 0.33, -0.46, 0.08, 0.62);
  cairo_fill(cr);
  cairo_move_to(cr, -0.03, -0.38);
  cairo_line_to(cr, 0.41, -0.46);
  cairo_line_to(cr, 0.41, -0.3);
  cairo_line_to(cr, -0.03, -0.22);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Needs the unit space and the colour set up beforehand. A glyph without a case here would draw
// nothing.
void draw_unit(cairo_t* cr, Glyph glyph) {
  switch (glyph) {
    case Glyph::Play:
      cairo_move_to(cr, -0.28, -0.4);
      cairo_line_to(cr, 0.42, 0);
      cairo_line_to(cr, -0.28, 0.4);
      cairo_close_path(cr);
      // The path is kept so that a round stroke over the same outline softens the corners; it also
      // grows the triangle by 0.05 on each side.
      cairo_fill_preserve(cr);
      stroke_round(cr, 0.1);
      break;
    case Glyph::Pause:
      rounded_rect(cr, -0.32, -0.4, 0.22, 0.8, 0.06);
      rounded_rect(cr, 0.1, -0.4, 0.22, 0.8, 0.06);
      cairo_fill(cr);
      break;
    case Glyph::Home:
      cairo_move_to(cr, -0.46, -0.02);
      cairo_line_to(cr, 0, -0.44);
      cairo_line_to(cr, 0.46, -0.02);
      stroke_round(cr, 0.12);
      cairo_move_to(cr, -0.32, -0.06);
      cairo_line_to(cr, 0, -0.34);
      cairo_line_to(cr, 0.32, -0.06);
      cairo_line_to(cr, 0.32, 0.42);
      // The outline walks around the doorway, x -0.1 to 0.1 up to y 0.14, so the door stays open
      // without having to be cut out.
      cairo_line_to(cr, 0.1, 0.42);
      cairo_line_to(cr, 0.1, 0.14);
      cairo_line_to(cr, -0.1, 0.14);
      cairo_line_to(cr, -0.1, 0.42);
      cairo_line_to(cr, -0.32, 0.42);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Glyph::Replay:
      cairo_new_sub_path(cr);
      // Runs from -63 to 261 degrees, which leaves a gap of 36 degrees near the top. The arrow
      // head sits at the arc's starting end.
      cairo_arc(cr, 0, 0.04, 0.34, -kPi * 0.35, kPi * 1.45);
      stroke_round(cr, 0.13);
      arrow_head(cr, 0.2, -0.25, -0.5, 0.2);
      break;
    case Glyph::Close:
    case Glyph::Cross:
      cairo_move_to(cr, -0.32, -0.32);
      cairo_line_to(cr, 0.32, 0.32);
      cairo_move_to(cr, 0.32, -0.32);
      cairo_line_to(cr, -0.32, 0.32);
      stroke_round(cr, glyph == Glyph::Close ? 0.16 : 0.2);
      break;
    case Glyph::Back:
    case Glyph::Next:
      cairo_save(cr);
      // Next is Back mirrored: the flip applies to the points as they are added, so both share one
      // set of coordinates.
      if (glyph == Glyph::Next) cairo_scale(cr, -1, 1);
      cairo_move_to(cr, 0.1, -0.36);
      cairo_line_to(cr, -0.26, 0);
      cairo_line_to(cr, 0.1, 0.36);
      cairo_move_to(cr, -0.24, 0);
      cairo_line_to(cr, 0.38, 0);
      cairo_restore(cr);
      stroke_round(cr, 0.15);
      break;
    case Glyph::Trophy:
      cairo_move_to(cr, -0.3, -0.4);
      cairo_line_to(cr, 0.3, -0.4);
      cairo_curve_to(cr, 0.3, 0.0, 0.16, 0.12, 0.07, 0.14);
      cairo_line_to(cr, 0.07, 0.26);
      cairo_line_to(cr, 0.22, 0.3);
      cairo_line_to(cr, 0.22, 0.42);
      cairo_line_to(cr, -0.22, 0.42);
      cairo_line_to(cr, -0.22, 0.3);
      cairo_line_to(cr, -0.07, 0.26);
      cairo_line_to(cr, -0.07, 0.14);
      cairo_curve_to(cr, -0.16, 0.12, -0.3, 0.0, -0.3, -0.4);
      cairo_close_path(cr);
      cairo_fill(cr);
      for (int s : {-1, 1}) {
        cairo_new_sub_path(cr);
        // The right handle runs from -90 to 90 degrees and the left one from 90 to 270, so both
        // bulge away from the cup.
        cairo_arc(cr, s * 0.3, -0.22, 0.13, s > 0 ? -kPi / 2 : kPi / 2, s > 0 ? kPi / 2 : 3 * kPi / 2);
        stroke_round(cr, 0.07);
      }
      break;
    case Glyph::Share:
      for (auto [x, y] : {std::pair{0.28, -0.3}, {-0.28, 0}, {0.28, 0.3}}) circle(cr, x, y, 0.13);
      cairo_fill(cr);
      cairo_move_to(cr, 0.28, -0.3);
      cairo_line_to(cr, -0.28, 0);
      cairo_line_to(cr, 0.28, 0.3);
      stroke_round(cr, 0.08);
      break;
    case Glyph::Save:
      cairo_move_to(cr, 0, -0.42);
      cairo_line_to(cr, 0, 0.12);
      stroke_round(cr, 0.14);
      // With y growing downwards, a quarter turn points the head down. Its tip reaches 0.16 + 0.24
      // = 0.4, the line of the tray's floor.
      arrow_head(cr, 0, 0.16, kPi / 2, 0.24);
      cairo_move_to(cr, -0.4, 0.2);
      cairo_line_to(cr, -0.4, 0.4);
      cairo_line_to(cr, 0.4, 0.4);
      cairo_line_to(cr, 0.4, 0.2);
      stroke_round(cr, 0.12);
      break;
    case Glyph::Lock:
      rounded_rect(cr, -0.34, -0.06, 0.68, 0.5, 0.08);
      cairo_fill(cr);
      cairo_new_sub_path(cr);
      // From pi to 2 pi is the upper half of the circle here. The legs go down to -0.02, past the
      // body's top edge at -0.06, so the shackle joins the body.
      cairo_arc(cr, 0, -0.1, 0.22, kPi, 2 * kPi);
      cairo_line_to(cr, 0.22, -0.02);
      cairo_move_to(cr, -0.22, -0.02);
      cairo_line_to(cr, -0.22, -0.1);
      stroke_round(cr, 0.1);
      break;
    case Glyph::Check:
      cairo_move_to(cr, -0.36, 0.02);
      cairo_line_to(cr, -0.1, 0.3);
      cairo_line_to(cr, 0.38, -0.3);
      stroke_round(cr, 0.18);
      break;
    case Glyph::Calendar:
      rounded_rect(cr, -0.4, -0.32, 0.8, 0.74, 0.1);
      cairo_fill(cr);
      cairo_rectangle(cr, -0.24, -0.46, 0.09, 0.22);
      cairo_rectangle(cr, 0.15, -0.46, 0.09, 0.22);
      cairo_fill(cr);
      cairo_save(cr);
      // CLEAR erases whatever the shape covers, whatever the colour. It relies on draw_glyph's
      // group; drawn straight onto a picture, it would punch through the background too. The save
      // and restore limit it to these cuts.
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_rectangle(cr, -0.32, -0.1, 0.64, 0.04);
      cairo_fill(cr);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
          cairo_rectangle(cr, -0.28 + c * 0.2, 0.02 + r * 0.17, 0.12, 0.1);
          cairo_fill(cr);
        }
      cairo_restore(cr);
      break;
    case Glyph::Note:
      note(cr);
      break;
    case Glyph::Magnifier:
      circle(cr, -0.08, -0.08, 0.26);
      stroke_round(cr, 0.12);
      // The handle starts inside the lens's thick rim, which crosses the diagonal at about 0.10,
      // so no gap shows.
      cairo_move_to(cr, 0.12, 0.12);
      cairo_line_to(cr, 0.38, 0.38);
      stroke_round(cr, 0.17);
      break;
    case Glyph::Sound:
    case Glyph::Mute:
      cairo_move_to(cr, -0.42, -0.14);
      cairo_line_to(cr, -0.22, -0.14);
      cairo_line_to(cr, 0.02, -0.38);
      cairo_line_to(cr, 0.02, 0.38);
      cairo_line_to(cr, -0.22, 0.14);
      cairo_line_to(cr, -0.42, 0.14);
      cairo_close_path(cr);
      cairo_fill(cr);
      if (glyph == Glyph::Sound) {
        for (double r : {0.2, 0.36}) {
          cairo_new_sub_path(cr);
          cairo_arc(cr, 0.02, 0, r, -0.8, 0.8);
          stroke_round(cr, 0.08);
        }
      } else {
        cairo_move_to(cr, 0.14, -0.16);
        cairo_line_to(cr, 0.44, 0.16);
        cairo_move_to(cr, 0.44, -0.16);
        cairo_line_to(cr, 0.14, 0.16);
        stroke_round(cr, 0.09);
      }
      break;
    case Glyph::Gear:
      star_path(cr, 0, 0, 0.46, 0.34, 8);
      cairo_fill(cr);
      // The disc is slightly larger than the star's smaller radius of 0.34, so it fills the
      // valleys and leaves the tips standing out as eight teeth.
      circle(cr, 0, 0, 0.36);
      cairo_fill(cr);
      cairo_save(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      circle(cr, 0, 0, 0.14);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    case Glyph::Social:  // two speech bubbles
      rounded_rect(cr, -0.44, -0.38, 0.6, 0.42, 0.14);
      cairo_fill(cr);
      cairo_move_to(cr, -0.3, 0.0);
      cairo_line_to(cr, -0.34, 0.16);
      cairo_line_to(cr, -0.16, 0.02);
      cairo_fill(cr);
      rounded_rect(cr, -0.08, -0.06, 0.52, 0.38, 0.13);
      cairo_fill(cr);
      cairo_move_to(cr, 0.3, 0.28);
      cairo_line_to(cr, 0.34, 0.44);
      cairo_line_to(cr, 0.16, 0.3);
      cairo_fill(cr);
      break;
    case Glyph::Star:
      star_path(cr, 0, 0.03, 0.48, 0.21, 5);
      cairo_fill_preserve(cr);
      stroke_round(cr, 0.06);
      break;
    case Glyph::Heart:
      heart_path(cr, 0, 0.02, 0.86);
      cairo_fill(cr);
      break;
    case Glyph::Clock:
      circle(cr, 0, 0.05, 0.36);
      stroke_round(cr, 0.1);
      cairo_move_to(cr, 0, 0.05);
      cairo_line_to(cr, 0, -0.17);
      cairo_move_to(cr, 0, 0.05);
      cairo_line_to(cr, 0.16, 0.12);
      stroke_round(cr, 0.08);
      rounded_rect(cr, -0.1, -0.46, 0.2, 0.1, 0.03);
      cairo_fill(cr);
      break;
    case Glyph::Question: {
      cairo_new_sub_path(cr);
      // Sweeps 234 degrees, from the left over the top to the lower right; the curve then leads
      // back to the centre line above the dot.
      cairo_arc(cr, 0, -0.16, 0.22, kPi, kPi * 2.3);
      cairo_curve_to(cr, 0.1, 0.02, 0.0, 0.04, 0.0, 0.14);
      stroke_round(cr, 0.14);
      circle(cr, 0, 0.36, 0.085);
      cairo_fill(cr);
      break;
    }
    case Glyph::Plus:
      cairo_move_to(cr, 0, -0.36);
      cairo_line_to(cr, 0, 0.36);
      cairo_move_to(cr, -0.36, 0);
      cairo_line_to(cr, 0.36, 0);
      stroke_round(cr, 0.2);
      break;
  }
}

}  // namespace

// As an example, the Next arrow's tip at 0.26, drawn at x 915 with size 40, lands at 915 + 0.26 *
// 40 = 925.4.
void draw_glyph(cairo_t* cr, Glyph glyph, double cx, double cy, double size, Rgb colour) {
  // Drawn in a group of its own, so the holes some glyphs cut stay inside it.
  cairo_push_group(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size, size);
  set_colour(cr, colour);
  draw_unit(cr, glyph);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

void draw_glyph_raised(cairo_t* cr, Glyph glyph, double cx, double cy, double size, Rgb colour) {
  // The black copy is collected in a group and then painted at a quarter strength. Fading its
  // parts one by one would make overlapping strokes darker.
  cairo_push_group(cr);
  draw_glyph(cr, glyph, cx, cy + size * 0.05, size, {0, 0, 0});
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.25);
  draw_glyph(cr, glyph, cx, cy, size, colour);
}

}  // namespace contentgen
