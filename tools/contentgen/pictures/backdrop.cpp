/*
 * Paints a slanted two-colour gradient and then one pattern picked by the look, mostly in
 * translucent white so the gradient shows through. Sizes in the patterns are fractions of the
 * shorter side, so a pattern keeps its proportions at other picture sizes. Sunburst, bokeh, stars
 * and hearts take their random values from one generator, while dots, stripes and waves are
 * regular and come out the same for every variant.
 */
#include "pictures/backdrop.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rng.hpp"

namespace contentgen {

void draw_backdrop(cairo_t* cr, const person::Look& look, double width, double height, int variant) {
  using person::Backdrop;
  // Width and height must be above zero: the loops below step by fractions of them, and a zero
  // step would not end.
  const double unit = std::min(width, height);
  // Seeded by variant and member, so the same pair gives the same picture again. The draws follow
  // one sequence, and adding or reordering one shifts everything drawn after it.
  Rng rng = Rng::for_item(static_cast<uint64_t>(variant), "backdrop", static_cast<uint64_t>(look.member));
  cairo_save(cr);
  set_linear(cr, 0, 0, width * 0.3, height, {{0, look.backdrop_light}, {1, look.backdrop_deep}});
  // Paint covers the whole current clip, not just width by height, so a caller with a larger
  // surface has to clip first.
  cairo_paint(cr);
  const Rgb white{1, 1, 1};
  switch (look.backdrop) {
    case Backdrop::Dots: {
      const double step = unit / 9;
      int row = 0;
      // Odd rows start half a step in, which staggers the dots. The radius grows down the picture,
      // from about 0.1 of a step at the top to 0.22 at the bottom.
      for (double y = step / 2; y < height + step; y += step, ++row)
        for (double x = (row % 2) * step / 2; x < width + step; x += step) {
          set_colour(cr, white, 0.28);
          circle(cr, x, y, step * (0.1 + 0.12 * y / height));
          cairo_fill(cr);
        }
      break;
    }
    case Backdrop::Stripes: {
      const double step = unit / 7;
      set_colour(cr, white, 0.18);
      // Stripes lean right by 0.6 of the height on their way down, so they start well left of the
      // picture to cover its lower left corner.
      for (double x = -height; x < width + height; x += step) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + step * 0.45, 0);
        cairo_line_to(cr, x + step * 0.45 + height * 0.6, height);
        cairo_line_to(cr, x + height * 0.6, height);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      break;
    }
    case Backdrop::Sunburst: {
      // The radius is the full diagonal, so rays from the off-centre origin still reach beyond the
      // corners.
      const double cx = width / 2, cy = height * 0.42, r = std::hypot(width, height);
      set_colour(cr, white, 0.2);
      const int rays = 18;
      const double turn = rng.uniform(0, 1);
      for (int i = 0; i < rays; ++i) {
        // With 18 rays the pitch is 20 degrees and each ray fills 10 of them; turn shifts the
        // whole wheel by up to one pitch.
        const double a0 = (i + turn) * 2 * std::numbers::pi / rays;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a0 + std::numbers::pi / rays);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      break;
    }
    case Backdrop::Bokeh:
      for (int i = 0; i < 26; ++i) {
        const double x = rng.uniform(0, width), y = rng.uniform(0, height);
        const double r = unit * rng.uniform(0.03, 0.12);
        const Rgb tint = rng.chance(0.5) ? white : lighter(look.accent, 0.4);
        // The last stop is fully transparent, so the disc has no hard edge at r.
        set_radial(cr, x, y, 0, r, {{0, tint, 0.45}, {0.7, tint, 0.3}, {1, tint, 0}});
        circle(cr, x, y, r);
        cairo_fill(cr);
      }
      break;
    case Backdrop::Stars:
      for (int i = 0; i < 34; ++i) {
        const double x = rng.uniform(0, width), y = rng.uniform(0, height);
        const double r = unit * rng.uniform(0.012, 0.035);
        set_colour(cr, white, rng.uniform(0.45, 0.85));
        star_path(cr, x, y, r, r * 0.3, 4, rng.uniform(0, 0.6));
        cairo_fill(cr);
      }
      break;
    case Backdrop::Hearts:
      for (int i = 0; i < 22; ++i) {
        const double x = rng.uniform(0, width), y = rng.uniform(0, height);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.uniform(-0.5, 0.5));
        set_colour(cr, white, rng.uniform(0.2, 0.4));
        heart_path(cr, 0, 0, unit * rng.uniform(0.04, 0.09));
        cairo_fill(cr);
        cairo_restore(cr);
      }
      break;
    case Backdrop::Waves: {
      const double step = unit / 6;
      for (double y = step * 0.6; y < height + step; y += step) {
        set_colour(cr, white, 0.2);
        cairo_move_to(cr, 0, y);
        // Traces the top edge rightwards and the bottom edge back with the same sine, which keeps
        // the band 0.3 of a step thick. The extra 1 in the loop limits keeps rounding from
        // dropping the end point.
        for (double x = 0; x <= width + 1; x += width / 48)
          cairo_line_to(cr, x, y + std::sin(x / width * 4 * std::numbers::pi + y) * step * 0.18);
        cairo_line_to(cr, width, y + step * 0.3);
        for (double x = width; x >= -1; x -= width / 48)
          cairo_line_to(cr, x, y + step * 0.3 + std::sin(x / width * 4 * std::numbers::pi + y) * step * 0.18);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      break;
    }
  }
  cairo_restore(cr);
}

}  // namespace contentgen
