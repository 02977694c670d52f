/*
 * Draws the arcade and rhythm sprites and lists them for output. sprite_art pairs a file path and
 * pixel size with a function that paints into a cairo context of that size; building the list
 * draws nothing. The painters layer their shapes from back to front, usually a shadow or darker
 * base, then a gradient body, then outline and highlights. Many lengths are fractions of the width
 * or height, but line widths are fixed pixels, so another picture size changes how heavy the
 * outlines look. draw_monster sits outside the private namespace because icons use it as well.
 */
#include "pictures/art/sprite_art.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "output.hpp"
#include "pictures/style.hpp"

namespace contentgen {

namespace {

using namespace style;
constexpr double kPi = std::numbers::pi;

// The radius depends on the width alone, so the picture should be square. At 128 pixels the ball
// has a radius of about 43.5 and the rest is left for the glow.
void orb(cairo_t* cr, double w, double h, Rgb colour) {
  const double cx = w / 2, cy = h / 2, r = w * 0.34;
  // The glow reaches zero strength exactly at w / 2, the edge of the circle it fills, so no hard
  // rim shows.
  set_radial(cr, cx, cy, r * 0.8, w / 2, {{0, colour, 0.6}, {1, colour, 0}});
  circle(cr, cx, cy, w / 2);
  cairo_fill(cr);
  // The gradient's centre is moved up and left of the ball's, which makes the light seem to come
  // from there. The small ellipse further down adds a glint on the same side.
  set_radial(cr, cx - r * 0.35, cy - r * 0.4, 0, r * 1.35,
             {{0, lighter(colour, 0.75)}, {0.5, colour}, {1, darker(colour, 0.3)}});
  circle(cr, cx, cy, r);
  cairo_fill_preserve(cr);
  set_colour(cr, {1, 1, 1}, 0.9);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  star_path(cr, cx, cy + 2, r * 0.5, r * 0.22, 5);
  set_colour(cr, {1, 1, 1}, 0.85);
  cairo_fill(cr);
  ellipse(cr, cx - r * 0.38, cy - r * 0.45, r * 0.3, r * 0.16, -0.7);
  set_colour(cr, {1, 1, 1}, 0.8);
  cairo_fill(cr);
}

void pad(cairo_t* cr, double w, double h, Rgb colour) {
  // The dark base ends 12 pixels below the face: at a height of 128 it spans 18 to 122 and the
  // face 8 to 110. The strip left showing gives the pad its thickness.
  rounded_rect(cr, 8, 18, w - 16, h - 24, 30);
  set_colour(cr, darker(colour, 0.35));
  cairo_fill(cr);
  rounded_rect(cr, 8, 8, w - 16, h - 26, 30);
  set_linear(cr, 0, 8, 0, h - 18, {{0, lighter(colour, 0.35)}, {1, colour}});
  cairo_fill_preserve(cr);
  set_colour(cr, {1, 1, 1}, 0.9);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // Target rings, flattened into the pad's perspective.
  for (double r : {62.0, 40.0}) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2 - 4);
    cairo_scale(cr, 1, 0.55);
    circle(cr, 0, 0, r);
    // The squashing is undone before the stroke, so the ring is an ellipse but its line stays 5
    // pixels wide all round.
    cairo_restore(cr);
    set_colour(cr, {1, 1, 1}, 0.75);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
}

void striped_bar(cairo_t* cr, double w, double h, Rgb colour, Rgb stripe) {
  const double r = (h - 12) / 2;
  // The base spans 10 to h - 2 and the face 4 to h - 10, so 8 pixels of the darker colour show
  // below the face.
  rounded_rect(cr, 4, 10, w - 8, h - 12, r);
  set_colour(cr, darker(colour, 0.4));
  cairo_fill(cr);
  rounded_rect(cr, 4, 4, w - 8, h - 14, r);
  set_linear(cr, 0, 4, 0, h - 10, {{0, lighter(colour, 0.3)}, {1, colour}});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  set_colour(cr, stripe, 0.55);
  // A stripe leans right by h from bottom to top, so starting at -h is needed to cover the upper
  // left corner. At h 64 a stripe is 25.6 wide and they repeat every 57.6 pixels; the clip trims
  // what sticks out.
  for (double x = -h; x < w + h; x += h * 0.9) {
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + h * 0.4, h);
    cairo_line_to(cr, x + h * 0.4 + h, 0);
    cairo_line_to(cr, x + h, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  rounded_rect(cr, 16, 9, w - 32, h * 0.18, h * 0.09);
  set_colour(cr, {1, 1, 1}, 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
  set_colour(cr, darker(colour, 0.45));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void plus_marker(cairo_t* cr, double w, double h) {
  // The radius stays 4 pixels short of the edge to leave room for the white outline.
  circle(cr, w / 2, h / 2, w / 2 - 4);
  fill_and_outline(cr, kGreen, {1, 1, 1}, 4);
  set_colour(cr, {1, 1, 1});
  cairo_set_line_width(cr, 9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, w / 2, h * 0.28);
  cairo_line_to(cr, w / 2, h * 0.72);
  cairo_move_to(cr, w * 0.28, h / 2);
  cairo_line_to(cr, w * 0.72, h / 2);
  cairo_stroke(cr);
}

void coin(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = w * 0.44;
  // The same disc, 4 pixels lower and darker, shows as the coin's thick lower edge. At 128 pixels
  // it ends at about 124, still inside the picture.
  circle(cr, cx, cy + 4, r);
  set_colour(cr, darker(kOrange, 0.3));
  cairo_fill(cr);
  circle(cr, cx, cy, r);
  set_radial(cr, cx - r * 0.3, cy - r * 0.3, 0, r * 1.3, {{0, hex(0xfff2a0)}, {0.6, kYellow}, {1, kOrange}});
  cairo_fill_preserve(cr);
  set_colour(cr, darker(kOrange, 0.3));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  circle(cr, cx, cy, r * 0.74);
  set_colour(cr, darker(kOrange, 0.1), 0.6);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  star_path(cr, cx, cy + 2, r * 0.48, r * 0.2, 5);
  fill_and_outline(cr, hex(0xfff6c8), darker(kOrange, 0.25), 3);
}

}  // namespace

void draw_monster(cairo_t* cr, double cx, double cy, double size, int kind) {
  // Indexed by kind without a check, so kind must be 0 to 3. A new monster needs a colour here as
  // well as a case in the switch below.
  const Rgb colours[] = {kPurple, kGreen, kTeal, kOrange};
  const Rgb body = colours[kind];
  const double r = size * 0.36;
  // Moving the body down makes room for the horns, which rise 1.35 r above the centre. At size
  // 160, r is 57.6 and the horn tips come to about y 10 instead of 2.
  cy += size * 0.05;
  const Rgb line = darker(body, 0.45);
  cairo_new_sub_path(cr);
  switch (kind) {
    case 0:  // round with a wavy hem
      cairo_arc(cr, cx, cy, r, kPi, 2 * kPi);
      // The arc ends at the right side, so the hem is walked back from right to left in steps of r
      // / 3. Even points hang at 0.9 r and odd ones at 0.6 r; with i from 0 to 6 both ends hang
      // low.
      for (int i = 0; i <= 6; ++i) cairo_line_to(cr, cx + r - i * r / 3, cy + r * (i % 2 ? 0.6 : 0.9));
      break;
    case 1:  // horned blob
      cairo_move_to(cr, cx - r, cy + r * 0.8);
      cairo_curve_to(cr, cx - r * 1.15, cy - r * 0.4, cx - r * 0.7, cy - r, cx - r * 0.55, cy - r * 1.35);
      cairo_line_to(cr, cx - r * 0.25, cy - r * 0.9);
      cairo_curve_to(cr, cx, cy - r * 1.0, cx, cy - r * 1.0, cx + r * 0.25, cy - r * 0.9);
      cairo_line_to(cr, cx + r * 0.55, cy - r * 1.35);
      cairo_curve_to(cr, cx + r * 0.7, cy - r, cx + r * 1.15, cy - r * 0.4, cx + r, cy + r * 0.8);
      cairo_curve_to(cr, cx + r * 0.5, cy + r * 1.0, cx - r * 0.5, cy + r * 1.0, cx - r, cy + r * 0.8);
      break;
    case 2:  // one-eyed bean
      cairo_save(cr);
      cairo_translate(cr, cx, cy - r * 0.1);
      cairo_scale(cr, r * 0.9, r * 1.05);
      // A unit circle stretched to 0.9 r by 1.05 r. The restore comes before the shared stroke
      // below, which would otherwise draw an uneven outline.
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      cairo_restore(cr);
      break;
    default:  // spiky puff
      // 18 points 20 degrees apart alternate between two radii, giving nine spikes. With no
      // current point yet, the first line_to only sets the start.
      for (int i = 0; i < 18; ++i) {
        const double a = i * kPi / 9;
        const double rr = (i % 2) ? r * 0.85 : r * 1.08;
        cairo_line_to(cr, cx + rr * std::cos(a), cy - r * 0.05 + rr * std::sin(a));
      }
      break;
  }
  cairo_close_path(cr);
  set_radial(cr, cx - r * 0.3, cy - r * 0.4, 0, r * 1.6, {{0, lighter(body, 0.45)}, {1, body}});
  cairo_fill_preserve(cr);
  set_colour(cr, line);
  cairo_set_line_width(cr, 5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // The pupil is shifted right and down by the same share of the radius in whichever eye is drawn,
  // so a pair looks the same way. It reaches at most 0.75 of the radius from the centre, within
  // the white.
  auto eye = [&](double x, double y, double s) {
    circle(cr, x, y, s);
    fill_and_outline(cr, {1, 1, 1}, line, 3);
    circle(cr, x + s * 0.2, y + s * 0.15, s * 0.5);
    set_colour(cr, kInk);
    cairo_fill(cr);
    circle(cr, x + s * 0.05, y - s * 0.1, s * 0.18);
    set_colour(cr, {1, 1, 1});
    cairo_fill(cr);
  };
  if (kind == 2) {
    eye(cx, cy - r * 0.25, r * 0.38);
  } else {
    eye(cx - r * 0.36, cy - r * 0.2, r * 0.26);
    eye(cx + r * 0.36, cy - r * 0.2, r * 0.26);
  }
  cairo_new_sub_path(cr);
  // With y growing downwards, angles from 0.2 to pi - 0.2 follow the lower half of the circle,
  // which makes a smile.
  cairo_arc(cr, cx, cy + r * 0.22, r * 0.28, 0.2, kPi - 0.2);
  set_colour(cr, kInk);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  for (int s : {-1, 1}) {
    circle(cr, cx + s * r * 0.62, cy + r * 0.18, r * 0.12);
    set_colour(cr, kPink, 0.5);
    cairo_fill(cr);
  }
}

namespace {

void particle(cairo_t* cr, double w, double h, int kind) {
  const double cx = w / 2, cy = h / 2;
  const Rgb white{1, 1, 1};
  switch (kind) {
    case 0:
      star_path(cr, cx, cy + 2, w * 0.45, w * 0.2, 5);
      set_colour(cr, white);
      cairo_fill(cr);
      break;
    case 1:
      // Stays nearly solid up to 55 percent of the radius and then fades out at the edge, so the
      // dot is soft but still has a clear core.
      set_radial(cr, cx, cy, 0, w / 2, {{0, white, 1}, {0.55, white, 0.9}, {1, white, 0}});
      circle(cr, cx, cy, w / 2);
      cairo_fill(cr);
      break;
    case 2:
      // Three overlapping soft puffs, given as fractions of the picture. They stay between 0.12
      // and 0.86 across, so none is cut off at the border.
      for (auto [x, y, r] : {std::tuple{0.38, 0.55, 0.26}, {0.62, 0.5, 0.24}, {0.5, 0.36, 0.22}}) {
        set_radial(cr, w * x, h * y, 0, w * r, {{0, white, 0.8}, {1, white, 0}});
        circle(cr, w * x, h * y, w * r);
        cairo_fill(cr);
      }
      break;
    case 3:
      heart_path(cr, cx, cy, w * 0.86);
      set_colour(cr, white);
      cairo_fill(cr);
      break;
    // Taken for kind 4, and for any number without a case above: a thin four-pointed star with a
    // glow over its middle.
    default:
      star_path(cr, cx, cy, w * 0.48, w * 0.08, 4);
      set_colour(cr, white);
      cairo_fill(cr);
      set_radial(cr, cx, cy, 0, w * 0.22, {{0, white, 1}, {1, white, 0}});
      circle(cr, cx, cy, w * 0.22);
      cairo_fill(cr);
      break;
  }
}

void card_back(cairo_t* cr, double w, double h) {
  raised_body(cr, w, h, 26, 0.25);
  set_colour(cr, {1, 1, 1});
  // Fills the path that raised_body leaves behind, so nothing that clears the path may come
  // between the two.
  cairo_fill(cr);
  rounded_rect(cr, 18, 18, w - 36, h - 38, 18);
  set_linear(cr, 0, 18, 0, h, {{0, lighter(kPurple, 0.2)}, {1, darker(kPurple, 0.15)}});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  set_colour(cr, {1, 1, 1}, 0.16);
  for (double y = 0; y < h; y += 36)
    for (double x = (static_cast<int>(y) / 36 % 2) * 18; x < w; x += 36) {
      star_path(cr, x, y, 8, 3.5, 4);
      cairo_fill(cr);
    }
  cairo_restore(cr);
  circle(cr, w / 2, h / 2 - 4, 62);
  fill_and_outline(cr, kPink, {1, 1, 1}, 7);
  TextStyle v{"DejaVu Sans Bold", 84, {1, 1, 1}};
  draw_text(cr, "V", v, w / 2, h / 2 - 6);
}

void heart_marker(cairo_t* cr, double w, double h) {
  heart_path(cr, w / 2, h / 2 + 3, w * 0.82);
  set_colour(cr, {0, 0, 0}, 0.25);
  cairo_fill(cr);
  heart_path(cr, w / 2, h / 2, w * 0.82);
  fill_and_outline(cr, kPink, {1, 1, 1}, 6);
}

void wheel(cairo_t* cr, double w, double h) {
  // The margin of 20 holds the dark ring and the shadow. At 720 pixels r is 340, and the shadow
  // ends at 360 + 8 + 352 = 720, exactly at the lower edge.
  const double cx = w / 2, cy = h / 2, r = w / 2 - 20;
  circle(cr, cx, cy + 8, r + 12);
  set_colour(cr, {0, 0, 0}, 0.25);
  cairo_fill(cr);
  circle(cr, cx, cy, r + 14);
  set_colour(cr, kInk);
  cairo_fill(cr);
  for (int i = 0; i < 8; ++i) {
    // The extra eighth of a half turn centres slice 0 at the top, from -112.5 to -67.5 degrees.
    // The others follow clockwise every 45 degrees, so slice i is centred at -90 + 45 * i, which
    // matters to code that turns the wheel to a prize.
    const double a0 = -kPi / 2 - kPi / 8 + i * kPi / 4;
    // The arc joins the centre to its start by itself, and closing the path adds the other
    // straight side.
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a0, a0 + kPi / 4);
    cairo_close_path(cr);
    const Rgb c = kBrights[static_cast<std::size_t>(i)];
    set_radial(cr, cx, cy, r * 0.2, r, {{0, lighter(c, 0.35)}, {1, c}});
    cairo_fill_preserve(cr);
    set_colour(cr, {1, 1, 1});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 16; ++i) {
    const double a = i * kPi / 8;
    // The bulbs sit in the middle of the ring between r and r + 14. At 22.5 degrees apart they
    // fall in turn on the slice borders and the slice centres.
    circle(cr, cx + (r + 7) * std::cos(a), cy + (r + 7) * std::sin(a), 6);
    set_colour(cr, kYellow);
    cairo_fill(cr);
  }
  // Drawn after the slices, so the hub hides the spot where their points and outlines meet.
  circle(cr, cx, cy, 46);
  fill_and_outline(cr, {1, 1, 1}, kInk, 8);
  star_path(cr, cx, cy, 28, 12, 5);
  set_colour(cr, kPink);
  cairo_fill(cr);
}

void wheel_pointer(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, 10, 14);
  cairo_line_to(cr, w - 10, 14);
  cairo_line_to(cr, w / 2, h - 8);
  cairo_close_path(cr);
  fill_and_outline(cr, kRed, {1, 1, 1}, 7);
  circle(cr, w / 2, 34, 12);
  set_colour(cr, {1, 1, 1});
  cairo_fill(cr);
}

}  // namespace

std::vector<ArtPiece> sprite_art() {
  std::vector<ArtPiece> pieces;
  const std::pair<const char*, Rgb> orbs[] = {{"pink", kPink},     {"blue", kBlue},     {"green", kGreen},
                                              {"yellow", kYellow}, {"purple", kPurple}, {"orange", kOrange}};
  for (const auto& [name, colour] : orbs) {
    // The function keeps its own copy of the colour, because the table is local and is gone once
    // the list has been returned.
    const Rgb c = colour;
    pieces.push_back({std::string("Sprites/orb_") + name + ".png", 128, 128,
                      [c](cairo_t* cr, double w, double h) { orb(cr, w, h, c); }});
  }
  const Rgb lanes[] = {kPink, kYellow, kGreen, kBlue};
  for (int i = 0; i < 4; ++i) {
    const Rgb c = lanes[i];
    pieces.push_back(
        {"Sprites/pad" + decimal(i) + ".png", 256, 128, [c](cairo_t* cr, double w, double h) { pad(cr, w, h, c); }});
  }
  pieces.push_back({"Sprites/block.png", 256, 64, [](cairo_t* cr, double w, double h) {
                      striped_bar(cr, w, h, kTeal, {1, 1, 1});
                    }});
  pieces.push_back({"Sprites/plus.png", 64, 64, plus_marker});
  pieces.push_back(
      {"Sprites/obstacle.png", 256, 64, [](cairo_t* cr, double w, double h) { striped_bar(cr, w, h, kRed, kYellow); }});
  pieces.push_back({"Sprites/platform.png", 512, 64,
                    [](cairo_t* cr, double w, double h) { striped_bar(cr, w, h, kPurple, kPink); }});
  pieces.push_back({"Sprites/coin.png", 128, 128, coin});
  for (int kind = 0; kind < 4; ++kind)
    pieces.push_back({"Sprites/monster" + decimal(kind) + ".png", 160, 160,
                      [kind](cairo_t* cr, double w, double h) { draw_monster(cr, w / 2, h / 2, w, kind); }});
  // The order must match the case numbers in particle, as the index picks both the file name and
  // the shape.
  const char* particles[] = {"star", "dot", "smoke", "heart", "spark"};
  for (int kind = 0; kind < 5; ++kind)
    pieces.push_back({std::string("Sprites/particle_") + particles[kind] + ".png", 64, 64,
                      [kind](cairo_t* cr, double w, double h) { particle(cr, w, h, kind); }});
  pieces.push_back({"Sprites/card_back.png", 256, 320, card_back});
  pieces.push_back({"Sprites/heart_marker.png", 96, 96, heart_marker});
  pieces.push_back({"Sprites/wheel.png", 720, 720, wheel});
  pieces.push_back({"Sprites/wheel_pointer.png", 96, 128, wheel_pointer});
  return pieces;
}

}  // namespace contentgen
