// Skin, ears and the features of the face: eyes, brows, nose, lips, blush.
#include <cmath>

#include "pictures/person/parts.hpp"
#include "rng.hpp"

namespace contentgen::person {

namespace {

struct Point {
  double x, y;
};

// Point on a cubic curve, a at t = 0 and d at t = 1. It uses the same curve form as
// cairo_curve_to, so draw_eye can root lashes exactly on the lid it has drawn.
Point bezier(Point a, Point b, Point c, Point d, double t) {
  const double u = 1 - t;
  return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
          u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

// Scaling turns a round gradient of radius 1 into an ellipse whose colour fades to nothing at the
// rim, so no edge shows. Neither radius may be 0, as cairo cannot invert such a scale and puts the
// context into an error state.
void soft_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb colour, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  set_radial(cr, 0, 0, 0, 1, {{0, colour, alpha}, {1, colour, 0}});
  circle(cr, 0, 0, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Judges by the plain mean of the channels: 0.9, 0.8, 0.5 gives 0.73 and counts as light.
bool light_hair(Rgb hair) { return (hair.r + hair.g + hair.b) / 3 > 0.55; }

Rgb brow_colour(const Look& look) {
  // Light hair is pulled towards brown first so that the brows still stand out on the skin; dark
  // hair is only darkened below.
  const Rgb base = light_hair(look.hair) ? mix(look.hair, hex(0x5b3a29), 0.45) : look.hair;
  return darker(base, 0.3);
}

// One eye, drawn in eye-local coordinates: origin at the eye's centre, x
// pointing away from the nose (the left eye is mirrored).
void draw_eye(cairo_t* cr, const Look& look, const Pose& pose, int side) {
  // The look's own size and the pose's scale multiply. With 1 and 1.45 the half width ew is 0.16
  // instead of 0.11, while the distance between the eyes stays the same.
  const double size = look.eye_size * pose.eye_scale;
  const double ew = 0.11 * size;
  double eh = 0.054 * size;
  double lift = 0.008;
  // A positive lift raises the outer corner, because y grows downwards and the corner is placed at
  // -lift. Almond keeps the defaults set above.
  switch (look.eyes) {
    case EyeShape::Round:
      eh *= 1.28;
      lift = 0.0;
      break;
    case EyeShape::Upturned:
      lift = 0.02;
      break;
    case EyeShape::Droopy:
      lift = -0.01;
      break;
    case EyeShape::Almond:
      break;
  }
  // These six points are shared by the eye opening, the lash line and the single lashes, so moving
  // one here keeps them all joined.
  const Point inner{-ew, 0.006}, outer{ew, -lift};
  const Point up1{-ew * 0.45, -eh * 1.5}, up2{ew * 0.5, -eh * 1.55 - lift * 0.5};
  const Point lo1{ew * 0.55, eh * 1.05}, lo2{-ew * 0.5, eh * 1.0};
  auto eye_shape = [&] {
    cairo_move_to(cr, inner.x, inner.y);
    cairo_curve_to(cr, up1.x, up1.y, up2.x, up2.y, outer.x, outer.y);
    cairo_curve_to(cr, lo1.x, lo1.y, lo2.x, lo2.y, inner.x, inner.y);
    cairo_close_path(cr);
  };

  cairo_save(cr);
  cairo_translate(cr, side * kEyeX, kEyeY);
  // The side must be -1 or 1: it flips x for the left eye, and everything up to the final restore,
  // brow included, is mirrored with it.
  cairo_scale(cr, side, 1);

  // Painted first, so that the white of the eye covers its middle and the colour remains only
  // around the lids.
  soft_ellipse(cr, ew * 0.1, -eh * 0.95, ew * 1.3, eh * 1.7, look.eyeshadow, 0.55);

  eye_shape();
  set_colour(cr, hex(0xfbf7f5));
  // The outline is kept because it becomes the clip. Iris, pupil, lid shadow and highlights are
  // then cut off by the lids.
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // Multiplying by side cancels the mirroring, so both eyes turn the same way in the picture: gaze
  // 1 becomes -1 on the left eye, which the flip turns back to the right.
  const double gaze = pose.gaze * side;
  // The radius follows size but not the eye shape. At size 1 it is 0.058, so the iris of an almond
  // eye reaches down to 0.061, past the lower lid at about 0.041, and the clip trims it.
  const double ir = 0.054 * size * 1.08;
  const double ix = gaze * ew * 0.3, iy = eh * 0.05;
  set_linear(cr, 0, iy - ir, 0, iy + ir,
             {{0, darker(look.iris, 0.55)}, {0.55, look.iris}, {1, lighter(look.iris, 0.35)}});
  circle(cr, ix, iy, ir);
  cairo_fill(cr);
  set_colour(cr, darker(look.iris, 0.6));
  cairo_set_line_width(cr, 0.005);
  circle(cr, ix, iy, ir);
  cairo_stroke(cr);
  set_colour(cr, lighter(look.iris, 0.55), 0.6);
  cairo_set_line_width(cr, 0.006);
  cairo_new_sub_path(cr);
  cairo_arc(cr, ix, iy, ir * 0.68, 0.5, 2.6);
  cairo_stroke(cr);
  set_colour(cr, hex(0x160d0e));
  circle(cr, ix, iy, ir * 0.46);
  cairo_fill(cr);
  // Shadow of the upper lid.
  set_linear(cr, 0, -eh * 1.4, 0, -eh * 0.1, {{0, hex(0x3a2020), 0.45}, {1, hex(0x3a2020), 0}});
  // Paint has no path of its own; the clip confines it to the eye opening.
  cairo_paint(cr);
  set_colour(cr, {1, 1, 1}, 0.95);
  // Here too side undoes the mirroring: the large highlight is at the upper left and the small one
  // at the lower right in both eyes.
  circle(cr, ix - ir * 0.36 * side, iy - ir * 0.36, ir * 0.3);
  cairo_fill(cr);
  set_colour(cr, {1, 1, 1}, 0.8);
  circle(cr, ix + ir * 0.32 * side, iy + ir * 0.34, ir * 0.13);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);

  // Crease of the lid.
  set_colour(cr, darker(look.skin, 0.38), 0.55);
  cairo_set_line_width(cr, 0.004);
  cairo_move_to(cr, -ew * 0.55, -eh * 1.45);
  cairo_curve_to(cr, -ew * 0.1, -eh * 2.05, ew * 0.5, -eh * 2.05 - lift, ew * 0.95, -eh * 1.5 - lift * 1.2);
  cairo_stroke(cr);

  // Lash line, thicker towards the outer corner, with an optional wing.
  const Rgb lash = hex(0x2b1d1f);
  set_colour(cr, lash);
  // The line is a filled sliver: out along the upper lid, round the corner, and back along a curve
  // raised by 0.017 near the outer end but only 0.004 at the inner one. The wing extends the
  // corner by 0.05 instead of 0.01.
  cairo_move_to(cr, inner.x, inner.y);
  cairo_curve_to(cr, up1.x, up1.y, up2.x, up2.y, outer.x, outer.y);
  if (look.winged_liner) {
    cairo_line_to(cr, ew + 0.05, -lift - 0.032);
    cairo_line_to(cr, ew * 0.9, -lift - 0.016);
  } else {
    cairo_line_to(cr, ew + 0.01, -lift - 0.006);
  }
  cairo_curve_to(cr, up2.x, up2.y - 0.017, up1.x, up1.y - 0.007, inner.x, inner.y - 0.004);
  cairo_close_path(cr);
  cairo_fill(cr);

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 0.0055);
  // The three lashes sit on the outer part of the lid, where t nears 1, and grow slightly towards
  // the corner, from 0.025 to 0.028.
  for (double t : {0.62, 0.8, 0.95}) {
    const Point p = bezier(inner, up1, up2, outer, t);
    const double len = 0.02 + 0.008 * t;
    cairo_move_to(cr, p.x, p.y - 0.004);
    cairo_curve_to(cr, p.x + len * 0.2, p.y - len * 0.7, p.x + len * 0.6, p.y - len * 0.95, p.x + len * 0.95,
                   p.y - len * 0.9);
    cairo_stroke(cr);
  }
  set_colour(cr, lash, 0.4);
  cairo_set_line_width(cr, 0.004);
  cairo_move_to(cr, outer.x, outer.y);
  cairo_curve_to(cr, lo1.x, lo1.y, lo2.x, lo2.y, inner.x, inner.y);
  cairo_stroke(cr);

  // Brow.
  const double by = -eh * 1.5 - 0.075;
  // The brow's base line is set from the eye height, so larger eyes push it up. Weight adds
  // thickness at the inner end, 0.028 for a factor of 1, and the shape tapers to a point at the
  // outer end.
  const double weight = 0.026 * look.brow_weight;
  const double arch = 0.024 * look.brow_arch;
  set_colour(cr, brow_colour(look));
  cairo_move_to(cr, -ew * 0.95, by + 0.012 - weight);
  cairo_curve_to(cr, -ew * 0.3, by - arch - weight, ew * 0.25, by - arch * 1.25 - weight * 0.6, ew * 1.18, by + 0.02);
  cairo_curve_to(cr, ew * 0.3, by - arch * 0.7, -ew * 0.4, by + 0.002, -ew * 0.95, by + 0.014);
  cairo_close_path(cr);
  cairo_fill(cr);

  cairo_restore(cr);
}

// Everything hangs from the tip height, and most widths scale with w. Soft shading comes first,
// then the lines, then the highlight, so that no shade dulls it.
void draw_nose(cairo_t* cr, const Look& look) {
  const double w = look.nose_width * (look.nose == NoseShape::Button ? 0.85 : 1.0);
  const double tip = nose_tip_y(look);
  const Rgb shade = darker(look.skin, 0.32);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  soft_ellipse(cr, 0.02, tip - 0.02, 0.07 * w, 0.07, darker(look.skin, 0.2), 0.3);
  soft_ellipse(cr, 0, tip + 0.045, 0.06 * w, 0.022, darker(look.skin, 0.3), 0.35);
  set_colour(cr, shade, 0.55);
  cairo_set_line_width(cr, 0.012);
  // A straight nose starts its bridge line higher up and so gets a longer one. The line is drawn
  // on the right side only, like a shadow with light from the left.
  const double bridge_top = look.nose == NoseShape::Straight ? 0.0 : 0.07;
  cairo_move_to(cr, 0.032, bridge_top);
  cairo_curve_to(cr, 0.04, bridge_top + 0.05, 0.05, tip - 0.08, 0.048 * w, tip - 0.035);
  cairo_stroke(cr);

  set_colour(cr, shade, 0.6);
  cairo_set_line_width(cr, 0.008);
  for (int s : {-1, 1}) {
    cairo_move_to(cr, s * 0.05 * w, tip - 0.012);
    cairo_curve_to(cr, s * 0.07 * w, tip, s * 0.068 * w, tip + 0.02, s * 0.046 * w, tip + 0.024);
    cairo_stroke(cr);
  }
  set_colour(cr, shade, 0.85);
  cairo_set_line_width(cr, 0.011);
  cairo_move_to(cr, -0.036 * w, tip + 0.016);
  cairo_curve_to(cr, -0.016 * w, tip + 0.03, 0.016 * w, tip + 0.03, 0.036 * w, tip + 0.016);
  cairo_stroke(cr);
  set_colour(cr, {1, 1, 1}, look.nose == NoseShape::Soft ? 0.3 : 0.22);
  circle(cr, -0.01, tip - 0.012, look.nose == NoseShape::Soft ? 0.016 : 0.012);
  cairo_fill(cr);
  cairo_restore(cr);
}

void draw_mouth(cairo_t* cr, const Look& look, Expression expression) {
  const double mw = 0.12 * look.mouth_width;
  const double uf = 0.034 * look.lip_fullness;
  const double lf = 0.045 * look.lip_fullness;
  // c is the height of the corners, m that of the line between them, and open how far the lower
  // lip drops. Negative c lifts the corners; Calm uses these defaults.
  double c = 0, m = 0.002, open = 0;
  switch (expression) {
    case Expression::Smile:
      c = -0.016;
      m = 0.006;
      break;
    case Expression::Grin:
      c = -0.022;
      m = 0.004;
      // Being a control point offset, 0.045 opens the mouth by three quarters of that in the
      // middle, about 0.034.
      open = 0.045;
      break;
    case Expression::Calm:
      break;
  }
  cairo_save(cr);
  cairo_translate(cr, 0, mouth_y(look));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  // Continues from the current point, which must be the right corner. The opening, the upper lip
  // and the dark line all use it, so no gap can appear between them.
  auto mouth_line = [&] { cairo_curve_to(cr, mw * 0.4, m, -mw * 0.4, m, -mw, c); };
  auto lower_edge = [&] {  // from the right corner to the left one
    cairo_curve_to(cr, mw * 0.45, m + open, -mw * 0.45, m + open, -mw, c);
  };

  // The opening goes under the lips, which then cover its rim. Its own outline serves as the clip
  // for the pale strip and the pink ellipse, both of which reach beyond it.
  if (open > 0) {
    cairo_move_to(cr, mw, c);
    mouth_line();
    cairo_curve_to(cr, -mw * 0.45, m + open, mw * 0.45, m + open, mw, c);
    cairo_close_path(cr);
    set_colour(cr, hex(0x5b1f2c));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    set_colour(cr, hex(0xfbf8f4));
    cairo_rectangle(cr, -mw, m - 0.03, 2 * mw, 0.03 + open * 0.42);
    cairo_fill(cr);
    set_colour(cr, hex(0xe0707e));
    ellipse(cr, 0, m + open, mw * 0.5, open * 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
  }

  // Lower lip.
  cairo_move_to(cr, mw, c);
  // With open at 0 this edge is the same curve as mouth_line, so the closed lips meet exactly.
  lower_edge();
  // The middle of this curve lies 0.94 lf below the edge, three quarters of 1.25, so the gradient
  // over lf spans the whole lip.
  cairo_curve_to(cr, -mw * 0.6, m + open + lf * 1.25, mw * 0.6, m + open + lf * 1.25, mw, c);
  cairo_close_path(cr);
  set_linear(cr, 0, m + open, 0, m + open + lf, {{0, darker(look.lips, 0.1)}, {1, lighter(look.lips, 0.08)}});
  cairo_fill(cr);
  // Upper lip with its bow.
  cairo_move_to(cr, -mw, c);
  // The two peaks at 0.026 and the notch between them do not scale with the mouth, so a wider
  // mouth stretches only the outer parts of the lip.
  cairo_curve_to(cr, -mw * 0.65, c - uf * 0.6, -0.055, -uf, -0.026, -uf);
  cairo_curve_to(cr, -0.012, -uf, -0.006, -uf * 0.62, 0, -uf * 0.6);
  cairo_curve_to(cr, 0.006, -uf * 0.62, 0.012, -uf, 0.026, -uf);
  cairo_curve_to(cr, 0.055, -uf, mw * 0.65, c - uf * 0.6, mw, c);
  mouth_line();
  cairo_close_path(cr);
  set_colour(cr, darker(look.lips, 0.14));
  cairo_fill(cr);

  set_colour(cr, {1, 1, 1}, 0.35);
  ellipse(cr, mw * 0.15, m + open + lf * 0.6, mw * 0.28, lf * 0.18);
  cairo_fill(cr);

  set_colour(cr, darker(look.lips, 0.55), 0.9);
  cairo_set_line_width(cr, 0.006);
  cairo_move_to(cr, mw, c);
  mouth_line();
  cairo_stroke(cr);
  if (expression != Expression::Calm) {
    set_colour(cr, darker(look.skin, 0.32), 0.5);
    cairo_set_line_width(cr, 0.005);
    for (int s : {-1, 1}) {
      cairo_move_to(cr, s * (mw + 0.004), c - 0.012);
      cairo_curve_to(cr, s * (mw + 0.016), c - 0.004, s * (mw + 0.014), c + 0.006, s * (mw + 0.006), c + 0.01);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

// Blush fades well out over the cheeks, so this relies on the face clip that draw_face has set
// when it calls it.
void draw_skin_marks(cairo_t* cr, const Look& look) {
  for (int s : {-1, 1}) soft_ellipse(cr, s * 0.29, 0.2, 0.12, 0.07, look.blush, 0.5);
  if (look.freckles) {
    // The generator is local and keyed by member, so the spots do not depend on which picture is
    // drawn or in what order the jobs run.
    Rng rng = Rng::for_item(0, "freckles", static_cast<uint64_t>(look.member));
    set_colour(cr, darker(look.skin, 0.35), 0.6);
    for (int i = 0; i < 18; ++i) {
      // Even and odd spots take opposite sides, nine each, and none falls within 0.08 of the
      // middle. Another random draw in this loop would shift all the spots after it.
      const double x = rng.uniform(0.08, 0.34) * (i % 2 == 0 ? 1 : -1);
      const double y = rng.uniform(0.09, 0.22);
      circle(cr, x, y, rng.uniform(0.004, 0.008));
      cairo_fill(cr);
    }
  }
  if (look.beauty_mark) {
    set_colour(cr, darker(look.skin, 0.65));
    circle(cr, 0.17, 0.31, 0.008);
    cairo_fill(cr);
  }
}

}  // namespace

// Measurements are in head units with y growing downwards, shared by the outline and the hats so
// that both fit the same head. Oval leaves the switch and takes the final values, which also serve
// as the fallback.
FaceGeometry face_geometry(FaceShape shape) {
  switch (shape) {
    case FaceShape::Round:
      return {-0.64, -0.2, 0.51, 0.42, 0.34, 0.53, 0.2};
    case FaceShape::Heart:
      return {-0.66, -0.22, 0.51, 0.3, 0.38, 0.57, 0.06};
    case FaceShape::Square:
      return {-0.64, -0.2, 0.5, 0.44, 0.38, 0.55, 0.22};
    case FaceShape::Long:
      return {-0.72, -0.22, 0.47, 0.35, 0.41, 0.63, 0.13};
    case FaceShape::Oval:
      break;
  }
  return {-0.66, -0.2, 0.5, 0.36, 0.36, 0.57, 0.13};
}

// A long face moves the tip down by 0.02, to 0.21 for most noses, and the mouth by 0.03, so the
// features spread with the longer chin.
double nose_tip_y(const Look& look) {
  const double base = look.nose == NoseShape::Button ? 0.175 : 0.19;
  return base + (look.face == FaceShape::Long ? 0.02 : 0.0);
}

double mouth_y(const Look& look) { return 0.345 + (look.face == FaceShape::Long ? 0.03 : 0.0); }

// Only builds the path, clockwise from the top and back, with the left half repeating the right in
// reverse. The control points on either side of each joint lie on one line, as at the jaw with
// steps of 0.07, 0.14 and 0.06, 0.12; changing one alone would put a corner there.
void face_outline(cairo_t* cr, const Look& look) {
  const FaceGeometry g = face_geometry(look.face);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, g.top);
  cairo_curve_to(cr, 0.3, g.top, g.cheek, g.temple_y - 0.28, g.cheek, g.temple_y);
  cairo_curve_to(cr, g.cheek, g.temple_y + 0.3, g.jaw + 0.07, g.jaw_y - 0.14, g.jaw, g.jaw_y);
  cairo_curve_to(cr, g.jaw - 0.06, g.jaw_y + 0.12, g.chin_width * 1.4, g.chin_y, 0, g.chin_y);
  cairo_curve_to(cr, -g.chin_width * 1.4, g.chin_y, -(g.jaw - 0.06), g.jaw_y + 0.12, -g.jaw, g.jaw_y);
  cairo_curve_to(cr, -(g.jaw + 0.07), g.jaw_y - 0.14, -g.cheek, g.temple_y + 0.3, -g.cheek, g.temple_y);
  cairo_curve_to(cr, -g.cheek, g.temple_y - 0.28, -0.3, g.top, 0, g.top);
  cairo_close_path(cr);
}

void draw_ears(cairo_t* cr, const Look& look) {
  for (int s : {-1, 1}) {
    // The ellipse reaches inwards to 0.43, inside the cheek of every face shape, so a face painted
    // afterwards hides the inner part and leaves no gap.
    ellipse(cr, s * 0.49, 0.05, 0.06, 0.1);
    set_colour(cr, look.skin);
    cairo_fill_preserve(cr);
    set_colour(cr, darker(look.skin, 0.35), 0.8);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    set_colour(cr, darker(look.skin, 0.25), 0.6);
    cairo_set_line_width(cr, 0.01);
    cairo_new_sub_path(cr);
    cairo_arc(cr, s * 0.5, 0.045, 0.03, -1.2, 1.4);
    cairo_stroke(cr);
  }
}

// Works from the skin outwards: base colour, shading and marks inside a clip, then the outline,
// then the features on top.
void draw_face(cairo_t* cr, const Look& look, const Pose& pose) {
  face_outline(cr, look);
  set_colour(cr, look.skin);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // The shade is clear up to radius 0.3 and grows towards the edge, which rounds the face; the
  // faint white glow at the upper left follows it.
  set_radial(cr, 0, -0.05, 0.3, 0.75, {{0, darker(look.skin, 0.2), 0}, {1, darker(look.skin, 0.22), 0.7}});
  cairo_fill_preserve(cr);
  set_radial(cr, -0.12, -0.28, 0, 0.4, {{0, {1, 1, 1}, 0.2}, {1, {1, 1, 1}, 0}});
  cairo_fill(cr);
  draw_skin_marks(cr, look);
  cairo_restore(cr);
  // The path is built again because the last fill used it up and restoring does not bring it back.
  // Stroking after the clip has gone keeps the full line width; inside it the outer half would be
  // cut off.
  face_outline(cr, look);
  set_colour(cr, darker(look.skin, 0.38), 0.8);
  cairo_set_line_width(cr, kLine);
  cairo_stroke(cr);

  draw_eye(cr, look, pose, -1);
  draw_eye(cr, look, pose, 1);
  draw_nose(cr, look);
  draw_mouth(cr, look, pose.expression);
}

}  // namespace contentgen::person
