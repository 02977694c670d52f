// Accessories: jewellery, glasses, hats, clips and headwear, each in the layer
// where it sits (under the fringe, on the ears, on the neck, or on top).
#include <cmath>
#include <numbers>

#include "pictures/person/parts.hpp"

namespace contentgen::person {

namespace {

const Rgb kGold = hex(0xf2c14e);
const Rgb kPearl = hex(0xf8f4ec);

// Takes the current path, fills it and outlines it in a darker shade of the same colour, so
// callers build a path first and never choose an outline colour.
void fill_outlined(cairo_t* cr, Rgb colour, double width = kLine) {
  fill_and_outline(cr, colour, darker(colour, 0.5), width);
}

// Five petals sit 72 degrees apart, the first pointing right. Each is centred at 0.55 r with
// radius 0.5 r, so the flower reaches 1.05 r and leaves a small hole in the middle, which the gold
// disc drawn last covers.
void flower(cairo_t* cr, double x, double y, double r, Rgb petal) {
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * std::numbers::pi / 5;
    circle(cr, x + r * 0.55 * std::cos(a), y + r * 0.55 * std::sin(a), r * 0.5);
    fill_outlined(cr, petal, kLine * 0.7);
  }
  circle(cr, x, y, r * 0.32);
  fill_outlined(cr, kGold, kLine * 0.7);
}

void bow(cairo_t* cr, double x, double y, double size, Rgb colour) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The tilt is about 14 degrees around the knot, since the origin has already been moved to x, y.
  cairo_rotate(cr, 0.25);
  // The sign mirrors one loop into the other. Both start and end at the origin, where the knot
  // painted afterwards hides the joint.
  for (int s : {-1, 1}) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, s * size * 0.6, -size * 0.7, s * size * 1.1, -size * 0.4, s * size, 0);
    cairo_curve_to(cr, s * size * 1.1, size * 0.4, s * size * 0.6, size * 0.7, 0, 0);
    cairo_close_path(cr);
    fill_outlined(cr, colour);
  }
  circle(cr, 0, 0, size * 0.22);
  fill_outlined(cr, darker(colour, 0.15));
  cairo_restore(cr);
}

// Only builds the path; the caller fills it. As y grows downwards, top must be the smaller value,
// and the sides bulge slightly beyond half_width before they curve in.
void hat_dome(cairo_t* cr, double bottom, double top, double half_width) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -half_width, bottom);
  cairo_curve_to(cr, -half_width - 0.02, top + 0.15, -half_width * 0.5, top, 0, top);
  cairo_curve_to(cr, half_width * 0.5, top, half_width + 0.02, top + 0.15, half_width, bottom);
  cairo_close_path(cr);
}

void draw_cat_ears(cairo_t* cr, const Look& look) {
  // The ears follow the height of the face: with the oval top at -0.66 this gives -0.86, and the
  // tips end at -1.08.
  const double top = face_geometry(look.face).top - 0.2;
  for (int s : {-1, 1}) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, s * 0.16, top + 0.06);
    cairo_line_to(cr, s * 0.44, top - 0.22);
    cairo_line_to(cr, s * 0.5, top + 0.16);
    cairo_close_path(cr);
    fill_outlined(cr, darker(look.hair, 0.1));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, s * 0.25, top + 0.06);
    cairo_line_to(cr, s * 0.42, top - 0.12);
    cairo_line_to(cr, s * 0.45, top + 0.1);
    cairo_close_path(cr);
    set_colour(cr, hex(0xf6a0b8));
    cairo_fill(cr);
  }
}

void draw_earrings(cairo_t* cr, const Look& look) {
  for (int s : {-1, 1}) {
    // The ear ellipse in draw_ears is centred at 0.49, 0.05 and is 0.1 high each way, so this
    // point lies just above its lower end. The kinds of earring are tested separately and can be
    // worn together.
    const double x = s * 0.5, y = 0.13;
    if (look.wears(Accessory::Studs)) {
      circle(cr, x, y, 0.018);
      fill_outlined(cr, kPearl, kLine * 0.6);
    }
    // The ring is stroked twice on one circle, 0.016 wide in dark and then 0.010 in gold, which
    // leaves a dark rim of 0.003 on either side. Its centre is one radius below the lobe, so it
    // hangs from that point.
    if (look.wears(Accessory::Hoops)) {
      set_colour(cr, darker(kGold, 0.3));
      cairo_set_line_width(cr, 0.016);
      circle(cr, x, y + 0.05, 0.05);
      cairo_stroke(cr);
      set_colour(cr, kGold);
      cairo_set_line_width(cr, 0.01);
      circle(cr, x, y + 0.05, 0.05);
      cairo_stroke(cr);
    }
    if (look.wears(Accessory::StarEarrings)) {
      set_colour(cr, darker(kGold, 0.2));
      cairo_set_line_width(cr, 0.006);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y + 0.05);
      cairo_stroke(cr);
      star_path(cr, x, y + 0.08, 0.045, 0.02, 5);
      fill_outlined(cr, kGold, kLine * 0.6);
    }
  }
}

