// Hair: the silhouette behind the head, gathered hair (tails, buns, braids),
// the fringe and the side hair that frames the face.
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "pictures/person/parts.hpp"

namespace contentgen::person {

namespace {

using PathMaker = std::function<void()>;

// Y grows downward here, so subtracting puts the crown above the face. Shapes measured from this
// value follow the face shape, while those with fixed coordinates stay where they are.
double hair_top(const Look& look) { return face_geometry(look.face).top - 0.21; }

// The top of the head from (-w, y) over the crown to (w, y); the current point is at (-w, y).
void crown(cairo_t* cr, double w, double y, double top) {
  // Both curves have a control point at height `top` beside the middle, so they meet at (0, top)
  // with a level tangent and no peak. The outer control points lie 0.06 beyond `w`, which makes
  // the sides bulge: with w = 0.58 the curve heads for x = -0.64 before it turns inwards.
  cairo_curve_to(cr, -w - 0.06, y - 0.5, -w * 0.62, top, 0, top);
  cairo_curve_to(cr, w * 0.62, top, w + 0.06, y - 0.5, w, y);
}

// Hair over the crown that hangs the same way down both sides: the right side
// is a curve through `side` (two control points, then its end), the left side
// its mirror; the hem between the ends bows down to `hem_y` with its control
// points at ±`hem_x`, or runs straight when `hem_x` is 0.
void hanging(cairo_t* cr, double top, const std::array<double, 6>& side, double hem_x, double hem_y) {
  // The order is that of cairo_curve_to, travelling down the right side: first control point,
  // second control point, end.
  const auto [x1, y1, x2, y2, x, y] = side;
  cairo_move_to(cr, -0.58, 0.0);
  crown(cr, 0.58, 0.0, top);
  cairo_curve_to(cr, x1, y1, x2, y2, x, y);
  // The curve only gets three quarters of the way to `hem_y`. For the bob the ends are at 0.56 and
  // the control points at 0.64, so the lowest hair is at 0.62.
  if (hem_x == 0) cairo_line_to(cr, -x, y);
  else cairo_curve_to(cr, hem_x, hem_y, -hem_x, hem_y, -x, y);
  // The left side is drawn from the bottom up, so the two control points swap places as well as
  // sign. In the old order it would not mirror the right side.
  cairo_curve_to(cr, -x2, y2, -x1, y1, -0.58, 0.0);
}

// Fills the path with the hair's gradient, adds sheen and strands inside it,
// then outlines it.
enum class Outline { Whole, OverFaceOnly };

// `make_path` runs twice, once for the fill and once for the outline, so it must add the same path
// each time and must not paint or use up the path itself. `strands` suits large areas of hair;
// small pieces such as buns and braid links go without.
void paint_hair(cairo_t* cr, const Look& look, const PathMaker& make_path, bool strands,
                Outline outline = Outline::Whole) {
  cairo_save(cr);
  make_path();
  set_linear(cr, 0, -1.0, 0, 1.6, {{0, lighter(look.hair, 0.2)}, {0.4, look.hair}, {1, darker(look.hair, 0.38)}});
  cairo_fill_preserve(cr);
  // Clipping keeps the sheen and strands below inside the hair, so their curves may overrun the
  // shape. It also clears the current path, which is why the outline has to build it again.
  cairo_clip(cr);
  const double top = hair_top(look);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  set_colour(cr, {1, 1, 1}, 0.24);
  cairo_set_line_width(cr, 0.055);
  // The sheen is placed from the crown, not from the shape being painted. A piece that lies far
  // below the crown, such as the lower links of a braid, therefore gets none of it.
  cairo_move_to(cr, -0.4, top + 0.34);
  cairo_curve_to(cr, -0.22, top + 0.14, 0.14, top + 0.12, 0.34, top + 0.26);
  cairo_stroke(cr);
  set_colour(cr, {1, 1, 1}, 0.16);
  cairo_set_line_width(cr, 0.022);
  cairo_move_to(cr, -0.3, top + 0.45);
  cairo_curve_to(cr, -0.12, top + 0.3, 0.12, top + 0.3, 0.26, top + 0.38);
  cairo_stroke(cr);
  if (strands) {
    set_colour(cr, darker(look.hair, 0.45), 0.28);
    cairo_set_line_width(cr, 0.007);
    // The strands keep to the sides and leave the middle free: the innermost start at x = ±0.304
    // and the outermost end near ±0.67. They run on to y = 1.6 whatever the hair's length, and the
    // clip cuts them off at the hem.
    for (double x : {-0.62, -0.5, -0.38, 0.38, 0.5, 0.62}) {
      cairo_move_to(cr, x * 0.8, -0.2);
      cairo_curve_to(cr, x * 1.05, 0.3, x * 0.95, 0.8, x * 1.08, 1.6);
      cairo_stroke(cr);
    }
  }
  // The clip has to go before the outline is stroked, or the outer half of the line would be cut
  // away.
  cairo_restore(cr);
  cairo_save(cr);
  // With OverFaceOnly the line shows just where the hair crosses the face. Above the face the
  // piece then runs into the hair behind it without a seam.
  if (outline == Outline::OverFaceOnly) {
    face_outline(cr, look);
    cairo_clip(cr);
  }
  make_path();
  set_colour(cr, darker(look.hair, 0.5), 0.85);
  cairo_set_line_width(cr, kLine);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Adds one closed path and paints nothing, as paint_hair requires. The hair is traced from the
// left temple over the crown, down the right side, along the hem and back up the left.
void back_silhouette(cairo_t* cr, const Look& look) {
  const double top = hair_top(look);
  cairo_new_sub_path(cr);
  switch (look.length) {
    case HairLength::Cropped:
      cairo_move_to(cr, -0.56, 0.1);
      crown(cr, 0.56, 0.1, top);
      // This short step in to x = 0.5 is matched on the left by the closing line, which runs from
      // (-0.5, 0.3) back to (-0.56, 0.1).
      cairo_line_to(cr, 0.5, 0.3);
      cairo_curve_to(cr, 0.2, 0.42, -0.2, 0.42, -0.5, 0.3);
      break;
    case HairLength::Bob:
      hanging(cr, top, {0.64, 0.12, 0.68, 0.34, 0.6, 0.56}, 0.3, 0.64);
      break;
    case HairLength::Shoulder:
      hanging(cr, top, {0.66, 0.3, 0.7, 0.7, 0.74, 0.98}, 0.4, 1.04);
      break;
    case HairLength::Long:
      // A `hem_x` of 0 asks for the straight hem, here at y = 1.8, so the last value is not used.
      hanging(cr, top, {0.68, 0.4, 0.76, 1.2, 0.8, 1.8}, 0, 0);
      break;
    case HairLength::Wavy: {
      cairo_move_to(cr, -0.6, 0.0);
      crown(cr, 0.6, 0.0, top);
      // S-waves down each side: every segment bows the other way.
      auto wave_x = [](int k) { return 0.62 + 0.035 * k; };
      for (int k = 1; k <= 6; ++k) {
        // Odd segments push their control points outwards and even ones pull them inwards, by a
        // smaller amount so that the hair keeps its width.
        const double bow = (k % 2) ? 0.07 : -0.04;
        // Each segment is 0.3 tall with its control points at 30% and 70% of that height. For k =
        // 1 it runs from y = 0 to 0.3, with control points at 0.09 and 0.21, and ends at x =
        // 0.655.
        cairo_curve_to(cr, wave_x(k - 1) + bow, (k - 0.7) * 0.3, wave_x(k) + bow, (k - 0.3) * 0.3, wave_x(k), k * 0.3);
      }
      cairo_line_to(cr, -wave_x(6), 1.8);
      // The same segments in reverse, from the hem up. `bow` must come from the same k as on the
      // right, and the control points swap, or the two sides would not mirror each other.
      for (int k = 6; k >= 1; --k) {
        const double bow = (k % 2) ? 0.07 : -0.04;
        cairo_curve_to(cr, -(wave_x(k) + bow), (k - 0.3) * 0.3, -(wave_x(k - 1) + bow), (k - 0.7) * 0.3, -wave_x(k - 1),
                       (k - 1) * 0.3);
      }
      break;
    }
    case HairLength::Shag:
      cairo_move_to(cr, -0.58, 0.0);
      crown(cr, 0.58, 0.0, top);
      // The points alternate between outer tips and inner notches, and the last one is the right
      // end of the hem. Naming std::pair once is enough: the list's type is deduced from the first
      // element.
      for (auto [x, y] : {std::pair{0.72, 0.2}, {0.64, 0.3}, {0.78, 0.5}, {0.66, 0.58}, {0.76, 0.82}, {0.5, 0.72}})
        cairo_line_to(cr, x, y);
      cairo_curve_to(cr, 0.2, 0.8, -0.2, 0.8, -0.5, 0.72);
      // The right side's points mirrored and in reverse order. The hem's end is left out because
      // the curve above already stops there.
      for (auto [x, y] : {std::pair{-0.76, 0.82}, {-0.66, 0.58}, {-0.78, 0.5}, {-0.64, 0.3}, {-0.72, 0.2}})
        cairo_line_to(cr, x, y);
      break;
    case HairLength::Curls:
    case HairLength::Afro:
      break;  // drawn as clouds of curls
  }
  cairo_close_path(cr);
}

// Curly volume as overlapping discs; a slightly larger dark set gives the rim.
void draw_curl_cloud(cairo_t* cr, const Look& look) {
  const bool afro = look.length == HairLength::Afro;
  const double cx = 0, cy = afro ? -0.22 : 0.05;
  const double rx = afro ? 0.86 : 0.74, ry = afro ? 0.84 : 0.95;
  std::vector<std::pair<double, double>> discs;
  const int n = afro ? 26 : 22;
  // The disc centres are spread by equal angles around an ellipse. With 26 discs they are about 14
  // degrees apart, close enough for neighbours to overlap.
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    discs.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  const double r = afro ? 0.2 : 0.17;
  // `grow` widens the discs but not the ellipse, which is there to fill the hollow middle of the
  // ring.
  auto path = [&](double grow) {
    for (auto [x, y] : discs) circle(cr, x, y, r + grow);
    ellipse(cr, cx, cy, rx, ry);
  };
  // The discs overlap each other and the ellipse. Under the even-odd rule, places covered twice
  // would turn into holes.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  path(0.012);
  set_colour(cr, darker(look.hair, 0.5));
  cairo_fill(cr);
  // This set covers the dark one except for a rim 0.012 wide, so it must be painted second.
  // Outlining each disc instead would draw lines across the inside of the cloud.
  path(0);
  set_linear(cr, 0, -1.1, 0, 1.2, {{0, lighter(look.hair, 0.2)}, {0.5, look.hair}, {1, darker(look.hair, 0.35)}});
  cairo_fill(cr);
  set_colour(cr, lighter(look.hair, 0.3), 0.35);
  cairo_set_line_width(cr, 0.012);
  for (auto [x, y] : discs) {
    // Without a new sub-path, cairo_arc would draw a line from the end of the previous arc to the
    // start of this one.
    cairo_new_sub_path(cr);
    // Moves each centre 18% of the way to the cloud's centre; the x term needs no offset because
    // `cx` is 0. For the lowest afro disc, y = 0.62 becomes 0.469. The angles span the upper side
    // of the circle, where the light falls.
    cairo_arc(cr, x * 0.82, y * 0.82 + cy * 0.18, r * 0.55, 3.6, 5.4);
  }
  cairo_stroke(cr);
}

void draw_tail_tie(cairo_t* cr, const Look& look, double x, double y, double angle) {
  cairo_save(cr);
  // Moving the origin first lets the rectangle be centred on (0, 0), so that the rotation turns
  // the tie in place.
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  rounded_rect(cr, -0.05, -0.025, 0.1, 0.05, 0.02);
  set_colour(cr, look.accent);
  cairo_fill_preserve(cr);
  set_colour(cr, darker(look.accent, 0.4));
  cairo_set_line_width(cr, kLine * 0.7);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Works from `extra` alone, whatever the length. Each tie or bun line comes after its paint_hair
// call, or the fill would cover it.
void draw_gathered_hair(cairo_t* cr, const Look& look) {
  const double top = hair_top(look);
  switch (look.extra) {
    case HairExtra::Ponytail:
      paint_hair(
          cr, look,
          [&] {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0.28, top + 0.1);
            // The points near the root follow the crown, while the lower end of the tail stays at
            // fixed heights.
            cairo_curve_to(cr, 0.78, top - 0.02, 1.0, 0.5 + top, 0.88, 0.2);
            cairo_curve_to(cr, 0.82, 0.6, 0.74, 0.86, 0.62, 1.08);
            cairo_curve_to(cr, 0.68, 0.62, 0.62, 0.1, 0.48, -0.3);
            cairo_close_path(cr);
          },
          true);
      draw_tail_tie(cr, look, 0.6, top + 0.2, 0.9);
      break;
    case HairExtra::TwinTails:
      for (int s : {-1, 1}) {
        paint_hair(
            cr, look,
            [&] {
              cairo_new_sub_path(cr);
              cairo_move_to(cr, s * 0.45, -0.5);
              cairo_curve_to(cr, s * 0.88, -0.56, s * 0.98, -0.08, s * 0.92, 0.35);
              cairo_curve_to(cr, s * 0.9, 0.75, s * 0.84, 1.02, s * 0.72, 1.22);
              cairo_curve_to(cr, s * 0.74, 0.8, s * 0.7, 0.3, s * 0.55, -0.1);
              cairo_close_path(cr);
            },
            true);
        // The angle changes sign with the side, so the two ties mirror each other like the tails.
        draw_tail_tie(cr, look, s * 0.58, -0.4, s * 1.2);
      }
      break;
    case HairExtra::SpaceBuns:
      for (int s : {-1, 1}) {
        paint_hair(
            cr, look, [&] { circle(cr, s * 0.4, top + 0.06, 0.21); }, false);
        set_colour(cr, darker(look.hair, 0.45), 0.45);
        cairo_set_line_width(cr, 0.01);
        // The open arc inside the bun suggests wound hair. It starts its own sub-path so that no
        // line leads into it.
        cairo_new_sub_path(cr);
        cairo_arc(cr, s * 0.4, top + 0.06, 0.12, 0.4, 4.2);
        cairo_stroke(cr);
      }
      break;
    case HairExtra::TopBun:
      paint_hair(
          cr, look, [&] { circle(cr, 0, top - 0.1, 0.22); }, false);
      set_colour(cr, darker(look.hair, 0.45), 0.45);
      cairo_set_line_width(cr, 0.01);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, top - 0.1, 0.13, 0.6, 4.0);
      cairo_stroke(cr);
      break;
    // Braids and the side lock are painted by draw_hair_locks instead.
    case HairExtra::None:
    case HairExtra::Braids:
    case HairExtra::SideLock:
      break;
  }
}

// Side hair that falls over the face's edge and hides the ears.
void side_panel(cairo_t* cr, const Look& look, int s) {
  // The default serves the shoulder, long and wavy lengths. Cropped hair and the afro do not get
  // here, because draw_hair_front asks ears_hidden() first.
  double bottom = 0.9;
  switch (look.length) {
    case HairLength::Bob:
      bottom = 0.56;
      break;
    case HairLength::Shag:
      bottom = 0.74;
      break;
    case HairLength::Curls:
      bottom = 0.8;
      break;
    default:
      break;
  }
  cairo_new_sub_path(cr);
  cairo_move_to(cr, s * 0.3, -0.56);
  // `bottom` stretches the lower part while the points at the temple stay put. For the bob, 0.56
  // puts the end of this curve at y = 0.336 and the tip at 0.58.
  cairo_curve_to(cr, s * 0.56, -0.38, s * 0.61, -0.02, s * 0.63, bottom * 0.6);
  cairo_curve_to(cr, s * 0.64, bottom * 0.8, s * 0.62, bottom, s * 0.56, bottom + 0.02);
  cairo_curve_to(cr, s * 0.5, bottom * 0.75, s * 0.47, 0.25, s * 0.455, 0.0);
  cairo_curve_to(cr, s * 0.44, -0.2, s * 0.4, -0.36, s * 0.24, -0.5);
  cairo_close_path(cr);
}

void fringe_path(cairo_t* cr, const Look& look) {
  const double top = hair_top(look);
  cairo_new_sub_path(cr);
  // The quiff rises above the crown line, so it has an outline of its own and returns early. Its
  // case in the switch below is never reached.
  if (look.fringe == Fringe::Quiff) {
    cairo_move_to(cr, -0.58, 0.0);
    cairo_curve_to(cr, -0.66, -0.5, -0.46, top - 0.16, -0.05, top - 0.18);
    cairo_curve_to(cr, 0.36, top - 0.2, 0.64, top + 0.02, 0.58, -0.3);
    cairo_curve_to(cr, 0.32, -0.5, 0.0, -0.52, -0.24, -0.46);
    cairo_curve_to(cr, -0.44, -0.42, -0.54, -0.3, -0.58, 0.0);
    cairo_close_path(cr);
    return;
  }
  // The other fringes share the crown from left to right. Each case then draws the lower edge from
  // right to left and must finish at (-0.58, 0.02), where the path began.
  cairo_move_to(cr, -0.58, 0.02);
  crown(cr, 0.58, 0.02, top);
  switch (look.fringe) {
    case Fringe::Blunt:
      cairo_curve_to(cr, 0.52, -0.1, 0.48, -0.2, 0.44, -0.24);
      for (int k = 0; k < 6; ++k) {
        // Six shallow scallops share a width of 0.88, about 0.147 each, from x = 0.44 to -0.44.
        // Their control points lie 0.025 lower than their ends, so each one dips by about 0.019.
        const double x0 = 0.44 - k * 0.88 / 6, x1 = x0 - 0.88 / 6;
        cairo_curve_to(cr, x0 - 0.03, -0.215, x1 + 0.03, -0.215, x1, -0.24);
      }
      cairo_curve_to(cr, -0.48, -0.2, -0.52, -0.1, -0.58, 0.02);
      break;
    case Fringe::SideSwept:
      cairo_curve_to(cr, 0.45, -0.12, 0.22, -0.2, 0.05, -0.3);
      cairo_curve_to(cr, -0.12, -0.4, -0.3, -0.47, -0.42, -0.46);
      cairo_curve_to(cr, -0.5, -0.42, -0.56, -0.25, -0.58, 0.02);
      break;
    case Fringe::Curtain:
      // The two halves part at the top of the forehead, joined by a short line at y = -0.6, and
      // fall away to the temples.
      cairo_curve_to(cr, 0.5, -0.25, 0.25, -0.5, 0.03, -0.6);
      cairo_line_to(cr, -0.03, -0.6);
      cairo_curve_to(cr, -0.25, -0.5, -0.5, -0.25, -0.58, 0.02);
      break;
    case Fringe::Spiky:
      for (auto [x, y] : {std::pair{0.5, -0.12},
                          {0.4, -0.36},
                          {0.32, -0.28},
                          {0.2, -0.42},
                          {0.1, -0.3},
                          {-0.02, -0.44},
                          {-0.14, -0.31},
                          {-0.26, -0.45},
                          {-0.36, -0.3},
                          {-0.46, -0.4},
                          {-0.52, -0.12}})
        cairo_line_to(cr, x, y);
      cairo_line_to(cr, -0.58, 0.02);
      break;
    case Fringe::Wispy: {
      const std::pair<double, double> tips[] = {{0.52, -0.05},  {0.42, -0.4},   {0.33, -0.2},   {0.25, -0.42},
                                                {0.1, -0.19},   {0.0, -0.44},   {-0.12, -0.22}, {-0.22, -0.43},
                                                {-0.35, -0.24}, {-0.45, -0.42}, {-0.53, -0.06}};
      for (const auto& [x, y] : tips) cairo_line_to(cr, x, y);
      cairo_line_to(cr, -0.58, 0.02);
      break;
    }
    case Fringe::Curly:
      cairo_line_to(cr, 0.52, -0.3);
      for (int k = 0; k < 8; ++k) {
        // Eight curls of 0.13 run from x = 0.52 to -0.52. Each ends at y = -0.4 with its control
        // points at -0.3, so the curls hang down between the high points.
        const double x0 = 0.52 - k * 0.13, x1 = x0 - 0.13;
        cairo_curve_to(cr, x0 - 0.01, -0.3, x1 + 0.01, -0.3, x1, -0.4);
      }
      cairo_line_to(cr, -0.58, 0.02);
      break;
    case Fringe::Quiff:
      break;
  }
  cairo_close_path(cr);
}

void draw_braid(cairo_t* cr, const Look& look, int s) {
  for (int k = 0; k < 8; ++k) {
    // Links are 0.145 apart but about 0.2 tall, so each overlaps the one above it. Painting them
    // one by one from the top, with alternating tilt, is what makes them look plaited.
    const double x = s * (0.5 + 0.012 * k), y = 0.28 + k * 0.145;
    paint_hair(
        cr, look, [&] { ellipse(cr, x, y, 0.085, 0.1, k % 2 ? 0.4 : -0.4); }, false);
  }
  // The last link is centred at y = 1.295 and ends near 1.4, so the tie covers its lower end. The
  // tuft begins just below, at 1.42.
  draw_tail_tie(cr, look, s * 0.6, 1.4, 0);
  paint_hair(
      cr, look,
      [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, s * 0.56, 1.42);
        cairo_line_to(cr, s * 0.68, 1.42);
        cairo_line_to(cr, s * 0.66, 1.58);
        cairo_line_to(cr, s * 0.58, 1.58);
        cairo_close_path(cr);
      },
      false);
}

}  // namespace

