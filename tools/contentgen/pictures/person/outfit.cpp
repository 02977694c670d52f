// Neck, clothes of a bust, and the small body of a chibi.
#include <functional>

#include "pictures/person/parts.hpp"

namespace contentgen::person {

namespace {

// The shoulders and chest, open at the neck; `neckline` closes the path from
// the right neck point (0.2, 0.78) back to the left one.
void torso_path(cairo_t* cr, const std::function<void()>& neckline) {
  // Only adds a path. It runs down the left side, across the bottom and up the right, so the
  // neckline has to travel from right to left.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -0.2, 0.78);
  cairo_curve_to(cr, -0.32, 0.86, -0.6, 0.88, -0.82, 0.98);
  cairo_curve_to(cr, -1.0, 1.06, -1.1, 1.25, -1.12, 1.5);
  cairo_line_to(cr, -1.15, 2.6);
  cairo_line_to(cr, 1.15, 2.6);
  cairo_line_to(cr, 1.12, 1.5);
  cairo_curve_to(cr, 1.1, 1.25, 1.0, 1.06, 0.82, 0.98);
  cairo_curve_to(cr, 0.6, 0.88, 0.32, 0.86, 0.2, 0.78);
  neckline();
  cairo_close_path(cr);
}

// Needs the current point at (0.2, 0.78). The curve dips to y = 0.9 in the middle, since it gets
// three quarters of the way to its control points.
void crew_neck(cairo_t* cr) { cairo_curve_to(cr, 0.14, 0.94, -0.14, 0.94, -0.2, 0.78); }
// `depth` is the y of the V's point, not its distance below the neck.
void v_neck(cairo_t* cr, double depth) {
  cairo_line_to(cr, 0, depth);
  cairo_line_to(cr, -0.2, 0.78);
}

// Pattern printed on the cloth, inside the current clip.
void print_pattern(cairo_t* cr, const Look& look, double x0, double y0, double x1, double y1, double step) {
  // The bounds limit where shapes start, not where they end, so stripes, dots and stars can
  // overrun them. The caller's clip trims what falls outside the garment.
  set_colour(cr, look.clothes_trim, 0.85);
  switch (look.pattern) {
    case Pattern::Stripes:
      // Stripes fill 36% of each step. On a bust the step is 0.18, so the first stripe starts at y
      // = 0.89 and is about 0.065 thick.
      for (double y = y0 + step * 0.5; y < y1; y += step) {
        cairo_rectangle(cr, x0, y, x1 - x0, step * 0.36);
        cairo_fill(cr);
      }
      break;
    case Pattern::Dots: {
      int row = 0;
      // Odd rows start half a step further right, which staggers the dots.
      for (double y = y0; y < y1; y += step, ++row)
        for (double x = x0 + (row % 2) * step / 2; x < x1; x += step) {
          circle(cr, x, y, step * 0.16);
          cairo_fill(cr);
        }
      break;
    }
    case Pattern::Stars: {
      int row = 0;
      // Stars are set 1.4 steps apart both ways, and odd rows shift by half of that.
      for (double y = y0; y < y1; y += step * 1.4, ++row)
        for (double x = x0 + (row % 2) * step * 0.7; x < x1; x += step * 1.4) {
          star_path(cr, x, y, step * 0.28, step * 0.12, 5, row * 0.3);
          cairo_fill(cr);
        }
      break;
    }
    case Pattern::Plain:
      break;
  }
}

// Fills a clothing path with the cloth's shading and print, then outlines it.
void paint_cloth(cairo_t* cr, const Look& look, Rgb colour, const std::function<void()>& path, bool printed, double y0,
                 double y1) {
  // `path` is called twice because clipping uses up the first copy, so it must add the same shape
  // each time. `y0` and `y1` set the span of the shading and the scale of the print; they do not
  // cut the garment.
  cairo_save(cr);
  path();
  set_linear(cr, 0, y0, 0, y1, {{0, lighter(colour, 0.12)}, {1, darker(colour, 0.22)}});
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  // The step is a fifth of the span, so the print scales with the garment: 0.18 on a bust, 0.104
  // on a chibi. It goes on 0.3 below `y1`, which on a bust means to y = 2.0.
  if (printed) print_pattern(cr, look, -1.2, y0, 1.2, y1 + 0.3, (y1 - y0) / 5);
  // Darkens the far left and right to round the body. The middle, between about x = -0.5 and 0.5,
  // stays clear, so narrow pieces such as the chibi's shirt are not darkened.
  set_linear(cr, -1.15, 0, 1.15, 0,
             {{0, {0, 0, 0}, 0.3}, {0.28, {0, 0, 0}, 0}, {0.72, {0, 0, 0}, 0}, {1, {0, 0, 0}, 0.3}});
  cairo_paint(cr);
  // Removing the clip first lets the outline keep its full width.
  cairo_restore(cr);
  path();
  set_colour(cr, darker(colour, 0.5), 0.85);
  cairo_set_line_width(cr, kLine);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// `s` is -1 or 1 for the side. Both flaps reach (0, 1.02), so they touch in the middle.
void collar_flap(cairo_t* cr, int s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, s * 0.19, 0.74);
  cairo_line_to(cr, s * 0.34, 0.94);
  cairo_line_to(cr, s * 0.05, 1.06);
  cairo_line_to(cr, 0, 1.02);
  cairo_close_path(cr);
}

}  // namespace

void draw_clothes_behind(cairo_t* cr, const Look& look) {
  // Of the outfits, only the hoodie has a part that must be painted before the neck and head.
  if (look.outfit != Outfit::Hoodie) return;
  paint_cloth(
      cr, look, darker(look.clothes, 0.12),
      [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -0.5, 0.92);
        // The hood rises to about y = 0.605, not 0.5, because the curve does not reach its control
        // points.
        cairo_curve_to(cr, -0.56, 0.5, 0.56, 0.5, 0.5, 0.92);
        cairo_close_path(cr);
      },
      false, 0.5, 0.95);
}