void draw_neckwear(cairo_t* cr, const Look& look) {
  if (look.wears(Accessory::Choker)) {
    rounded_rect(cr, -0.16, 0.64, 0.32, 0.045, 0.015);
    fill_outlined(cr, hex(0x2a2030), kLine * 0.6);
    heart_path(cr, 0, 0.71, 0.05);
    fill_outlined(cr, look.accent, kLine * 0.6);
  }
  if (look.wears(Accessory::Pearls)) {
    // Thirteen beads, both ends included, sag along a half sine: the ends are at x -0.26 and 0.26
    // with y 0.84, and bead 6 is at x 0, y 1.04.
    for (int i = 0; i <= 12; ++i) {
      const double t = i / 12.0;
      const double x = -0.26 + 0.52 * t;
      const double y = 0.84 + 0.2 * std::sin(t * std::numbers::pi);
      circle(cr, x, y, 0.022);
      fill_outlined(cr, kPearl, kLine * 0.5);
    }
  }
}

void draw_glasses(cairo_t* cr, const Look& look) {
  const Rgb frame = darker(look.accent, 0.35);
  for (int s : {-1, 1}) {
    circle(cr, s * kEyeX, kEyeY - 0.005, 0.14);
    set_colour(cr, {1, 1, 1}, 0.12);
    // Keeps the circle so that the frame can be stroked along the same path after the glass tint.
    cairo_fill_preserve(cr);
    set_colour(cr, frame);
    cairo_set_line_width(cr, 0.018);
    cairo_stroke(cr);
    set_colour(cr, {1, 1, 1}, 0.55);
    cairo_set_line_width(cr, 0.01);
    cairo_new_sub_path(cr);
    // Angles from 3.6 to 4.4 lie in the upper left quarter. They are not mirrored, so both lenses
    // catch the light from the same side.
    cairo_arc(cr, s * kEyeX, kEyeY - 0.005, 0.11, 3.6, 4.4);
    cairo_stroke(cr);
  }
  set_colour(cr, frame);
  cairo_set_line_width(cr, 0.016);
  // The bridge ends at 0.06 and the side arms start at 0.34, which are 0.28 apart, the diameter of
  // a lens. They are literals, so a change to kEyeX or to the lens radius must be repeated here.
  cairo_move_to(cr, -0.06, kEyeY - 0.02);
  cairo_curve_to(cr, -0.025, kEyeY - 0.055, 0.025, kEyeY - 0.055, 0.06, kEyeY - 0.02);
  cairo_stroke(cr);
  for (int s : {-1, 1}) {
    cairo_move_to(cr, s * 0.34, kEyeY - 0.02);
    cairo_line_to(cr, s * 0.49, kEyeY - 0.04);
    cairo_stroke(cr);
  }
}