void draw_hair_back(cairo_t* cr, const Look& look) {
  // Gathered hair goes first so that the silhouette or the curls cover the roots of tails and
  // buns.
  draw_gathered_hair(cr, look);
  // These two lengths have no outline in back_silhouette, so they must be handled before
  // paint_hair is reached.
  if (look.length == HairLength::Afro || look.length == HairLength::Curls) {
    draw_curl_cloud(cr, look);
    return;
  }
  const bool long_hair = look.length != HairLength::Cropped && look.length != HairLength::Bob;
  paint_hair(
      cr, look, [&] { back_silhouette(cr, look); }, long_hair);
}

// Paints the pieces that draw_gathered_hair leaves out. The other extras draw nothing here.
void draw_hair_locks(cairo_t* cr, const Look& look) {
  if (look.extra == HairExtra::Braids) {
    draw_braid(cr, look, -1);
    draw_braid(cr, look, 1);
  } else if (look.extra == HairExtra::SideLock) {
    paint_hair(
        cr, look,
        [&] {
          cairo_new_sub_path(cr);
          cairo_move_to(cr, 0.42, -0.2);
          cairo_curve_to(cr, 0.64, 0.2, 0.5, 0.6, 0.68, 1.0);
          cairo_curve_to(cr, 0.76, 1.2, 0.66, 1.36, 0.56, 1.42);
          cairo_curve_to(cr, 0.6, 1.1, 0.4, 0.72, 0.5, 0.3);
          cairo_curve_to(cr, 0.54, 0.1, 0.46, -0.05, 0.38, -0.1);
          cairo_close_path(cr);
        },
        true);
  }
}

void draw_hair_front(cairo_t* cr, const Look& look) {
  // The fringe's soft shadow on the forehead.
  cairo_save(cr);
  face_outline(cr, look);
  // The clip is set before the shift, so it stays on the face while only the fringe moves. That
  // keeps the shadow off the background.
  cairo_clip(cr);
  cairo_translate(cr, 0.01, 0.035);
  fringe_path(cr, look);
  set_colour(cr, darker(look.skin, 0.45), 0.25);
  cairo_fill(cr);
  cairo_restore(cr);

  // The side panels come before the fringe, which then covers their upper ends.
  if (look.ears_hidden()) {
    for (int s : {-1, 1})
      paint_hair(
          cr, look, [&] { side_panel(cr, look, s); }, true);
  }
  paint_hair(
      cr, look, [&] { fringe_path(cr, look); }, false, Outline::OverFaceOnly);
}

}  // namespace contentgen::person