void draw_neck(cairo_t* cr, const Look& look) {
  auto neck = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.15, 0.3);
    cairo_line_to(cr, -0.155, 0.72);
    cairo_curve_to(cr, -0.16, 0.82, -0.22, 0.86, -0.26, 0.9);
    cairo_line_to(cr, 0.26, 0.9);
    cairo_curve_to(cr, 0.22, 0.86, 0.16, 0.82, 0.155, 0.72);
    cairo_line_to(cr, 0.15, 0.3);
    cairo_close_path(cr);
  };
  neck();
  set_colour(cr, look.skin);
  cairo_fill_preserve(cr);
  // The shadow under the chin is laid over the skin, from 70% at y = 0.42 to nothing at 0.78. The
  // fill before it keeps the path for this second pass.
  set_linear(cr, 0, 0.42, 0, 0.78, {{0, darker(look.skin, 0.35), 0.7}, {1, darker(look.skin, 0.35), 0}});
  cairo_fill(cr);
  // The shadow's fill used up the path, so the outline needs it again.
  neck();
  set_colour(cr, darker(look.skin, 0.38), 0.8);
  cairo_set_line_width(cr, kLine);
  cairo_stroke(cr);
}

void draw_bust_clothes(cairo_t* cr, const Look& look) {
  const Rgb cloth = look.clothes;
  switch (look.outfit) {
    case Outfit::Tee:
    case Outfit::Hoodie:
      paint_cloth(
          cr, look, cloth, [&] { torso_path(cr, [&] { crew_neck(cr); }); }, true, 0.8, 1.7);
      // The neckband reuses crew_neck, so it follows the edge of the cloth exactly. The explicit
      // move supplies the starting point that torso_path would otherwise provide.
      set_colour(cr, darker(cloth, 0.18));
      cairo_set_line_width(cr, 0.035);
      cairo_move_to(cr, 0.2, 0.78);
      crew_neck(cr);
      cairo_stroke(cr);
      if (look.outfit == Outfit::Hoodie) {
        set_colour(cr, look.clothes_trim);
        cairo_set_line_width(cr, 0.02);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int s : {-1, 1}) {
          cairo_move_to(cr, s * 0.1, 0.93);
          cairo_curve_to(cr, s * 0.11, 1.05, s * 0.09, 1.15, s * 0.11, 1.28);
          cairo_stroke(cr);
        }
      }
      break;
    case Outfit::Turtleneck:
      // The neckline is almost flat because the collar painted next, from y = 0.56 to 0.86, covers
      // the opening. That order matters.
      paint_cloth(
          cr, look, cloth, [&] { torso_path(cr, [&] { cairo_curve_to(cr, 0.1, 0.8, -0.1, 0.8, -0.2, 0.78); }); }, true,
          0.8, 1.7);
      paint_cloth(
          cr, look, darker(cloth, 0.06), [&] { rounded_rect(cr, -0.19, 0.56, 0.38, 0.3, 0.06); }, false, 0.56, 0.86);
      set_colour(cr, darker(cloth, 0.3), 0.5);
      cairo_set_line_width(cr, 0.008);
      // Six ribs, from -0.14 to 0.14. The limit is set a little past the last one so that rounding
      // in the repeated additions cannot drop it.
      for (double x = -0.14; x <= 0.15; x += 0.056) {
        cairo_move_to(cr, x, 0.6);
        cairo_line_to(cr, x, 0.83);
        cairo_stroke(cr);
      }
      break;
    case Outfit::Collared:
      paint_cloth(
          cr, look, cloth, [&] { torso_path(cr, [&] { v_neck(cr, 1.08); }); }, true, 0.8, 1.7);
      // The flaps go over the shirt and hide the upper edges of the V, whose point is at y = 1.08.
      for (int s : {-1, 1})
        paint_cloth(
            cr, look, look.clothes_trim, [&] { collar_flap(cr, s); }, false, 0.74, 1.06);
      set_colour(cr, look.clothes_trim);
      for (double y : {1.18, 1.36}) {
        circle(cr, 0, y, 0.018);
        cairo_fill(cr);
      }
      break;
    case Outfit::Jacket:
      // The shirt is a whole torso in the trim colour, unprinted. The jacket covers its sides and
      // leaves a strip open down the middle.
      paint_cloth(
          cr, look, look.clothes_trim, [&] { torso_path(cr, [&] { crew_neck(cr); }); }, false, 0.8, 1.7);
      paint_cloth(
          cr, look, cloth,
          [&] {
            // Both fronts go into one path, so they are filled, printed and outlined in a single
            // pass. The opening is 0.32 wide at y = 1.5 and 0.52 at the bottom.
            for (int s : {-1, 1}) {
              cairo_new_sub_path(cr);
              cairo_move_to(cr, s * 0.24, 0.82);
              cairo_curve_to(cr, s * 0.5, 0.86, s * 0.7, 0.9, s * 0.84, 0.98);
              cairo_curve_to(cr, s * 1.02, 1.06, s * 1.1, 1.25, s * 1.12, 1.5);
              cairo_line_to(cr, s * 1.15, 2.6);
              cairo_line_to(cr, s * 0.26, 2.6);
              cairo_line_to(cr, s * 0.16, 1.5);
              cairo_close_path(cr);
            }
          },
          true, 0.8, 1.7);
      // The lapels are plain darker shapes over the print, without an outline.
      set_colour(cr, darker(cloth, 0.2));
      for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 0.24, 0.82);
        cairo_line_to(cr, s * 0.42, 0.9);
        cairo_line_to(cr, s * 0.3, 1.08);
        cairo_line_to(cr, s * 0.19, 1.3);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      break;
    case Outfit::Sailor:
      paint_cloth(
          cr, look, cloth, [&] { torso_path(cr, [&] { v_neck(cr, 1.04); }); }, false, 0.8, 1.7);
      // The two halves of the collar meet at (0, 1.1), a little below the V's point at 1.04, so a
      // narrow strip of cloth shows along the neckline.
      for (int s : {-1, 1}) {
        paint_cloth(
            cr, look, look.clothes_trim,
            [&] {
              cairo_new_sub_path(cr);
              cairo_move_to(cr, s * 0.2, 0.78);
              cairo_curve_to(cr, s * 0.4, 0.86, s * 0.6, 0.9, s * 0.74, 0.96);
              cairo_line_to(cr, s * 0.6, 1.2);
              cairo_line_to(cr, 0, 1.1);
              cairo_close_path(cr);
            },
            false, 0.78, 1.2);
        // Set again for each side, because paint_cloth leaves its own outline colour and line
        // width behind.
        set_colour(cr, cloth);
        cairo_set_line_width(cr, 0.02);
        cairo_move_to(cr, s * 0.64, 1.0);
        cairo_line_to(cr, s * 0.54, 1.15);
        cairo_line_to(cr, s * 0.08, 1.07);
        cairo_stroke(cr);
      }
      set_colour(cr, look.accent);
      for (int s : {-1, 1}) {
        cairo_move_to(cr, 0, 1.1);
        cairo_line_to(cr, s * 0.14, 1.03);
        cairo_line_to(cr, s * 0.13, 1.19);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      // The knot covers the point where the two loops of the bow meet, so it is painted after
      // them.
      circle(cr, 0, 1.1, 0.035);
      cairo_fill(cr);
      break;
  }
}