// Pieces are tested one by one and painted in this order, so a later piece covers an earlier one
// and glasses end up on top. Most of the tall pieces are placed from top, which lifts them with a
// longer face.
void draw_headwear(cairo_t* cr, const Look& look) {
  const double top = face_geometry(look.face).top - 0.21;
  if (look.wears(Accessory::Beanie)) {
    hat_dome(cr, -0.42, top - 0.08, 0.6);
    fill_outlined(cr, look.accent);
    set_colour(cr, darker(look.accent, 0.2), 0.5);
    cairo_set_line_width(cr, 0.012);
    // Ribs run from -0.45 to 0.45 in steps of 0.09; the limit of 0.46 leaves room for rounding so
    // the last one is not lost. The factors 0.9 and 0.7 make them lean inwards towards the crown.
    for (double x = -0.45; x <= 0.46; x += 0.09) {
      cairo_move_to(cr, x * 0.9, -0.5);
      cairo_line_to(cr, x * 0.7, top + 0.05);
      cairo_stroke(cr);
    }
    // The band spans y -0.5 to -0.34, so painted after the dome it hides both the dome's lower
    // edge at -0.42 and the lower ends of the ribs.
    rounded_rect(cr, -0.63, -0.5, 1.26, 0.16, 0.07);
    fill_outlined(cr, darker(look.accent, 0.12));
    circle(cr, 0, top - 0.1, 0.1);
    fill_outlined(cr, lighter(look.accent, 0.5));
  }
  if (look.wears(Accessory::Cap)) {
    hat_dome(cr, -0.4, top - 0.05, 0.58);
    fill_outlined(cr, look.accent);
    // The peak bulges over the dome's straight lower edge at -0.4 and must therefore come after
    // it.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.6, -0.42);
    cairo_curve_to(cr, -0.3, -0.5, 0.3, -0.5, 0.6, -0.42);
    cairo_curve_to(cr, 0.5, -0.28, -0.5, -0.28, -0.6, -0.42);
    cairo_close_path(cr);
    fill_outlined(cr, darker(look.accent, 0.25));
    star_path(cr, 0, top + 0.2, 0.09, 0.04, 5);
    fill_outlined(cr, hex(0xfdfbf7));
  }
  if (look.wears(Accessory::Headband) || look.wears(Accessory::Bandana)) {
    // A look with both pieces gets one band, drawn as the bandana.
    const bool bandana = look.wears(Accessory::Bandana);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The first pass is wider by two line widths and darker, so the second leaves an outline of
    // kLine along each edge. An open curve has no fill to outline in the usual way.
    for (int pass = 0; pass < 2; ++pass) {
      set_colour(cr, pass == 0 ? darker(look.accent, 0.45) : look.accent);
      cairo_set_line_width(cr, (bandana ? 0.11 : 0.06) + (pass == 0 ? kLine * 2 : 0));
      cairo_move_to(cr, -0.54, -0.18);
      cairo_curve_to(cr, -0.5, -0.62, 0.5, -0.62, 0.54, -0.18);
      cairo_stroke(cr);
    }
    if (bandana) {
      set_colour(cr, lighter(look.accent, 0.6));
      for (double x = -0.35; x <= 0.36; x += 0.14) {
        // The dots follow the band roughly by dropping with distance from the middle: x 0.07 gives
        // y -0.47, x 0.35 gives -0.34.
        circle(cr, x, -0.5 + std::abs(x) * 0.45, 0.012);
        cairo_fill(cr);
      }
      bow(cr, 0.52, -0.2, 0.08, look.accent);
    }
  }
  if (look.wears(Accessory::Headphones)) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_colour(cr, hex(0x3a3350));
    cairo_set_line_width(cr, 0.07);
    cairo_move_to(cr, -0.6, 0.0);
    cairo_curve_to(cr, -0.66, top - 0.1, 0.66, top - 0.1, 0.6, 0.0);
    cairo_stroke(cr);
    // The cushions are painted after the arc to cover its ends. A rectangle starts at its left
    // edge, hence the 0.08, half the width, taken off on both sides.
    for (int s : {-1, 1}) {
      rounded_rect(cr, s * 0.6 - 0.08, -0.1, 0.16, 0.26, 0.07);
      fill_outlined(cr, look.accent);
    }
  }
  if (look.wears(Accessory::Headset)) {
    set_colour(cr, hex(0x3a3350));
    cairo_set_line_width(cr, 0.014);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 0.52, 0.06);
    cairo_curve_to(cr, 0.5, 0.3, 0.36, 0.42, 0.2, 0.42);
    cairo_stroke(cr);
    circle(cr, 0.19, 0.42, 0.028);
    fill_outlined(cr, hex(0x3a3350));
    // The ear piece comes last because it covers the start of the boom.
    circle(cr, 0.53, 0.05, 0.05);
    fill_outlined(cr, look.accent);
  }
  if (look.wears(Accessory::Bow)) bow(cr, 0.36, top + 0.18, 0.12, look.accent);
  if (look.wears(Accessory::FlowerClip)) flower(cr, -0.4, -0.45, 0.1, look.accent);
  if (look.wears(Accessory::HeartClip)) {
    heart_path(cr, 0.38, -0.44, 0.12);
    fill_outlined(cr, look.accent);
  }
  if (look.wears(Accessory::StarClips)) {
    // The first entry spells out std::pair because bare braces alone would give the loop no
    // element type to deduce.
    for (auto [x, y] : {std::pair{-0.4, -0.44}, {-0.28, -0.54}}) {
      star_path(cr, x, y, 0.06, 0.026, 5, 0.2);
      fill_outlined(cr, kGold);
    }
  }
  if (look.wears(Accessory::CheekStar)) {
    star_path(cr, 0.3, 0.17, 0.04, 0.017, 5, 0.3);
    fill_outlined(cr, look.accent, kLine * 0.5);
  }
  if (look.wears(Accessory::Glasses)) draw_glasses(cr, look);
}

}  // namespace

// Draws one layer per call, so the caller can paint hair or skin between the layers. Saving and
// restoring keeps line caps, widths and colours from leaking into what is drawn next; within a
// layer they do carry over from piece to piece.
void draw_accessories(cairo_t* cr, const Look& look, AccessoryLayer layer) {
  cairo_save(cr);
  switch (layer) {
    case AccessoryLayer::UnderFringe:
      if (look.wears(Accessory::CatEars)) draw_cat_ears(cr, look);
      break;
    case AccessoryLayer::Ears:
      // Hidden ears suppress all earrings, even when the look wears them.
      if (!look.ears_hidden()) draw_earrings(cr, look);
      break;
    case AccessoryLayer::Neck:
      draw_neckwear(cr, look);
      break;
    case AccessoryLayer::OverFringe:
      draw_headwear(cr, look);
      break;
  }
  cairo_restore(cr);
}

}  // namespace contentgen::person