void draw_chibi_body(cairo_t* cr, const Look& look) {
  const Rgb trousers = mix(hex(0x2f3556), look.clothes, 0.25);
  // limb() relies on round caps for the ends of arms and legs.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Draws a wide dark line and a narrower coloured one on top, which leaves a rim of kLine on each
  // side and around the ends. The two strokes must stay in this order.
  auto limb = [&](double x0, double y0, double x1, double y1, double width, Rgb colour) {
    cairo_set_line_width(cr, width + kLine * 2);
    set_colour(cr, darker(colour, 0.5), 0.85);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_set_line_width(cr, width);
    set_colour(cr, colour);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
  };
  // Parts are painted from back to front. Legs start at y = 1.0 and arms at x = ±0.3, inside the
  // shirt's outline, so the shirt painted later hides where they join.
  for (int s : {-1, 1}) limb(s * 0.13, 1.0, s * 0.16, 1.4, 0.15, trousers);
  for (int s : {-1, 1}) {
    ellipse(cr, s * 0.19, 1.47, 0.12, 0.065);
    set_colour(cr, look.accent);
    cairo_fill_preserve(cr);
    set_colour(cr, darker(look.accent, 0.5));
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
  }
  // Left arm down, right arm waving.
  limb(-0.3, 0.7, -0.46, 1.0, 0.12, look.clothes);
  limb(0.3, 0.7, 0.52, 0.46, 0.12, look.clothes);
  // The hands sit just past the ends of the arms and are painted over them, hiding the rounded
  // ends.
  for (auto [x, y] : {std::pair{-0.48, 1.05}, {0.55, 0.4}}) {
    circle(cr, x, y, 0.07);
    set_colour(cr, look.skin);
    cairo_fill_preserve(cr);
    set_colour(cr, darker(look.skin, 0.4));
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
  }
  set_colour(cr, look.skin);
  // The neck has no outline. Its lower end, down to y = 0.65, disappears under the shirt, which
  // starts at 0.6.
  cairo_rectangle(cr, -0.08, 0.45, 0.16, 0.2);
  cairo_fill(cr);
  paint_cloth(
      cr, look, look.clothes,
      [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -0.26, 0.6);
        cairo_line_to(cr, 0.26, 0.6);
        cairo_curve_to(cr, 0.34, 0.62, 0.37, 0.7, 0.37, 0.8);
        cairo_line_to(cr, 0.38, 1.12);
        cairo_line_to(cr, -0.38, 1.12);
        cairo_line_to(cr, -0.37, 0.8);
        cairo_curve_to(cr, -0.37, 0.7, -0.34, 0.62, -0.26, 0.6);
        cairo_close_path(cr);
      },
      true, 0.6, 1.12);
  // The neckline has to follow the shirt, whose fill and print would otherwise cover it.
  set_colour(cr, darker(look.clothes, 0.2));
  cairo_set_line_width(cr, 0.03);
  cairo_move_to(cr, 0.12, 0.61);
  cairo_curve_to(cr, 0.08, 0.7, -0.08, 0.7, -0.12, 0.61);
  cairo_stroke(cr);
}

}  // namespace contentgen::person
